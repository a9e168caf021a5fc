/*
 * Wraps a weakly held shell as an emitter whose error tells a shell already gone from an event it
 * refused.
 */
#include "runtime/event_emitter.hpp"

#include <string>
#include <utility>

namespace velocarta::runtime {

state::EventEmitter shell_event_emitter(std::weak_ptr<shell::Shell> shell) {
    return [shell = std::move(shell)](
               std::string_view event,
               const nlohmann::ordered_json& payload) -> std::expected<void, std::string> {
        // The locked pointer keeps the shell alive until emit returns.
        const auto attiva = shell.lock();
        if (!attiva) return std::unexpected(std::string("nessuna finestra"));
        // Replacement avoids the exception dump throws on invalid UTF-8.
        if (!attiva->emit(event, payload.dump(-1, ' ', false,
                                              nlohmann::ordered_json::error_handler_t::replace))) {
            return std::unexpected(std::string("evento non consegnato"));
        }
        return {};
    };
}

}  // namespace velocarta::runtime
