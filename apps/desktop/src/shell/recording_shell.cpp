/*
 * Stands in for the real shell in tests: it records what it is asked to do and replies with
 * results set beforehand. A thread of its own plays the main thread, taking call-backs from a
 * queue in order. One mutex guards the queue, the records and the prepared results, and one
 * condition variable signals new work, new events and shutdown. Call-backs and dialog answers run
 * with the mutex released, so they can call the shell again.
 */
#include "shell/recording_shell.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

namespace velocarta::shell {

// The thread may enter loop() at once, so the members loop() uses must be constructed before
// main_.
RecordingShell::RecordingShell() : main_([this] { loop(); }) {}

RecordingShell::~RecordingShell() {
    std::deque<std::function<void()>> rimasti;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        rimasti.swap(queue_);
    }
    changed_.notify_all();
    // Waits for a call-back already running to finish, so the shell must not be destroyed from its
    // own main thread.
    main_.join();
    // Dropped outside the lock: destroying a call-back may answer a waiting dialog.
    rimasti.clear();
}

void RecordingShell::loop() {
    for (;;) {
        // Declared inside the loop so that the call-back and its captures are destroyed after each
        // round, with the mutex released.
        std::function<void()> call_back;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Checked before the queue is read: once stopping, work still queued is not run.
            if (stopping_) return;
            call_back = std::move(queue_.front());
            queue_.pop_front();
        }
        call_back();
    }
}

bool RecordingShell::on_main_thread() const {
    return std::this_thread::get_id() == main_.get_id();
}

bool RecordingShell::run_on_main(std::function<void()> call_back) {
    {
        const std::lock_guard lock(mutex_);
        // On refusal the call-back is destroyed without being run, and the caller learns of it
        // from the false.
        if (stopping_ || refuse_main_) return false;
        queue_.push_back(std::move(call_back));
    }
    // The main loop and wait_for_events wait on the same condition variable, so waking just one
    // thread could miss the loop.
    changed_.notify_all();
    return true;
}

bool RecordingShell::emit(std::string_view event, std::string payload_json) {
    {
        const std::lock_guard lock(mutex_);
        events_.push_back(RecordedEvent{std::string(event), std::move(payload_json)});
    }
    changed_.notify_all();
    return true;
}

void RecordingShell::show_main_window() {
    const std::lock_guard lock(mutex_);
    ++show_requests_;
}

std::expected<void, std::string> RecordingShell::destroy_main_window() {
    const std::lock_guard lock(mutex_);
    // Counted before the failure check, so refused attempts show in the count too.
    ++destroy_requests_;
    if (destroy_failure_) return std::unexpected(*destroy_failure_);
    return {};
}

// Takes the oldest prepared answer; with none left it returns an empty one, which reads as
// cancelled. It locks mutex_ itself, so the dialog methods call it after their own locked block
// has ended.
DialogAnswer RecordingShell::next_answer() {
    const std::lock_guard lock(mutex_);
    // Swapped out rather than move-constructed: g++ 12 at -O2 and above reports the moved
    // optional vector as maybe uninitialized (a false alarm), which stops the release build.
    DialogAnswer risposta;
    if (!answers_.empty()) {
        risposta.swap(answers_.front());
        answers_.pop_front();
    }
    return risposta;
}

void RecordingShell::show_open_dialog(OpenDialog dialog, DialogCallback answer) {
    {
        const std::lock_guard lock(mutex_);
        dialogs_.emplace_back(std::move(dialog));
    }
    // The answer arrives on the calling thread before this method returns, unlike a real dialog
    // that stays open.
    answer(next_answer());
}

void RecordingShell::show_folder_dialog(DialogCallback answer) {
    {
        const std::lock_guard lock(mutex_);
        // A folder dialog has no options to record, so an empty alternative marks its place in the
        // order.
        dialogs_.emplace_back(std::monostate{});
    }
    answer(next_answer());
}

void RecordingShell::show_save_dialog(SaveDialog dialog, DialogCallback answer) {
    {
        const std::lock_guard lock(mutex_);
        dialogs_.emplace_back(std::move(dialog));
    }
    answer(next_answer());
}

std::expected<void, std::string> RecordingShell::reveal_in_file_manager(
    const std::filesystem::path& canonical) {
    const std::lock_guard lock(mutex_);
    reveals_.push_back(canonical);
    if (reveal_failure_) return std::unexpected(*reveal_failure_);
    return {};
}

std::optional<std::filesystem::path> RecordingShell::resource_folder() const {
    const std::lock_guard lock(mutex_);
    return resource_folder_;
}

std::optional<std::filesystem::path> RecordingShell::executable_folder() const {
    return std::nullopt;
}

void RecordingShell::queue_dialog_answer(DialogAnswer answer) {
    const std::lock_guard lock(mutex_);
    answers_.push_back(std::move(answer));
}

void RecordingShell::refuse_main_thread() {
    const std::lock_guard lock(mutex_);
    // Affects later calls only: call-backs already queued still run.
    refuse_main_ = true;
}

void RecordingShell::set_destroy_failure(std::optional<std::string> text) {
    const std::lock_guard lock(mutex_);
    destroy_failure_ = std::move(text);
}

void RecordingShell::set_reveal_failure(std::optional<std::string> text) {
    const std::lock_guard lock(mutex_);
    reveal_failure_ = std::move(text);
}

void RecordingShell::set_resource_folder(std::optional<std::filesystem::path> folder) {
    const std::lock_guard lock(mutex_);
    resource_folder_ = std::move(folder);
}

std::vector<RecordedEvent> RecordingShell::events() const {
    const std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so the caller can read it while other threads go on
    // emitting.
    return events_;
}

std::vector<RecordedEvent> RecordingShell::wait_for_events(
    std::string_view event, std::size_t count, std::chrono::milliseconds deadline) const {
    std::unique_lock lock(mutex_);
    std::vector<RecordedEvent> trovati;
    const auto raccogli = [&] {
        // The wait may run this check several times, and without clearing, earlier matches would
        // be added again.
        trovati.clear();
        std::ranges::copy_if(events_, std::back_inserter(trovati),
                             [&](const RecordedEvent& e) { return e.event == event; });
        return trovati.size() >= count;
    };
    changed_.wait_for(lock, deadline, raccogli);
    // Collects once more under the lock, whether the wait succeeded or timed out. With a count of
    // 2 and one match at the deadline, that one is returned; matches beyond the count are returned
    // as well.
    raccogli();
    return trovati;
}

std::vector<RecordedDialog> RecordingShell::dialogs() const {
    const std::lock_guard lock(mutex_);
    return dialogs_;
}

std::vector<std::filesystem::path> RecordingShell::reveals() const {
    const std::lock_guard lock(mutex_);
    return reveals_;
}

std::size_t RecordingShell::show_window_requests() const {
    const std::lock_guard lock(mutex_);
    return show_requests_;
}

std::size_t RecordingShell::destroy_window_requests() const {
    const std::lock_guard lock(mutex_);
    return destroy_requests_;
}

}  // namespace velocarta::shell
