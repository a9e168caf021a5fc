#include "gtk/drag_state.hpp"

#include <utility>

namespace velocarta::gtk {

std::optional<avvio::DragEvent> DragState::motion() {
    switch (phase_) {
        case Phase::outside:
            phase_ = Phase::inside;
            return avvio::DragEvent{avvio::DragKind::enter, {}};
        case Phase::leaving:
            // Back over the view before the leave settled: for the page it never left.
            phase_ = Phase::inside;
            return std::nullopt;
        case Phase::inside:
        case Phase::dropping:
            return std::nullopt;
    }
    return std::nullopt;
}

bool DragState::leave() {
    if (phase_ != Phase::inside) return false;
    phase_ = Phase::leaving;
    return true;
}

std::optional<avvio::DragEvent> DragState::leave_settled() {
    if (phase_ != Phase::leaving) return std::nullopt;
    phase_ = Phase::outside;
    return avvio::DragEvent{avvio::DragKind::leave, {}};
}

bool DragState::drop() {
    // A drop always follows motion over the view; one that does not (a source that skipped the
    // motion) is still a drop of files.
    if (phase_ == Phase::dropping) return false;
    phase_ = Phase::dropping;
    return true;
}

std::optional<avvio::DragEvent> DragState::dropped(std::vector<std::filesystem::path> paths) {
    if (phase_ != Phase::dropping) return std::nullopt;
    phase_ = Phase::outside;
    return avvio::DragEvent{avvio::DragKind::drop, std::move(paths)};
}

}  // namespace velocarta::gtk
