/*
 * Carries a request from its declared states to its single answer. run_request calls rispondi,
 * which checks the states and hands over to read_and_run; body_answer and json_or_error convert
 * what a body returns into the answer types.
 */
#include "runtime/command.hpp"

#include <exception>

#include <fmt/format.h>

namespace velocarta::runtime {
namespace {

Answer rispondi(const CommandDefinition& command, const ManagedStates& states,
                const Request& request) {
    // States are checked before any argument is read, so a missing state is the failure reported
    // even when the arguments are bad too.
    for (const StateKey key : command.states) {
        if (!is_managed(states, key)) {
            return FrameFailure{fmt::format("state `{}` not managed for command `{}`",
                                            state_key_text(key), command.name)};
        }
    }
    const CommandContext context{command.name, states, request.app};
    return command.read_and_run(context, request.payload);
}

}  // namespace

BodyResult json_or_error(std::expected<nlohmann::ordered_json, state::ErroreComando> esito) {
    if (!esito) return std::unexpected(std::move(esito.error()));
    return json_answer(*esito);
}

Answer body_answer(BodyResult result) {
    if (!result) return ErrorAnswer{std::move(result.error())};
    // Moves whichever alternative the reply holds, JSON or bytes, into the wider Answer variant.
    return std::visit([](auto&& reply) -> Answer { return std::move(reply); }, std::move(*result));
}

void run_request(const CommandDefinition& command, const ManagedStates& states, Request request) {
    Answer answer = FrameFailure{};
    // The task boundary: no exception of a body reaches the pool's thread, and the page's
    // call is answered whatever the body did.
    try {
        answer = rispondi(command, states, request);
    } catch (const std::exception& error) {
        answer = FrameFailure{fmt::format("comando fallito: {}", error.what())};
    } catch (...) {
        answer = FrameFailure{"comando fallito: eccezione sconosciuta"};
    }
    // Placed after the try, so returned and thrown outcomes meet at one respond call.
    request.responder.respond(std::move(answer));
}

}  // namespace velocarta::runtime
