#pragma once
// The batch export: the rows the user confirmed, one after another, each checked against its
// document just before its file is written, exported through the export core into a sub-folder
// made new for this export, published without replacing any entry and inspected once more; then
// the report. A row that fails keeps its document open and never stops the rows after it.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "blocco/blocco.hpp"
#include "blocco/cartella_uscita.hpp"
#include "blocco/errore_blocco.hpp"
#include "blocco/vista_blocco.hpp"
#include "runtime/request.hpp"
#include "state/selezione.hpp"
#include "state/state.hpp"

namespace velocarta::blocco {

// What `blocco_esporta` asks for, its suffix and resolution already checked.
struct RichiestaEsportazione {
    std::vector<std::uint32_t> ids;         // ready rows
    std::vector<std::uint32_t> ids_avviso;  // stopped rows the user accepted with a warning
    std::uint32_t dpi = 0;
    std::string suffisso;
    std::string lingua;
    std::string ora_locale;  // "YYYY-MM-DD HHMM"
};

// The whole job, on the calling thread (a worker of the long pool). The saved selection must
// still be the frozen one (else the batch is reset and the answer is `selezione_cambiata`), the
// time must have its form, and under the batch mutex, in this order: no job runs, a folder was
// chosen, the rows were prepared, some row is named, every id of `ids` names a distinct ready
// row and every id of `ids_avviso` a distinct stopped row whose only reason is `disegnata` and
// whose document is open. Then the batch is busy until the rows are done. Each row is sent with
// "blocco-riga" when it is taken and when it is done. An exception leaves the batch busy and
// its current row in export: the caller repairs it (recover_batch_after_failure).
std::expected<VistaBlocco, ErroreBlocco> batch_export_job(
    Blocco& blocco, state::AppState& stato, const runtime::AppHandle& app,
    const RichiestaEsportazione& richiesta, const state::Selezione& salvata,
    const PrimaDellaPubblicazione& prima = {});

// The rows of an accepted request exported into a new sub-folder "`nome_sottocartella`" (or
// "... (n)") of `cartella`, then the report written there. `sottocartella` only when the folder
// cannot be made; every row's own failure is its outcome.
std::expected<void, ErroreBlocco> batch_export_rows(Blocco& blocco, state::AppState& stato,
                                                    const runtime::AppHandle& app,
                                                    const RichiestaEsportazione& richiesta,
                                                    std::string_view nome_sottocartella,
                                                    const std::filesystem::path& cartella,
                                                    const state::Selezione& congelata,
                                                    const PrimaDellaPubblicazione& prima = {});

}  // namespace velocarta::blocco
