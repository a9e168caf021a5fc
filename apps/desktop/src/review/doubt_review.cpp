/*
 * Applies one decision to all doubtful findings of the same kind and value, or marks the covered
 * ones as checked. The first operation changes the findings in one pass and gathers their ids and
 * new redactions, then replaces the old redactions in a second step.
 */
#include "review/doubt_review.hpp"

#include <algorithm>
#include <vector>

#include "redazione/redaction.hpp"
#include "testo/tipo_entita.hpp"

namespace velocarta::review {

bool session_set_doubt_value_review(state::DocumentSession& session, std::string_view kind,
                                    std::string_view value, bool accepted) {
    std::vector<testo::Uuid> scelte;
    std::vector<state::Redaction> nuove;
    for (auto& entita : session.entities) {
        // needs_confirmation is read but not cleared, so a later call with the opposite answer
        // selects the same findings again and reverses the decision.
        if (!entita.needs_confirmation || testo::nome_revisione(entita.kind) != kind ||
            entita.normalized_value != value) {
            continue;
        }
        entita.decision = accepted ? testo::Decisione::accettata : testo::Decisione::rifiutata;
        entita.reviewed_by_user = true;
        scelte.push_back(entita.id);
        if (!accepted) continue;
        for (const auto& riquadro : entita.rects) {
            // Kept aside until the old redactions are gone: the new ones have the same source and
            // entity ids, and the removal below would take them too.
            nuove.push_back({state::RedactionId{testo::nuovo_uuid_v4()}, riquadro, entita.page,
                             redazione::OrigineRedazione::entita, entita.id});
        }
    }
    if (scelte.empty()) return false;
    // binary_search below requires sorted ids.
    std::ranges::sort(scelte);
    std::erase_if(session.redactions, [&](const state::Redaction& r) {
        return r.source == redazione::OrigineRedazione::entita &&
               std::ranges::binary_search(scelte, r.entita);
    });
    session.redactions.insert(session.redactions.end(), nuove.begin(), nuove.end());
    return true;
}

void session_confirm_all_doubts(state::DocumentSession& session) {
    for (auto& entita : session.entities) {
        if (entita.needs_confirmation && entita.decision == testo::Decisione::accettata) {
            entita.reviewed_by_user = true;
        }
    }
}

}  // namespace velocarta::review
