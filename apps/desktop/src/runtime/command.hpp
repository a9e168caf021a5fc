#pragma once
// The command frame. A command is its name, the states it reaches (by key, in order), its
// arguments (key and type, in reading order) and its body. Inside its task the frame reaches
// the states, reads the arguments, runs the body and answers exactly once:
//   - a missing state or an unreadable argument rejects the call with a plain text, and the
//     first argument that cannot be read stops the reading;
//   - the body answers a JSON value, raw bytes or one ErroreComando;
//   - a body that throws answers "comando fallito: ..." instead of leaving the page's call
//     unanswered; whatever it held (the session lock, the pending count) is released by RAII,
//     so the next command runs as usual.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/arguments.hpp"
#include "runtime/managed_states.hpp"
#include "runtime/request.hpp"
#include "state/errore_comando.hpp"

namespace velocarta::runtime {

// What a body sees besides its arguments.
struct CommandContext {
    std::string_view command;
    const ManagedStates& states;  // every state the command declares is there
    const AppHandle& app;
};

using Reply = std::variant<JsonAnswer, BytesAnswer>;
using BodyResult = std::expected<Reply, state::ErroreComando>;

template <typename T>
struct Arg {
    std::string_view key;
};

// The arguments of a command, in reading order.
template <typename... T>
struct Arguments {
    std::tuple<Arg<T>...> keys;
};
template <typename... T>
Arguments<T...> arguments(Arg<T>... keys) {
    return Arguments<T...>{std::tuple<Arg<T>...>(keys...)};
}

struct CommandDefinition {
    std::string_view name;
    std::vector<StateKey> states;
    // Reads the arguments and runs the body.
    std::function<Answer(const CommandContext&, const Payload&)> read_and_run;
};

Answer body_answer(BodyResult result);

// A JSON value or an error record, as a body answers them.
BodyResult json_or_error(std::expected<nlohmann::ordered_json, state::ErroreComando> esito);

namespace detail {

template <typename T>
bool read_into(std::string_view command, const Payload& payload, const Arg<T>& arg,
               std::optional<T>& slot, std::string& failure) {
    auto value = read_argument<T>(command, payload, arg.key);
    if (!value) {
        failure = std::move(value.error());
        return false;
    }
    slot.emplace(std::move(*value));
    return true;
}

template <typename... T, std::size_t... I>
std::expected<std::tuple<T...>, std::string> read_all([[maybe_unused]] std::string_view command,
                                                      [[maybe_unused]] const Payload& payload,
                                                      [[maybe_unused]] const Arguments<T...>& args,
                                                      std::index_sequence<I...>) {
    std::tuple<std::optional<T>...> values;
    std::string failure;
    // && evaluates left to right and stops at the first argument that fails.
    const bool read =
        (read_into(command, payload, std::get<I>(args.keys), std::get<I>(values), failure) && ...);
    if (!read) return std::unexpected(std::move(failure));
    return std::tuple<T...>(std::move(*std::get<I>(values))...);
}

}  // namespace detail

// The body is called as body(context, argument values...) and returns a BodyResult.
template <typename... T, typename Body>
CommandDefinition define_command(std::string_view name, std::vector<StateKey> states,
                                 Arguments<T...> args, Body body) {
    return CommandDefinition{
        name, std::move(states),
        [args = std::move(args), body = std::move(body)](const CommandContext& context,
                                                         const Payload& payload) -> Answer {
            auto values =
                detail::read_all(context.command, payload, args, std::index_sequence_for<T...>{});
            if (!values) return FrameFailure{std::move(values.error())};
            return body_answer(
                std::apply([&](auto&&... value) { return body(context, std::move(value)...); },
                           std::move(*values)));
        }};
}

// Runs one request through the frame on the calling thread and answers it.
void run_request(const CommandDefinition& command, const ManagedStates& states, Request request);

}  // namespace velocarta::runtime
