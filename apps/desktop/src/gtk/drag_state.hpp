#pragma once
// Files dragged over the web view, as GTK reports them, turned into the drag events of the
// program. GTK sends "motion" while a drag moves over the view, "leave" when it goes away, and
// for a drop first "leave", then "drop", then the dropped data once it was asked for; so a
// leave is only final if no drop follows it in the same turn of the event loop. Drags that carry
// no files (text dragged inside the page) never get here.
#include <filesystem>
#include <optional>
#include <vector>

#include "avvio/shell_hooks.hpp"

namespace velocarta::gtk {

class DragState {
  public:
    // A file drag moves over the view: `enter` the first time.
    std::optional<avvio::DragEvent> motion();
    // The drag left the view, or is about to be dropped: true when a leave check must run once
    // the event loop is idle again.
    bool leave();
    // The leave check: `leave` when no drop came after the leave.
    std::optional<avvio::DragEvent> leave_settled();
    // The files were dropped: true when their data is to be asked for.
    bool drop();
    // The dropped data arrived (an empty list when it could not be read): `drop` with its paths.
    std::optional<avvio::DragEvent> dropped(std::vector<std::filesystem::path> paths);

  private:
    enum class Phase { outside, inside, leaving, dropping };
    Phase phase_ = Phase::outside;
};

}  // namespace velocarta::gtk
