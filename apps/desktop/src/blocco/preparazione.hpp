#pragma once
// The batch preparation: every waiting row, one after the other, is read, opened into a document
// session, analysed, switched to the frozen selection, checked by the preflight and judged:
// `pronto` when nothing needs a human look, `fermo` with its reasons otherwise, `errore` when the
// file cannot be read or opened. A stop request ends the work after the current row.
#include <expected>
#include <memory>
#include <set>

#include "analysis/analysis_services.hpp"
#include "blocco/blocco.hpp"
#include "blocco/errore_blocco.hpp"
#include "blocco/vista_blocco.hpp"
#include "runtime/request.hpp"
#include "state/selezione.hpp"
#include "state/session.hpp"
#include "state/state.hpp"

namespace velocarta::blocco {

// The preflight's resolution in the batch, as in the document screen.
inline constexpr std::uint32_t DPI_PREVOLO = 150;

// The reasons an analysed document needs a look, read from its session: the analysis did not
// conclude or left pages out, pages dense with one kind, pages without text, read by OCR or read
// only in part, filled form fields, data read from drawn parts, drawn parts not read. Call it
// with the session mutex held.
std::set<MotivoRiga> row_reasons(const state::DocumentSession& sessione);

// The whole job, on the calling thread (a worker of the long pool): freezes `selezione` (the
// rows prepared with another one wait again first), prepares every waiting row and leaves the
// rows it did not reach `non_elaborato`. Sends "blocco-riga" when it takes a row, at the first
// progress of its document and when the row is done, and for each row left out; the page
// progress goes out as "avanzamento" through the batch sink it installs. `occupato` when a job
// runs already. An exception that ends the job once it has claimed the batch repairs the batch
// (recover_batch_after_failure) and closes the session it opened for the row on its way out; the
// caller turns it into the job's failure.
// `services` are the analysis's outside readers (a benchmark times them).
std::expected<VistaBlocco, ErroreBlocco> batch_prepare_worker(
    const state::Selezione& selezione, const std::shared_ptr<Blocco>& blocco,
    state::AppState& stato, const runtime::AppHandle& app,
    const analysis::AnalysisServices& services = analysis::real_analysis_services());

}  // namespace velocarta::blocco
