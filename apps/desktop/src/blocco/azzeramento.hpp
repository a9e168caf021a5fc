#pragma once
// Returning rows to waiting: one row whose preparation no longer holds, and the whole batch when
// the selection it was prepared with is no longer the saved one.
#include <set>
#include <string>

#include "blocco/blocco.hpp"
#include "state/selezione.hpp"
#include "state/state.hpp"

namespace velocarta::blocco {

// The same codes: the same count and equal elements in order.
bool same_code_set(const std::set<std::string>& a, const std::set<std::string>& b);

// The rows prepared with `congelata` no longer hold under `altra`: another privacy flag or other
// codes. The `avviso` of a saved selection is no difference.
bool selezione_diversa(const state::Selezione& congelata, const state::Selezione& altra);

// The row waits again with no preparation result: no reasons, error, document link, fingerprints
// or file-name terms, not signed, name unchanged, no pages. It closes no session: a caller that
// drops a live link removes the session itself.
void reset_row(RigaBlocco& riga);

// Every row not yet exported loses its document session (removed from `stato`) and waits again;
// exported rows keep everything. Then the frozen selection, the export sub-folder and the report
// state are cleared. The caller holds the batch mutex (the session mutex is taken inside, which
// is the one nesting allowed).
void reset_for_new_selection(state::AppState& stato, DatiBlocco& dati);

}  // namespace velocarta::blocco
