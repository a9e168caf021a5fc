#pragma once
// Events for the page, sent by background work and the shell's handlers alike. None of them can
// do anything about an event that does not arrive (no shell, no window, shutting down), so a
// refusal is only reported back, never raised.
#include <string_view>

#include <nlohmann/json.hpp>

#include "runtime/request.hpp"
#include "state/progresso.hpp"

namespace velocarta::runtime {

// Sends the event with its payload as JSON text; false when there is no shell or it refused.
bool emit_event(const AppHandle& app, std::string_view event,
                const nlohmann::ordered_json& payload);

// emit_event as the progress sinks and the batch call it: the reason when the event does not
// arrive. It holds the shell weakly: a sink stays installed in AppState after its command ends,
// and must neither keep the shell (nor AppState, through a whole handle) alive nor reach the
// shell once it has gone.
state::EventEmitter shell_event_emitter(std::weak_ptr<shell::Shell> shell);

}  // namespace velocarta::runtime
