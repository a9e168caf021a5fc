/*
 * Sorts a request by path and method, turns a command's body into its payload, and turns the
 * answer into a status, type and bytes. The functions here keep no state between calls. Bad input
 * comes back as a refused route, an error text or an empty optional, which leaves the caller to
 * send the reply.
 */
#include "gtk/bridge.hpp"

#include <utility>

#include <nlohmann/json.hpp>

#include "runtime/payload_json.hpp"

namespace velocarta::gtk {
namespace {

constexpr std::string_view COMMANDS = "/__ipc/";
constexpr std::string_view SHELL = "/__shell/";
constexpr std::string_view CLOSE_REGISTER = "/__shell/chiusura/registra";
constexpr std::string_view CLOSE_ACKNOWLEDGE = "/__shell/chiusura/ricevuta";

std::vector<std::uint8_t> bytes_of(std::string_view text) {
    return {text.begin(), text.end()};
}

Route refused(std::string text) {
    return Route{RouteKind::refused, {}, std::move(text)};
}

}  // namespace

Route route_request(std::string_view path, std::string_view method) {
    // The last test catches "/__ipc" without its slash, which would otherwise count as an asset
    // and be answered with the page.
    const bool bridge = path.starts_with(COMMANDS) || path.starts_with(SHELL) ||
                        path == COMMANDS.substr(0, COMMANDS.size() - 1);
    if (!bridge) return Route{};
    if (method != "POST") return refused("the bridge takes POST requests only");
    if (path == CLOSE_REGISTER) return Route{RouteKind::close_register, {}, {}};
    if (path == CLOSE_ACKNOWLEDGE) return Route{RouteKind::close_acknowledge, {}, {}};
    if (!path.starts_with(COMMANDS)) return refused("no such shell service: " + std::string(path));
    std::string_view command = path.substr(COMMANDS.size());
    // "/__ipc/open?x=1" gives "open", while "/__ipc/?x=1" leaves nothing and is refused below.
    command = command.substr(0, command.find_first_of("?#"));
    if (command.empty()) return refused("the request names no command");
    return Route{RouteKind::command, std::string(command), {}};
}

std::expected<runtime::Payload, std::string> payload_from_body(std::string_view content_type,
                                                               std::vector<std::uint8_t> body) {
    // A prefix test, so parameters after the type do no harm. It precedes the empty check, so an
    // empty binary body stays raw bytes instead of becoming an empty object.
    if (content_type.starts_with("application/octet-stream"))
        return runtime::Payload(std::move(body));
    if (body.empty()) return runtime::Payload(nlohmann::json::object());
    auto arguments = runtime::parse_arguments_json(
        std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
    if (!arguments) return std::unexpected(std::string("the request body is not JSON"));
    return runtime::Payload(std::move(*arguments));
}

std::optional<std::uint64_t> acknowledged_close(const std::vector<std::uint8_t>& body) {
    // With exceptions turned off, malformed text yields a discarded value, which is no object and
    // so ends as no id.
    const nlohmann::json value = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (!value.is_object()) return std::nullopt;
    const auto id = value.find("id");
    // {"id": 7} passes; -1, 7.5 and "7" do not.
    if (id == value.end() || !id->is_number_unsigned()) return std::nullopt;
    return id->get<std::uint64_t>();
}

HttpReply reply_for_answer(runtime::Answer answer, unsigned frame_status) {
    if (auto* bytes = std::get_if<runtime::BytesAnswer>(&answer)) {
        return HttpReply{200, "application/octet-stream", std::move(bytes->bytes)};
    }
    if (auto* failure = std::get_if<runtime::FrameFailure>(&answer)) {
        return text_reply(frame_status, failure->text);
    }
    const unsigned status = std::holds_alternative<runtime::ErrorAnswer>(answer) ? 422 : 200;
    // Bytes and frame failures have returned by now, so answer_json must yield a value for each
    // kind that remains.
    return HttpReply{status, "application/json", bytes_of(runtime::answer_json(answer).value())};
}

HttpReply text_reply(unsigned status, std::string_view text) {
    return HttpReply{status, "text/plain", bytes_of(text)};
}

}  // namespace velocarta::gtk
