#pragma once
// Decisions on the doubtful findings, which the analysis leaves covered and unchecked: one kind
// and one value decided everywhere at once, and every covered doubt marked as checked. The
// caller holds the session mutex.
#include <string_view>

#include "state/session.hpp"

namespace velocarta::review {

// Every doubtful finding whose kind name (as the review state sends it) and normalised value
// equal `kind` and `value` byte for byte is decided (covered when accepted, kept otherwise) and
// marked checked, whatever it was before; an accepted one gets one new linked redaction per box.
// The old redactions of those findings go, the others keep their order, the new ones come last.
// False, with nothing changed, when no finding was selected.
bool session_set_doubt_value_review(state::DocumentSession& session, std::string_view kind,
                                    std::string_view value, bool accepted);

// Marks checked every doubtful finding that is covered and not checked yet; no decision and no
// redaction changes.
void session_confirm_all_doubts(state::DocumentSession& session);

}  // namespace velocarta::review
