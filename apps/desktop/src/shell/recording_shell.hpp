#pragma once
// A shell for tests: it records every event, window request and reveal, runs main-thread
// call-backs on a thread of its own (in order, like an event loop), and answers dialogs with
// answers the test queues beforehand (cancelled when none is queued).
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <expected>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "shell/shell.hpp"

namespace velocarta::shell {

struct RecordedEvent {
    std::string event;
    std::string payload_json;
    friend bool operator==(const RecordedEvent&, const RecordedEvent&) = default;
};

// A dialog the program asked for, as it asked.
using RecordedDialog = std::variant<OpenDialog, std::monostate /* folder */, SaveDialog>;

class RecordingShell : public Shell {
  public:
    RecordingShell();
    ~RecordingShell() override;  // ends the main-thread loop, dropping what is queued
    RecordingShell(const RecordingShell&) = delete;
    RecordingShell& operator=(const RecordingShell&) = delete;

    bool run_on_main(std::function<void()> call_back) override;
    bool emit(std::string_view event, std::string payload_json) override;
    void show_main_window() override;
    std::expected<void, std::string> destroy_main_window() override;
    void show_open_dialog(OpenDialog dialog, DialogCallback answer) override;
    void show_folder_dialog(DialogCallback answer) override;
    void show_save_dialog(SaveDialog dialog, DialogCallback answer) override;
    std::expected<void, std::string> reveal_in_file_manager(
        const std::filesystem::path& canonical) override;
    std::optional<std::filesystem::path> resource_folder() const override;
    std::optional<std::filesystem::path> executable_folder() const override;

    // Set-up by the test.
    void queue_dialog_answer(DialogAnswer answer);
    void refuse_main_thread();  // from now on run_on_main answers false, as after shutdown
    void set_destroy_failure(std::optional<std::string> text);
    void set_reveal_failure(std::optional<std::string> text);
    void set_resource_folder(std::optional<std::filesystem::path> folder);

    // What happened, in order.
    std::vector<RecordedEvent> events() const;
    // The events named `event`, waiting up to `deadline` for at least `count` of them.
    std::vector<RecordedEvent> wait_for_events(
        std::string_view event, std::size_t count,
        std::chrono::milliseconds deadline = std::chrono::seconds(30)) const;
    std::vector<RecordedDialog> dialogs() const;
    std::vector<std::filesystem::path> reveals() const;
    std::size_t show_window_requests() const;
    std::size_t destroy_window_requests() const;
    bool on_main_thread() const;

  private:
    DialogAnswer next_answer();
    void loop();

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    bool refuse_main_ = false;
    std::vector<RecordedEvent> events_;
    std::deque<DialogAnswer> answers_;
    std::vector<RecordedDialog> dialogs_;
    std::vector<std::filesystem::path> reveals_;
    std::size_t show_requests_ = 0;
    std::size_t destroy_requests_ = 0;
    std::optional<std::string> destroy_failure_;
    std::optional<std::string> reveal_failure_;
    std::optional<std::filesystem::path> resource_folder_;
    std::thread main_;  // last: started once everything above exists
};

}  // namespace velocarta::shell
