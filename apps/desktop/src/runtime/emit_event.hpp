#pragma once
// Events for the page, sent by background work and the shell's handlers alike. None of them can
// do anything about an event that does not arrive (no shell, no window, shutting down), so a
// refusal is only reported back, never raised.
#include <string_view>

#include <nlohmann/json.hpp>

#include "runtime/request.hpp"

namespace velocarta::runtime {

// Sends the event with its payload as JSON text; false when there is no shell or it refused.
bool emit_event(const AppHandle& app, std::string_view event,
                const nlohmann::ordered_json& payload);

}  // namespace velocarta::runtime
