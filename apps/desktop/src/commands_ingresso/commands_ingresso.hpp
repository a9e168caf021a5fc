#pragma once
// The intake commands the page calls: three that pick files in the native dialog and take them
// in (the job runs in the command's own task, on the pool of long commands), and three small
// ones that steer the intake: the screen shown, a stop request, dropping a document that waits
// for its password. Each registers its body in the command table.
#include <array>
#include <string_view>
#include <vector>

#include "commands_ingresso/intake_job.hpp"
#include "ingresso/modo_ingresso.hpp"
#include "runtime/command.hpp"

namespace velocarta::commands_ingresso {

// The name of the dialog's one filter in the interface's language: Italian, German, French,
// English (the order of `blocco::indice_lingua`).
inline constexpr std::array<std::string_view, 4> FILTRO_INGRESSO{
    "PDF, foto, ZIP", "PDF, Fotos, ZIP", "PDF, photos, ZIP", "PDF, photos, ZIP"};

// `apri_ingresso`, `blocco_aggiungi_file`, `blocco_scegli_file` {lingua?: text}: the dialog,
// then the job in the command's mode; the outcome, or null when the dialog was cancelled. A
// job that ends abnormally leaves the batch repaired and answers {ingresso, errore_pdfium}.
runtime::CommandDefinition picking_command(std::string_view nome, ingresso::ModoIngresso modo,
                                           IntakeJob job = intake_job);

// `ingresso_schermata` {schermata: text, documento?: id, dpi?: number, modo?: text}: "blocco",
// "documento", anything else the start screen; `documento` the document shown, also under the
// batch screen; `dpi` the export resolution and `modo` the page mode the page has chosen.
runtime::CommandDefinition ingresso_schermata_command();
// `ingresso_ferma`: asks the running job (if any) to stop at its next item.
runtime::CommandDefinition ingresso_ferma_command();
// `annulla_password`: drops the document waiting for its password, if there is one.
runtime::CommandDefinition annulla_password_command();

// Every intake command.
std::vector<runtime::CommandDefinition> commands_ingresso();

}  // namespace velocarta::commands_ingresso
