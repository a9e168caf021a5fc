#pragma once
// The shell's event delivery as the state's progress sinks and the batch see it. The emitter
// holds the shell weakly: a sink stays installed in AppState after its command ends, and must
// neither keep the shell alive nor reach it once it has gone.
#include <memory>

#include "shell/shell.hpp"
#include "state/progresso.hpp"

namespace velocarta::runtime {

// Sends each event with its payload as JSON text (text that is not UTF-8 replaced); answers the
// reason when the shell is gone or refuses the event.
state::EventEmitter shell_event_emitter(std::weak_ptr<shell::Shell> shell);

}  // namespace velocarta::runtime
