#include "runtime/emit_event.hpp"

namespace velocarta::runtime {

bool emit_event(const AppHandle& app, std::string_view event,
                const nlohmann::ordered_json& payload) {
    if (!app.shell) return false;
    // Text that is not UTF-8 (a damaged file name) is sent with replacement characters rather
    // than dropping the event.
    return app.shell->emit(
        event, payload.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace velocarta::runtime
