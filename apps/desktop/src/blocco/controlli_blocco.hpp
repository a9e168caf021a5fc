#pragma once
// The checks the batch commands run before they trust their rows: that the saved selection is
// still the one the rows were prepared with, that ready rows still match their documents, and
// the repair of the batch after a background job failed unexpectedly.
#include <expected>
#include <string>
#include <string_view>

#include "blocco/blocco.hpp"
#include "blocco/errore_blocco.hpp"
#include "state/errore_comando.hpp"
#include "state/selezione.hpp"
#include "state/state.hpp"

namespace velocarta::blocco {

// The command error for a background job that failed unexpectedly: the caller's category and
// code ("blocco"/"errore_pdfium", "ingresso"/"errore_pdfium", "interno"/"finestra_non_chiusa"),
// the runtime's text for the failure as its message, no params.
state::ErroreComando job_failure_error(std::string_view category, state::CodiceErrore code,
                                       std::string messaggio);

// After a job that failed: the batch is free again, rows it was preparing are left unprepared
// and rows it was exporting failed with "export_io". No event: the next view shows them.
void recover_batch_after_failure(Blocco& blocco);

// `occupato` while a job runs. When the rows were prepared with a selection other than the
// saved one (its `avviso` aside), the batch is reset for the new selection and the answer is
// `selezione_cambiata`. Otherwise, and with nothing prepared, success.
std::expected<void, ErroreBlocco> check_frozen_selection(Blocco& blocco, state::AppState& stato,
                                                         const state::Selezione& salvata);

// Compares every ready row with its document: one whose review changed since its preparation
// stops ("fermo", reason "modificato"); one whose session is gone waits again. Nothing changes
// while a job runs. The two mutexes are taken one after the other, never together.
void recheck_ready_rows(Blocco& blocco, state::AppState& stato);

}  // namespace velocarta::blocco
