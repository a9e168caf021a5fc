#pragma once
// The window "main" and its web view. The view shows only the app's own origin: navigation
// elsewhere (a dropped file://, any http or https address), new windows and permission requests
// are refused, and the context menu shows only inside editable fields. Files dragged onto the
// view are taken from WebKit and reported as drag events; close requests go through the close
// guard, so the page can ask the user first.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "avvio/shell_hooks.hpp"
#include "gtk/close_guard.hpp"
#include "gtk/drag_state.hpp"
#include "gtk/shell_context.hpp"

namespace velocarta::gtk {

enum class Automation : std::uint8_t { off, on };

// The shell's own event for a close request, with {"id": n, "esportazione": whether an export is
// writing a file now}; the page acknowledges it.
inline constexpr std::string_view CLOSE_REQUEST_EVENT = "shell:chiusura-richiesta";
// Ends the page's address when it is loaded anew because its web process died.
inline constexpr std::string_view AFTER_CRASH_FRAGMENT = "#ripresa";

class MainWindow {
  public:
    struct Events {
        std::function<void(avvio::DragEvent)> drag;
        // The window is gone (destroyed by GTK); the owner then deletes this object.
        std::function<void()> destroyed;
        // The page's web process ended; called before the page is loaded anew.
        std::function<void()> page_lost;
        // Whether an export is writing a file now: the page asks before the window closes.
        std::function<bool()> exporting;
    };

    MainWindow(GtkApplication* application, WebKitWebContext* web_context,
               const ShellContext& context, Automation automation, Events events);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    GtkWindow* window() const { return window_; }
    WebKitWebView* view() const { return view_; }
    // Whether the view shows the app's own page now.
    bool shows_app_page() const;

    void load_page();
    void present();
    // Destroys the window at once, without a close request.
    void destroy();

    // Calls the page's event dispatcher with the event's name and its JSON payload as data.
    void deliver_event(std::string_view event, const std::string& payload_json);

    // The page's requests about close handling.
    void close_registered();
    void close_acknowledged(std::uint64_t id);

  private:
    static gboolean on_window_delete_event(GtkWidget*, GdkEvent*, gpointer self);
    static void on_window_destroy(GtkWidget*, gpointer self);
    static gboolean on_view_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                          WebKitPolicyDecisionType type, gpointer self);
    static GtkWidget* on_view_create(WebKitWebView*, WebKitNavigationAction*, gpointer self);
    static gboolean on_view_permission_request(WebKitWebView*, WebKitPermissionRequest* request,
                                               gpointer self);
    static gboolean on_view_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                         WebKitHitTestResult* hit, gpointer self);
    static void on_view_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static void on_view_web_process_terminated(WebKitWebView*,
                                               WebKitWebProcessTerminationReason reason,
                                               gpointer self);
    static void on_view_close(WebKitWebView*, gpointer self);
    static gboolean on_view_drag_motion(GtkWidget*, GdkDragContext* drag, gint x, gint y,
                                        guint time, gpointer self);
    static void on_view_drag_leave(GtkWidget*, GdkDragContext* drag, guint time, gpointer self);
    static gboolean on_view_drag_drop(GtkWidget*, GdkDragContext* drag, gint x, gint y, guint time,
                                      gpointer self);
    static void on_view_drag_data_received(GtkWidget*, GdkDragContext* drag, gint x, gint y,
                                           GtkSelectionData* data, guint info, guint time,
                                           gpointer self);
    static gboolean on_close_watchdog(gpointer self);
    static gboolean on_drag_leave_settled(gpointer self);

    void connect_signals(Automation automation);
    void stop_watchdog();
    void page_gone();

    const ShellContext& context_;
    Events events_;
    GtkWindow* window_ = nullptr;    // a reference of ours, so it outlives its destruction here
    WebKitWebView* view_ = nullptr;  // likewise
    bool destroyed_ = false;
    CloseGuard close_guard_;
    guint watchdog_source_ = 0;
    std::uint64_t watchdog_id_ = 0;
    DragState drag_;
    guint leave_source_ = 0;
    int reloads_after_crash_ = 0;
};

}  // namespace velocarta::gtk
