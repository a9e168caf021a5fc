#pragma once
// The window's close requests while the page takes them over. The page registers once it has
// loaded; from then on each close request is held back and sent to the page, which answers at
// once with an acknowledgement and closes the window itself through a command (after asking the
// user, if need be). A page that does not acknowledge within CLOSE_WATCHDOG, or that is gone
// (its web process ended, or it is loading anew and has not registered yet), does not keep the
// window open: a page that hangs must never make the window unclosable.
#include <chrono>
#include <cstdint>
#include <optional>

namespace velocarta::gtk {

inline constexpr std::chrono::milliseconds CLOSE_WATCHDOG{2000};

class CloseGuard {
  public:
    void page_registered() { registered_ = true; }
    // A new page load began, or the web process ended: until a page registers again, the
    // window closes as usual. True when a close request was waiting for that page: the window
    // is to close now.
    bool page_gone();

    struct Hold {
        std::uint64_t id;     // sent to the page with the request, and acknowledged by it
        bool start_watchdog;  // false while an earlier request still waits for its answer
    };
    // A close request: none when the window is to close now, else the request held back.
    std::optional<Hold> close_requested();
    // The page's acknowledgement: true when it answered the request that waits (stop the
    // watchdog).
    bool acknowledged(std::uint64_t id);
    // The watchdog of request `id` ran out: true when the window is to close now.
    bool watchdog_expired(std::uint64_t id);

  private:
    bool registered_ = false;
    std::uint64_t last_id_ = 0;
    std::optional<std::uint64_t> waiting_;  // the request not yet acknowledged
};

}  // namespace velocarta::gtk
