#pragma once
// How start-up and the desktop shell meet. Start-up builds the managed states and the handlers
// below and gives them to a ShellLauncher, which builds the real shell (GTK in the program, a
// recording launcher in tests) and runs its event loop. The shell calls each handler with the
// running application's handle: its own services and the managed states.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/managed_states.hpp"
#include "runtime/request.hpp"

namespace velocarta::avvio {

// What the event loop reports besides the page's requests.
enum class RunEventKind : std::uint8_t {
    opened,     // the system asks the application to open files (`urls`)
    exit,       // the event loop ends; the exports under way end before the handler returns
    page_lost,  // the page's web process ended; the page is loaded anew after it
    other,
};
struct RunEvent {
    RunEventKind kind = RunEventKind::other;
    std::vector<std::string> urls;
};

// Files dragged over the window.
enum class DragKind : std::uint8_t { enter, over, leave, drop };
struct DragEvent {
    DragKind kind = DragKind::over;
    std::vector<std::filesystem::path> paths;  // the dropped files, for `drop`
};

struct ShellHooks {
    runtime::ManagedStates states;
    // A second launch's arguments (its program path first) and working folder; called on a
    // worker thread, once for each second launch.
    std::function<void(const runtime::AppHandle&, std::vector<std::string>, std::filesystem::path)>
        on_second_instance;
    // Once, on the main thread, when the loop is ready and the main window exists; a failure
    // ends the process with "Failed to setup app: {}".
    std::function<std::expected<void, std::string>(const runtime::AppHandle&)> setup;
    // On the main thread.
    std::function<void(const runtime::AppHandle&, DragEvent)> on_drag_drop;
    std::function<void(const runtime::AppHandle&, RunEvent)> on_run_event;
    // Every request of the page on the main thread; false when the name is no command, and the
    // shell then answers "Command {} not found".
    std::function<bool(runtime::Request&)> invoke_handler;
    // Whether an export is writing a file now; on the main thread, when the window is asked to
    // close (the page asks the user first).
    std::function<bool(const runtime::AppHandle&)> export_running;
};

class ShellLauncher {
  public:
    virtual ~ShellLauncher() = default;
    // Builds the generated shell configuration (identity, window, policy, assets); start-up
    // runs it on a thread with an 8 MiB stack. The text of a failure.
    virtual std::expected<void, std::string> build_context() = 0;
    // Builds the application with the hooks and runs its event loop on the calling (main)
    // thread. The process's exit code once the loop has ended, or the error that kept the
    // application from being built.
    virtual std::expected<int, std::string> run(ShellHooks hooks) = 0;
};

}  // namespace velocarta::avvio
