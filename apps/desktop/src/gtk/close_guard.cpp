/*
 * Holds at most one close request at a time under a growing id, so a late acknowledgement or
 * watchdog of an earlier request changes nothing.
 */
#include "gtk/close_guard.hpp"

namespace velocarta::gtk {

bool CloseGuard::page_gone() {
    registered_ = false;
    const bool was_waiting = waiting_.has_value();
    waiting_.reset();
    return was_waiting;
}

std::optional<CloseGuard::Hold> CloseGuard::close_requested() {
    if (!registered_) return std::nullopt;
    // A repeated close reuses the waiting id and its running watchdog.
    if (waiting_) return Hold{*waiting_, false};
    waiting_ = ++last_id_;
    return Hold{*waiting_, true};
}

bool CloseGuard::acknowledged(std::uint64_t id) {
    if (waiting_ != id) return false;
    waiting_.reset();
    return true;
}

bool CloseGuard::watchdog_expired(std::uint64_t id) {
    return waiting_ == id;
}

}  // namespace velocarta::gtk
