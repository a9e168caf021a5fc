#pragma once
// The batch's progress sink: every page report of an analysis the preparation runs goes to the
// page as "avanzamento", and the first report of each new document also sends the row being
// prepared with that document's id, so the page can match the later reports to the row.
#include <memory>

#include "blocco/blocco.hpp"
#include "runtime/request.hpp"
#include "state/progresso.hpp"

namespace velocarta::blocco {

// A new sink for the batch slot of AppState. It stays installed after the preparation, so it
// holds the shell and the batch weakly: it keeps neither alive (the batch slot lives in AppState,
// which the application handle holds too) and sends nothing once they are gone.
state::ProgressSink batch_progress_sink(const runtime::AppHandle& app,
                                        const std::shared_ptr<Blocco>& blocco);

}  // namespace velocarta::blocco
