#pragma once
// The Shell services on GTK: the main-thread queue, events into the page, the main window, the
// native dialogs and the file manager. The launcher attaches the window once it exists and
// shuts the shell down when the event loop ends; from then on it refuses work, and the dialogs
// still open are answered "cancelled".
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "gtk/main_queue.hpp"
#include "gtk/native_dialogs.hpp"
#include "shell/shell.hpp"

namespace velocarta::gtk {

class MainWindow;

class GtkShell final : public shell::Shell {
  public:
    // Made on the main thread, before the loop runs.
    GtkShell();
    ~GtkShell() override;

    // On the main thread.
    void attach_window(MainWindow* window);
    void detach_window();
    MainWindow* window() const { return window_; }
    void shut_down();
    // Answers every open dialog "cancelled" and takes it off the screen.
    void cancel_dialogs();

    bool run_on_main(std::function<void()> call_back) override;
    bool emit(std::string_view event, std::string payload_json) override;
    void show_main_window() override;
    std::expected<void, std::string> destroy_main_window() override;
    void show_open_dialog(shell::OpenDialog dialog, shell::DialogCallback answer) override;
    void show_folder_dialog(shell::DialogCallback answer) override;
    void show_save_dialog(shell::SaveDialog dialog, shell::DialogCallback answer) override;
    std::expected<void, std::string> reveal_in_file_manager(
        const std::filesystem::path& canonical) override;
    std::optional<std::filesystem::path> resource_folder() const override;
    std::optional<std::filesystem::path> executable_folder() const override;

  private:
    GtkWindow* parent_window() const;

    MainQueue queue_;
    NativeDialogs dialogs_;
    MainWindow* window_ = nullptr;  // main thread only
    std::atomic<bool> has_window_ = false;
    const std::optional<std::filesystem::path> executable_folder_;
};

}  // namespace velocarta::gtk
