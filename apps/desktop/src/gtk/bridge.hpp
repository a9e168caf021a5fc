#pragma once
// The page's bridge over the app scheme, as plain records: which kind of request a path names,
// how a request body becomes a command's payload, and how a command's answer becomes the reply
// the page's fetch receives. The scheme handler does the GTK part around it.
//
//   POST /__ipc/<command>            a command; the body is its JSON arguments (or raw bytes)
//   POST /__shell/chiusura/registra  the page takes over the window's close requests
//   POST /__shell/chiusura/ricevuta  the page acknowledges a close request ({"id": n})
//   anything else                    an asset of the page
//
// Replies: 200 JSON or raw bytes for an answer, 422 JSON for a command's error record, 400 plain
// text for a request the frame cannot take, 403 for a caller that is not the main view on the
// app's origin, 404 "Command <name> not found" for a name that is no command.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/request.hpp"

namespace velocarta::gtk {

// Command arguments are small; a body past this is refused rather than read on.
inline constexpr std::size_t MAX_REQUEST_BODY = 16 * 1024 * 1024;

enum class RouteKind : std::uint8_t { asset, command, close_register, close_acknowledge, refused };

struct Route {
    RouteKind kind = RouteKind::asset;
    std::string command;  // for `command`
    std::string refusal;  // for `refused`: the text of the 400 reply
};

// What the request path (with its method) asks for.
Route route_request(std::string_view path, std::string_view method);

// The payload of a command request: raw bytes for an "application/octet-stream" body, else its
// JSON (an empty body counts as no arguments, an empty object); the refusal text for a body
// that is not JSON.
std::expected<runtime::Payload, std::string> payload_from_body(std::string_view content_type,
                                                               std::vector<std::uint8_t> body);

// The id a close acknowledgement carries; none when the body does not hold one.
std::optional<std::uint64_t> acknowledged_close(const std::vector<std::uint8_t>& body);

struct HttpReply {
    unsigned status = 200;
    std::string_view content_type;
    std::vector<std::uint8_t> body;
};

// The reply to a command's answer. `frame_status` is the status of a frame failure: 400, or
// 404 when the shell answered a name that is no command.
HttpReply reply_for_answer(runtime::Answer answer, unsigned frame_status = 400);

// A plain-text reply of the shell itself.
HttpReply text_reply(unsigned status, std::string_view text);

}  // namespace velocarta::gtk
