#include "gtk/gtk_launcher.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#include <csignal>

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "avvio/app_main.hpp"
#include "gtk/app_scheme.hpp"
#include "gtk/gobject_ptr.hpp"
#include "gtk/gtk_shell.hpp"
#include "gtk/main_window.hpp"
#include "piattaforma/percorsi.hpp"

namespace velocarta::gtk {
namespace {

// Everything the running application holds, made at "startup" and taken apart after the loop.
class Application {
  public:
    Application(const ShellContext& context, avvio::ShellHooks hooks, Automation automation)
        : context_(context), hooks_(std::move(hooks)), automation_(automation) {}
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    std::expected<int, std::string> run(std::vector<std::string>& arguments);

  private:
    static void on_application_startup(GApplication*, gpointer self);
    static void on_application_activate(GApplication*, gpointer self);
    static gint on_application_command_line(GApplication*, GApplicationCommandLine* command_line,
                                            gpointer self);
    static void on_application_open(GApplication*, GFile** files, gint count, const gchar*,
                                    gpointer self);
    static void on_web_context_automation_started(WebKitWebContext*,
                                                  WebKitAutomationSession* session, gpointer self);
    static WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer self);
    static void on_gdk_event(GdkEvent* event, gpointer self);
    static gboolean on_end_signal(gpointer application);

    void start();
    void ensure_window();
    void window_destroyed();
    void second_instance(GApplicationCommandLine* command_line);
    void shut_down();
    bool caller_allowed(WebKitWebView* view) const;

    const ShellContext& context_;
    avvio::ShellHooks hooks_;
    const Automation automation_;
    GObjectPtr<GtkApplication> application_;
    std::shared_ptr<GtkShell> shell_;
    runtime::AppHandle app_;
    GObjectPtr<WebKitWebContext> web_context_;
    std::shared_ptr<AppScheme> scheme_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<MainWindow> ended_window_;  // destroyed, deleted once its signal returned
    guint ended_source_ = 0;
    bool set_up_ = false;
    int exit_code_ = 0;
};

std::vector<std::string> command_line_arguments(GApplicationCommandLine* command_line) {
    gint count = 0;
    gchar** arguments = g_application_command_line_get_arguments(command_line, &count);
    std::vector<std::string> result(arguments, arguments + count);
    g_strfreev(arguments);
    return result;
}

std::expected<int, std::string> Application::run(std::vector<std::string>& arguments) {
    GApplicationFlags flags = static_cast<GApplicationFlags>(G_APPLICATION_HANDLES_COMMAND_LINE |
                                                             G_APPLICATION_HANDLES_OPEN);
    // WebDriver starts the program for each session; such a run must never reach (or become)
    // the user's own instance.
    if (automation_ == Automation::on) {
        flags = static_cast<GApplicationFlags>(flags | G_APPLICATION_NON_UNIQUE);
    }
    const std::string identifier(context_.identity.identifier);
    application_ = adopt(gtk_application_new(identifier.c_str(), flags));
    GApplication* application = G_APPLICATION(application_.get());
    g_signal_connect(application, "startup", G_CALLBACK(&on_application_startup), this);
    g_signal_connect(application, "activate", G_CALLBACK(&on_application_activate), this);
    g_signal_connect(application, "command-line", G_CALLBACK(&on_application_command_line), this);
    g_signal_connect(application, "open", G_CALLBACK(&on_application_open), this);

    ErrorSlot error;
    if (!g_application_register(application, nullptr, error.out())) {
        return std::unexpected("the application cannot be registered: " + error.message());
    }
    // Without a session bus GApplication quietly runs as an instance of its own.
    if (!g_application_get_is_remote(application) && automation_ == Automation::off &&
        g_application_get_dbus_connection(application) == nullptr) {
        std::fputs(
            "Velocarta: nessun bus di sessione D-Bus; questa e' un'istanza a se', che non riceve "
            "i file di altri avvii.\n",
            stderr);
    }

    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Ended by the desktop (log-out sends SIGTERM), by a terminal's hang-up or Ctrl+C: the loop
    // ends as when the window closes, so the exports under way end cleanly before the process.
    std::vector<guint> signal_sources;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        signal_sources.push_back(g_unix_signal_add(signal, &on_end_signal, application));
    }
    const int status =
        g_application_run(application, static_cast<int>(argv.size() - 1), argv.data());
    for (const guint source : signal_sources) g_source_remove(source);
    shut_down();
    return exit_code_ != 0 ? exit_code_ : status;
}

// The file dialogs add the folders and documents chosen in them to the desktop's list of recent
// files (recently-used.xbel); the paths of confidential court files stay out of it, and so does
// every other write of that list. A GtkRecentManager rewrites its file not only through its
// "changed" class handler (a change, a turned-off setting, its disposal) but also when the
// application shuts down: GtkApplication's shutdown (and gtk_main's end) calls the manager's
// writer directly on the default manager, marked dirty, which rewrites the list with this
// process's additions, drops entries older than the maximum age, sets mode 0600 and creates the
// file where none was. Opening a file dialog is enough to create that default manager. GTK's own
// setting does not help either: with recent files turned off the list is written back empty.
//
// A manager writes only when it has a file name, which it gets from its construction property
// "filename" (the desktop's list when none is given). Every manager of this process is made
// without one: it keeps what the dialogs add in its memory, and no path of GTK can write or
// create the file. The dialogs' "Recent" view shows only this run's choices.
void keep_recent_files_out() {
    // Held for the life of the process, so the class keeps the setter put here.
    auto* recent = G_OBJECT_CLASS(g_type_class_ref(GTK_TYPE_RECENT_MANAGER));
    static void (*const set_property)(GObject*, guint, const GValue*, GParamSpec*) =
        recent->set_property;
    recent->set_property = [](GObject* object, guint id, const GValue* value, GParamSpec* spec) {
        if (std::string_view(spec->name) == "filename") return;
        set_property(object, id, value, spec);
    };
    // The default manager made now, before any dialog, is made without a file.
    static_cast<void>(gtk_recent_manager_get_default());
}

gboolean Application::on_end_signal(gpointer application) {
    g_application_quit(G_APPLICATION(application));
    return G_SOURCE_CONTINUE;
}

void Application::on_application_startup(GApplication*, gpointer self) {
    static_cast<Application*>(self)->start();
}

void Application::start() {
    g_set_application_name(std::string(context_.identity.product_name).c_str());
    keep_recent_files_out();
    shell_ = std::make_shared<GtkShell>();
    gdk_event_handler_set(&on_gdk_event, this, nullptr);
    app_ = runtime::AppHandle{shell_, hooks_.states};

    scheme_ = std::make_shared<AppScheme>(
        context_, app_,
        AppScheme::Bridge{
            [this](WebKitWebView* view) { return caller_allowed(view); },
            [this](runtime::Request& request) { return hooks_.invoke_handler(request); },
            [this] {
                if (window_) window_->close_registered();
            },
            [this](std::uint64_t id) {
                if (window_) window_->close_acknowledged(id);
            }});

    // Local storage persists only for a data manager with folders of its own.
    GObjectPtr<WebKitWebsiteDataManager> data;
    if (const auto folders = piattaforma::cartelle_web()) {
        data = adopt(webkit_website_data_manager_new("base-data-directory", folders->dati.c_str(),
                                                     "base-cache-directory", folders->cache.c_str(),
                                                     nullptr));
    } else {
        data = adopt(webkit_website_data_manager_new_ephemeral());
    }
    web_context_ = adopt(webkit_web_context_new_with_website_data_manager(data.get()));
    // The page's files are in memory: the view needs no cache for them.
    webkit_web_context_set_cache_model(web_context_.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    AppScheme::register_scheme(web_context_.get(), scheme_);
    if (automation_ == Automation::on) {
        webkit_web_context_set_automation_allowed(web_context_.get(), TRUE);
        g_signal_connect(web_context_.get(), "automation-started",
                         G_CALLBACK(&on_web_context_automation_started), this);
    }
}

// While a modal dialog holds its grab, GTK drops a close request of the main window unseen: the
// window would neither close nor ask. The request wins over the dialog instead, which is
// answered "cancelled"; the request then goes its usual way, through the page.
void Application::on_gdk_event(GdkEvent* event, gpointer self) {
    auto* app = static_cast<Application*>(self);
    if (event->type == GDK_DELETE && app->window_ && app->shell_) {
        GtkWindow* main = app->window_->window();
        GtkWidget* grab = gtk_window_group_get_current_grab(gtk_window_get_group(main));
        if (event->any.window == gtk_widget_get_window(GTK_WIDGET(main)) && grab != nullptr &&
            gtk_widget_get_toplevel(grab) != GTK_WIDGET(main)) {
            app->shell_->cancel_dialogs();
        }
    }
    gtk_main_do_event(event);
}

bool Application::caller_allowed(WebKitWebView* view) const {
    return window_ && view == window_->view() && window_->shows_app_page();
}

void Application::on_application_activate(GApplication*, gpointer self) {
    static_cast<Application*>(self)->ensure_window();
}

void Application::ensure_window() {
    if (window_) {
        window_->present();
        return;
    }
    if (set_up_) return;  // the window was closed: the application is ending
    window_ = std::make_unique<MainWindow>(
        application_.get(), web_context_.get(), context_, automation_,
        MainWindow::Events{
            [this](avvio::DragEvent event) {
                if (hooks_.on_drag_drop) hooks_.on_drag_drop(app_, std::move(event));
            },
            [this] { window_destroyed(); },
            [this] {
                if (hooks_.on_run_event) {
                    hooks_.on_run_event(app_, avvio::RunEvent{avvio::RunEventKind::page_lost, {}});
                }
            },
            [this] { return hooks_.export_running && hooks_.export_running(app_); }});
    shell_->attach_window(window_.get());
    window_->load_page();
    set_up_ = true;
    if (!hooks_.setup) return;
    if (auto outcome = hooks_.setup(app_); !outcome) {
        std::fprintf(stderr, "Failed to setup app: %s\n", outcome.error().c_str());
        exit_code_ = avvio::PROCESS_FAILURE_CODE;
        window_->destroy();
    }
}

void Application::window_destroyed() {
    shell_->detach_window();
    // Called from inside the window's own signal: the object goes once that call has returned.
    ended_window_ = std::move(window_);
    ended_source_ = g_idle_add(
        [](gpointer self) -> gboolean {
            auto* app = static_cast<Application*>(self);
            app->ended_source_ = 0;
            app->ended_window_.reset();
            return G_SOURCE_REMOVE;
        },
        this);
}

gint Application::on_application_command_line(GApplication* application,
                                              GApplicationCommandLine* command_line,
                                              gpointer self) {
    auto* app = static_cast<Application*>(self);
    if (g_application_command_line_get_is_remote(command_line)) {
        app->second_instance(command_line);
        return 0;  // the second launch ends with this code
    }
    g_application_activate(application);
    return 0;
}

void Application::second_instance(GApplicationCommandLine* command_line) {
    if (!hooks_.on_second_instance) return;
    std::vector<std::string> arguments = command_line_arguments(command_line);
    const gchar* folder = g_application_command_line_get_cwd(command_line);
    std::filesystem::path working_folder = folder != nullptr ? folder : "";
    // The hook runs off the main thread, as a second launch's call-back does.
    std::thread([hook = hooks_.on_second_instance, app = app_, arguments = std::move(arguments),
                 working_folder = std::move(working_folder)]() mutable {
        hook(app, std::move(arguments), std::move(working_folder));
    }).detach();
}

void Application::on_application_open(GApplication* application, GFile** files, gint count,
                                      const gchar*, gpointer self) {
    auto* app = static_cast<Application*>(self);
    avvio::RunEvent event{avvio::RunEventKind::opened, {}};
    for (gint i = 0; i < count; ++i) {
        const GCharPtr uri{g_file_get_uri(files[i])};
        if (uri) event.urls.emplace_back(uri.get());
    }
    // Opening files starts the application as activating it does.
    g_application_activate(application);
    if (app->hooks_.on_run_event) app->hooks_.on_run_event(app->app_, std::move(event));
}

void Application::on_web_context_automation_started(WebKitWebContext*,
                                                    WebKitAutomationSession* session,
                                                    gpointer self) {
    auto* app = static_cast<Application*>(self);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info,
                                     std::string(app->context_.identity.product_name).c_str());
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(&on_automation_create_web_view), self);
}

WebKitWebView* Application::on_automation_create_web_view(WebKitAutomationSession*, gpointer self) {
    auto* app = static_cast<Application*>(self);
    app->ensure_window();
    return app->window_ ? app->window_->view() : nullptr;
}

void Application::shut_down() {
    // GTK's own handler again: the application is going.
    gdk_event_handler_set([](GdkEvent* event, gpointer) { gtk_main_do_event(event); }, nullptr,
                          nullptr);
    if (shell_ && hooks_.on_run_event) {
        hooks_.on_run_event(app_, avvio::RunEvent{avvio::RunEventKind::exit, {}});
    }
    if (shell_) shell_->shut_down();
    if (scheme_) scheme_->cancel_all();
    window_.reset();
    if (ended_source_ != 0) g_source_remove(ended_source_);
    ended_window_.reset();
}

// Mesa keeps the shaders it compiles (WebKit's page draws with GL, in software where there is no
// GPU) in "$XDG_CACHE_HOME/mesa_shader_cache", outside the program's own folders. They go beside
// the web view's other caches instead; a folder the user named for Mesa is kept. Set before any
// thread runs and before the web process starts, which inherits the environment. Answers the
// folder set, none when it is the user's or there is no home.
std::optional<std::filesystem::path> keep_driver_cache_in_own_folder() {
    constexpr const char* VARIABILE = "MESA_SHADER_CACHE_DIR";
    const char* named = std::getenv(VARIABILE);
    if (named != nullptr && *named != '\0') return std::nullopt;
    const auto folders = piattaforma::cartelle_web();
    if (!folders) return std::nullopt;
    auto folder = folders->cache / "gl";
    ::setenv(VARIABILE, folder.c_str(), 1);
    return folder;
}

}  // namespace

GtkLauncher::GtkLauncher(std::vector<std::string> arguments)
    : arguments_(std::move(arguments)), driver_cache_(keep_driver_cache_in_own_folder()) {}

std::expected<void, std::string> GtkLauncher::build_context() {
    auto context = gtk::build_context();
    if (!context) return std::unexpected(std::move(context.error()));
    context_ = std::move(*context);
    return {};
}

std::expected<int, std::string> GtkLauncher::run(avvio::ShellHooks hooks) {
    if (!context_) {
        if (auto built = build_context(); !built) return std::unexpected(built.error());
    }
    // Mesa makes only the last folder of its cache's path and, when the folders above it are not
    // there yet (WebKit makes its caches later), draws without a cache and says so: the whole
    // path is made first, private as the view's own folders. Only now, when a window is to run:
    // the self-check writes nothing.
    if (driver_cache_) (void)g_mkdir_with_parents(driver_cache_->c_str(), 0700);
    const bool automation = std::ranges::find(arguments_, AUTOMATION_SWITCH) != arguments_.end();
    Application application(*context_, std::move(hooks),
                            automation ? Automation::on : Automation::off);
    return application.run(arguments_);
}

}  // namespace velocarta::gtk
