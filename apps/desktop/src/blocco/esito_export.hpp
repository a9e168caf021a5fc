#pragma once
// What every export (the batch's and the single document's) reports the same way: the
// redactions it covered per kind, and its failure as the interface receives it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "esportazione/record_export.hpp"
#include "state/errore_comando.hpp"
#include "state/session.hpp"

namespace velocarta::blocco {

// The session's redactions counted by label, in byte order of the label: "manuale" for the
// user's own, else the code of the kind of the finding it covers, "sconosciuto" when that
// finding is gone. Call it with the session mutex held.
std::vector<std::pair<std::string, std::uint64_t>> redactions_per_kind(
    const state::DocumentSession& sessione);

// Category "export", the code of the variant, the error's own message; the page-bound variants
// carry the page as the parameter "page".
state::ErroreComando export_error_code(const esportazione::ExportError& errore);

}  // namespace velocarta::blocco
