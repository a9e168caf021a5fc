/*
 * Turns answers into the JSON text the page gets, sorts them into resolved and rejected, and
 * delivers each through a responder that empties itself on first use.
 */
#include "runtime/request.hpp"

#include <utility>

namespace velocarta::runtime {

bool rejects(const Answer& answer) {
    return std::holds_alternative<ErrorAnswer>(answer) ||
           std::holds_alternative<FrameFailure>(answer);
}

std::optional<std::string> answer_json(const Answer& answer) {
    if (const auto* json = std::get_if<JsonAnswer>(&answer)) return json->json;
    if (const auto* error = std::get_if<ErrorAnswer>(&answer)) {
        return state::serialize_command_error(error->error)
            .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
    if (const auto* failure = std::get_if<FrameFailure>(&answer)) {
        return nlohmann::json(failure->text)
            .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    // Only BytesAnswer gets here.
    return std::nullopt;
}

JsonAnswer json_answer(const nlohmann::ordered_json& value) {
    return JsonAnswer{value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)};
}

void Responder::respond(Answer answer) {
    if (!send_) return;
    Send send = std::move(send_);
    // A moved-from function is left unspecified, so it is emptied explicitly. Doing this before
    // the call makes answered() true and drops a second answer given from inside send.
    send_ = nullptr;
    send(std::move(answer));
}

}  // namespace velocarta::runtime
