#pragma once
// Shell: what the program above the desktop shell needs of it. The GTK shell implements it; the
// recording shell stands in for it in tests. Nothing here names a GTK, GLib or WebKit type, so
// every command and the start-up are built and tested headless.
//
// Threads. `run_on_main` and `emit` may be called from any thread; the dialogs are shown on the
// main thread (ask_dialog in dialog_wait.hpp gets there and waits). Events reach the page in the
// order `emit` was called.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velocarta::shell {

// One named filter of a file dialog, extensions without their dot ("pdf").
struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;
};

enum class Choice : std::uint8_t { one, many };

// An open dialog: no title and no starting folder, as every open dialog of the program.
struct OpenDialog {
    std::vector<FileFilter> filters;
    Choice choice = Choice::one;
};

// A save dialog with the overwrite confirmation on.
struct SaveDialog {
    std::vector<FileFilter> filters;
    std::string suggested_name;
    std::optional<std::filesystem::path> starting_folder;  // an existing folder, or none
};

// One chosen entry: a local path, or the dialog facility's reason why it names none (an entry
// that is a URL but no local file).
using ChosenEntry = std::expected<std::filesystem::path, std::string>;
// What a dialog answers: none when it was cancelled (also when the application closes first).
using DialogAnswer = std::optional<std::vector<ChosenEntry>>;
// Called exactly once, on the main thread.
using DialogCallback = std::move_only_function<void(DialogAnswer)>;

class Shell {
  public:
    virtual ~Shell() = default;

    // Queues a call-back for the main thread without waiting for it; false, dropping it, once
    // shutdown has begun. A call-back accepted is run, or destroyed unrun when the loop ends.
    virtual bool run_on_main(std::function<void()> call_back) = 0;

    // Sends an event with a JSON payload (its text) to the page of the main window; false when
    // it cannot be sent (no window, shutting down). Callers ignore a refusal.
    virtual bool emit(std::string_view event, std::string payload_json) = 0;

    // Un-minimises, shows and focuses the main window; nothing when there is none.
    virtual void show_main_window() = 0;
    // Destroys the main window at once, without the close request the page intercepts; the
    // shell's text of the failure when it cannot.
    virtual std::expected<void, std::string> destroy_main_window() = 0;

    // The native dialogs; called on the main thread.
    virtual void show_open_dialog(OpenDialog dialog, DialogCallback answer) = 0;
    virtual void show_folder_dialog(DialogCallback answer) = 0;
    virtual void show_save_dialog(SaveDialog dialog, DialogCallback answer) = 0;

    // Shows an existing file or folder, given by its canonical path, selected in the file
    // manager; the system's text of the failure when the request cannot be sent.
    virtual std::expected<void, std::string> reveal_in_file_manager(
        const std::filesystem::path& canonical) = 0;

    // The installed application's resource folder and the executable's folder; none when they
    // cannot be determined.
    virtual std::optional<std::filesystem::path> resource_folder() const = 0;
    virtual std::optional<std::filesystem::path> executable_folder() const = 0;
};

}  // namespace velocarta::shell
