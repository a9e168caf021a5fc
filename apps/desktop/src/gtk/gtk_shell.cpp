#include "gtk/gtk_shell.hpp"

#include <future>
#include <utility>

#include "gtk/file_manager.hpp"
#include "gtk/main_window.hpp"
#include "piattaforma/percorsi.hpp"

namespace velocarta::gtk {

GtkShell::GtkShell() : executable_folder_(piattaforma::cartella_eseguibile()) {}

GtkShell::~GtkShell() = default;

void GtkShell::attach_window(MainWindow* window) {
    window_ = window;
    has_window_ = window != nullptr;
}

void GtkShell::detach_window() {
    attach_window(nullptr);
}

void GtkShell::shut_down() {
    has_window_ = false;
    queue_.close();
    dialogs_.cancel_all();
}

void GtkShell::cancel_dialogs() {
    dialogs_.cancel_all();
}

bool GtkShell::run_on_main(std::function<void()> call_back) {
    return queue_.post(std::move(call_back));
}

bool GtkShell::emit(std::string_view event, std::string payload_json) {
    if (!has_window_) return false;
    // Through the queue, so events reach the page in the order they were emitted.
    return queue_.post([this, event = std::string(event), payload = std::move(payload_json)] {
        if (window_ != nullptr) window_->deliver_event(event, payload);
    });
}

void GtkShell::show_main_window() {
    queue_.post([this] {
        if (window_ != nullptr) window_->present();
    });
}

std::expected<void, std::string> GtkShell::destroy_main_window() {
    if (!has_window_) return std::unexpected(std::string("there is no main window"));
    const bool posted = queue_.post([this] {
        if (window_ != nullptr) window_->destroy();
    });
    if (!posted) return std::unexpected(std::string("the event loop no longer runs"));
    return {};
}

GtkWindow* GtkShell::parent_window() const {
    return window_ != nullptr ? window_->window() : nullptr;
}

void GtkShell::show_open_dialog(shell::OpenDialog dialog, shell::DialogCallback answer) {
    dialogs_.show_open(parent_window(), std::move(dialog), std::move(answer));
}

void GtkShell::show_folder_dialog(shell::DialogCallback answer) {
    dialogs_.show_folder(parent_window(), std::move(answer));
}

void GtkShell::show_save_dialog(shell::SaveDialog dialog, shell::DialogCallback answer) {
    dialogs_.show_save(parent_window(), std::move(dialog), std::move(answer));
}

std::expected<void, std::string> GtkShell::reveal_in_file_manager(
    const std::filesystem::path& canonical) {
    // The bus call blocks for its answer and may run on the calling worker; the folder is
    // opened on the main thread, which the worker waits for.
    const OpenFolder open_on_main =
        [this](const std::string& folder_uri) -> std::expected<void, std::string> {
        if (queue_.on_main_thread()) return open_folder_with_default_application(folder_uri);
        auto outcome = std::make_shared<std::promise<std::expected<void, std::string>>>();
        auto future = outcome->get_future();
        const bool posted = queue_.post([outcome, folder_uri] {
            outcome->set_value(open_folder_with_default_application(folder_uri));
        });
        // The call-back alone holds the promise now, so dropping it unrun breaks the promise.
        outcome.reset();
        if (!posted) return std::unexpected(std::string("the event loop no longer runs"));
        // A call-back dropped at shutdown breaks the promise instead of answering it.
        try {
            return future.get();
        } catch (const std::future_error&) {
            return std::unexpected(std::string("the event loop no longer runs"));
        }
    };
    return gtk::reveal_in_file_manager(canonical, open_on_main);
}

std::optional<std::filesystem::path> GtkShell::resource_folder() const {
    if (!executable_folder_) return std::nullopt;
    return piattaforma::cartella_risorse(*executable_folder_);
}

std::optional<std::filesystem::path> GtkShell::executable_folder() const {
    return executable_folder_;
}

}  // namespace velocarta::gtk
