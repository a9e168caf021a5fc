#pragma once
// The export of the document screen. `export_document` checks the request (the analysis has
// ended, the suffix, the resolution: in that order, the first failure answers), proposes a name,
// asks where to save, and hands over to `export_and_verify`, which runs the export core with the
// session mutex held, inspects the published file once more with no lock held, hands the
// outcome to the batch row of the same document, records the file for `mostra_export` (and in
// the session what it was written from) and answers the report the interface shows. While the
// request runs the session counts it as under way, for a page loaded anew meanwhile.
//
// Locking: the session mutex and the batch mutex are never held together. The batch terms are
// read before any session lock; the batch row is handed over after the session mutex is
// released, and the session mutex is taken again for the record of the export only after the
// batch mutex is released.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "blocco/blocco.hpp"
#include "esportazione/rapporto_struttura.hpp"
#include "runtime/command.hpp"
#include "runtime/request.hpp"
#include "state/errore_comando.hpp"
#include "state/state.hpp"
#include "testo/uuid.hpp"

namespace velocarta::commands {

struct ExportReport {
    std::string file_name;  // the published file's last component, as valid UTF-8
    std::string directory;  // its folder, the same way
    std::uint32_t pages = 0;
    std::uint64_t redactions_requested = 0;
    std::uint64_t redactions_painted = 0;
    std::uint32_t dpi = 0;
    std::uint64_t bytes = 0;
    // The published file as the second inspection read it back.
    esportazione::StructureReport verification;
    bool nome_ripulito = false;
};

// Writes the key `verification`: {page_count, the nine flags in the report's order,
// has_forbidden_structure}.
void serialize_verification(const esportazione::StructureReport& report,
                            nlohmann::ordered_json& json);

// {file_name, directory, pages, redactions_requested, redactions_painted, dpi, bytes,
// verification, nome_ripulito}.
nlohmann::ordered_json serialize_export_report(const ExportReport& report);

// {rilevazione, rilevazione_non_conclusa, "rilevazione non ancora conclusa: l'export aspetta"}.
state::ErroreComando rilevazione_non_conclusa_error();

// Category "verifica": verifica_troppe_pagine, verifica_non_ispezionabile (param `reason`),
// verifica_lettura; the inspection error's own message.
state::ErroreComando verification_error(const esportazione::InspectError& errore);

// The export to `destinazione` (replacing a file there) and everything after it. The file stays
// published when only the second inspection fails, and the batch row is handed over then too.
std::expected<ExportReport, state::ErroreComando> export_and_verify(
    state::AppState& stato, blocco::Blocco& blocco, const testo::Uuid& id, std::uint32_t dpi,
    const std::filesystem::path& destinazione, bool nome_ripulito, const runtime::AppHandle& app);

runtime::CommandDefinition export_document_command();

std::vector<runtime::CommandDefinition> export_commands();

}  // namespace velocarta::commands
