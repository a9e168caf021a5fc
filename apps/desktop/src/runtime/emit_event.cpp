#include "runtime/emit_event.hpp"

#include <string>
#include <utility>

namespace velocarta::runtime {

bool emit_event(const AppHandle& app, std::string_view event,
                const nlohmann::ordered_json& payload) {
    if (!app.shell) return false;
    // Text that is not UTF-8 (a damaged file name) is sent with replacement characters rather
    // than dropping the event.
    return app.shell->emit(
        event, payload.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

state::EventEmitter shell_event_emitter(std::weak_ptr<shell::Shell> shell) {
    return [shell = std::move(shell)](
               std::string_view event,
               const nlohmann::ordered_json& payload) -> std::expected<void, std::string> {
        if (!emit_event(AppHandle{shell.lock(), {}}, event, payload)) {
            return std::unexpected(std::string("evento non consegnato"));
        }
        return {};
    };
}

}  // namespace velocarta::runtime
