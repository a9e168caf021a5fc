#pragma once
// The commands that finish a batch: its export and the saving of its report on request.
#include <expected>

#include "blocco/esportazione_blocco.hpp"
#include "runtime/command.hpp"
#include "state/errore_comando.hpp"

namespace velocarta::blocco {

// `blocco_esporta` {ids: [u32], idsAvviso?: [u32] | null, dpi: u32, suffisso, lingua,
// oraLocale}: the suffix and the resolution are checked first (category "parametro"), then the
// export job runs on this worker of the long pool and the batch view is answered. A job that
// ends with an exception leaves the batch repaired and answers {blocco, errore_pdfium}.
runtime::CommandDefinition blocco_esporta_command();

// The command's job and its end: the job's refusal as its batch error, and an exception inside
// it repaired (recover_batch_after_failure) and answered as {blocco, errore_pdfium}.
std::expected<VistaBlocco, state::ErroreComando> run_batch_export(
    Blocco& blocco, state::AppState& stato, const runtime::AppHandle& app,
    const RichiestaEsportazione& richiesta, const state::Selezione& salvata,
    const PrimaDellaPubblicazione& prima = {});

// `blocco_salva_rapporto` {lingua}: ready rows are compared with their documents again, then the
// report is written once more into the last export's sub-folder under the next free name; the
// batch view tells how that went. `blocco_occupato` while a job runs, `blocco_nessun_export`
// before any export.
runtime::CommandDefinition blocco_salva_rapporto_command();

}  // namespace velocarta::blocco
