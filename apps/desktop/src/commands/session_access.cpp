/*
 * Builds a document's review state and writes it as the command's JSON answer; a failure of the
 * build is handed on unchanged and nothing is serialized.
 */
#include "commands/session_access.hpp"

#include "review/review_state.hpp"

namespace velocarta::commands {

state::AppState& app_state(const runtime::CommandContext& context) {
    return *context.states.state;
}

runtime::BodyResult review_state_result(state::AppState& stato, const testo::Uuid& id) {
    auto review = review::build_review_state(stato, id);
    if (!review) return std::unexpected(std::move(review.error()));
    return runtime::json_answer(review::serialize_review_state(*review));
}

}  // namespace velocarta::commands
