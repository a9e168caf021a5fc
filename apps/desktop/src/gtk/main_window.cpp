/*
 * Holds a GTK window with a WebKit view inside and turns their signals into decisions about
 * closing, navigation, crashes and file drops. The static handlers get the MainWindow as their
 * data, ask close_guard_ or drag_ what a signal means, and report outward through the call-backs
 * in events_. A close request goes to the page as an event with an id, and a timer closes the
 * window if the page stays silent. Once GTK has destroyed the window, destroyed_ turns later calls
 * into no-ops, while the object itself lives until its owner deletes it. The owner constructs it
 * first, then calls load_page.
 */
#include "gtk/main_window.hpp"

#include <cstdio>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include "gtk/gobject_ptr.hpp"
#include "gtk/uri_list.hpp"

namespace velocarta::gtk {
namespace {

// A page that crashes its web process again at once is not loaded forever.
constexpr int MAX_RELOADS_AFTER_CRASH = 3;

GdkAtom uri_list_atom() {
    return gdk_atom_intern_static_string("text/uri-list");
}

// Only drags that carry files are the program's; text dragged inside the page stays WebKit's.
bool carries_files(GdkDragContext* drag) {
    for (GList* target = gdk_drag_context_list_targets(drag); target != nullptr;
         target = target->next) {
        // GDK packs each atom into the list's data pointer, and interned atoms are equal exactly
        // when their names are, so no string comparison is needed.
        if (GDK_POINTER_TO_ATOM(target->data) == uri_list_atom()) return true;
    }
    return false;
}

void set_icon(GtkWindow* window, std::span<const std::uint8_t> png) {
    // The stream does not copy the PNG bytes and gets no function to free them, so they must stay
    // valid until the decoding below, which is synchronous, has finished.
    const GObjectPtr<GInputStream> stream = adopt(
        g_memory_input_stream_new_from_data(png.data(), static_cast<gssize>(png.size()), nullptr));
    ErrorSlot error;
    const GObjectPtr<GdkPixbuf> icon =
        adopt(gdk_pixbuf_new_from_stream(stream.get(), nullptr, error.out()));
    // Bytes that cannot be decoded give a null icon: the window simply goes without it, and
    // ErrorSlot frees the error. On success the window takes its own reference, so the local one
    // may go.
    if (icon) gtk_window_set_icon(window, icon.get());
}

const char* termination_reason(WebKitWebProcessTerminationReason reason) {
    switch (reason) {
        case WEBKIT_WEB_PROCESS_CRASHED:
            return "si e' arrestato";
        case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
            return "ha superato il limite di memoria";
        case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
            return "e' stato fermato dal programma";
    }
    // Reached for a reason this switch does not list, such as one added by a newer WebKitGTK. The
    // text has to complete the sentence printed by on_view_web_process_terminated.
    return "e' terminato";
}

// Completes the asynchronous script call of deliver_event. The finish function hands over a
// reference to the script's value, which has to be released here; a script error is dropped, so a
// failed delivery leaves no trace.
void ignore_result(GObject* view, GAsyncResult* result, gpointer) {
    ErrorSlot error;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view),
                                                                            result, error.out());
    if (value != nullptr) g_object_unref(value);
}

}  // namespace

MainWindow::MainWindow(GtkApplication* application, WebKitWebContext* web_context,
                       const ShellContext& context, Automation automation, Events events)
    : context_(context), events_(std::move(events)) {
    // Belonging to the application keeps its main loop running; when the last such window goes,
    // the loop ends.
    window_ = GTK_WINDOW(gtk_application_window_new(application));
    // GTK drops its own reference when the window is destroyed. This one keeps window_ a valid
    // pointer until the destructor, which still disconnects handlers from it.
    g_object_ref(window_);
    gtk_window_set_title(window_, std::string(context.window.title).c_str());
    gtk_window_set_default_size(window_, context.window.width, context.window.height);
    set_icon(window_, context.window_icon_png);

    // A view driven by WebDriver must say so when it is made.
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context,
                                         "is-controlled-by-automation",
                                         automation == Automation::on, nullptr));
    // A new widget starts with a floating reference. Sinking it makes this reference ours, and the
    // container below adds its own, so view_ outlives the destruction of the window.
    g_object_ref_sink(view_);
    // A window cannot be made smaller than its child asks for, so the view's size request acts as
    // the window's minimum size.
    gtk_widget_set_size_request(GTK_WIDGET(view_), context.window.min_width,
                                context.window.min_height);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    connect_signals(automation);
    gtk_widget_show_all(GTK_WIDGET(window_));
}

MainWindow::~MainWindow() {
    // Both timer sources carry a bare pointer to this object, so they must be removed before it
    // goes.
    stop_watchdog();
    if (leave_source_ != 0) g_source_remove(leave_source_);
    // Disconnecting comes before the destruction below: otherwise "destroy" would call
    // on_window_destroy and report the end to an owner that is already deleting this object.
    g_signal_handlers_disconnect_by_data(view_, this);
    g_signal_handlers_disconnect_by_data(window_, this);
    if (!destroyed_) gtk_widget_destroy(GTK_WIDGET(window_));
    g_object_unref(view_);
    g_object_unref(window_);
}

// Handlers connected here run before WebKit's own default handlers for the drag signals, which is
// what lets them keep a file drag away from the view.
void MainWindow::connect_signals(Automation automation) {
    g_signal_connect(window_, "delete-event", G_CALLBACK(&on_window_delete_event), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(&on_window_destroy), this);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(&on_view_decide_policy), this);
    g_signal_connect(view_, "create", G_CALLBACK(&on_view_create), this);
    g_signal_connect(view_, "permission-request", G_CALLBACK(&on_view_permission_request), this);
    g_signal_connect(view_, "context-menu", G_CALLBACK(&on_view_context_menu), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(&on_view_load_changed), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&on_view_web_process_terminated),
                     this);
    g_signal_connect(view_, "drag-motion", G_CALLBACK(&on_view_drag_motion), this);
    g_signal_connect(view_, "drag-leave", G_CALLBACK(&on_view_drag_leave), this);
    g_signal_connect(view_, "drag-drop", G_CALLBACK(&on_view_drag_drop), this);
    g_signal_connect(view_, "drag-data-received", G_CALLBACK(&on_view_drag_data_received), this);
    // WebDriver closes its browsing context through the view; the page itself cannot close the
    // window this way outside automation.
    if (automation == Automation::on) {
        g_signal_connect(view_, "close", G_CALLBACK(&on_view_close), this);
    }
}

// The address is null until something has been loaded. The launcher relies on this answer to
// decide whether a call from the view may reach the backend.
bool MainWindow::shows_app_page() const {
    const char* uri = webkit_web_view_get_uri(view_);
    return uri != nullptr && is_app_uri(uri);
}

void MainWindow::load_page() {
    webkit_web_view_load_uri(view_, page_uri(context_).c_str());
}

void MainWindow::present() {
    if (destroyed_) return;
    gtk_window_deiconify(window_);
    gtk_window_present(window_);
}

// GTK emits "destroy" before gtk_widget_destroy returns, so on_window_destroy has already run by
// then. The launcher only parks this object at that point and deletes it from an idle call, so
// callers may still touch members afterwards.
void MainWindow::destroy() {
    if (!destroyed_) gtk_widget_destroy(GTK_WIDGET(window_));
}

void MainWindow::deliver_event(std::string_view event, const std::string& payload_json) {
    if (destroyed_) return;
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
    // The dictionary's keys become the parameter names of the script below, so "nome" and "dati"
    // must match the names used there. The optional chaining makes the call do nothing on a page
    // that has not defined the receiver.
    g_variant_builder_add(&arguments, "{sv}", "nome",
                          g_variant_new_string(std::string(event).c_str()));
    g_variant_builder_add(&arguments, "{sv}", "dati", g_variant_new_string(payload_json.c_str()));
    // The payload is an argument of the call: it never becomes script text.
    webkit_web_view_call_async_javascript_function(view_, "window.__velocarta?.evento(nome, dati);",
                                                   -1, g_variant_builder_end(&arguments), nullptr,
                                                   nullptr, nullptr, &ignore_result, nullptr);
}

// A page that registers has evidently come up, so the crash count starts again: the reload limit
// applies to crashes in a row without a registration between them.
void MainWindow::close_registered() {
    close_guard_.page_registered();
    reloads_after_crash_ = 0;
}

// An id the guard does not accept leaves the timer running, so such an answer cannot keep the
// window open past the deadline.
void MainWindow::close_acknowledged(std::uint64_t id) {
    if (close_guard_.acknowledged(id)) stop_watchdog();
}

void MainWindow::stop_watchdog() {
    // Zero means no timer. GLib complains about removing an id that no longer exists, so the field
    // is cleared whenever its source ends.
    if (watchdog_source_ != 0) g_source_remove(watchdog_source_);
    watchdog_source_ = 0;
}

void MainWindow::page_gone() {
    stop_watchdog();
    if (close_guard_.page_gone()) destroy();
}

// TRUE keeps the window open while the page decides; FALSE lets GTK destroy it. A request held
// without start_watchdog is swallowed: no second event is sent and the running timer keeps its
// deadline.
gboolean MainWindow::on_window_delete_event(GtkWidget*, GdkEvent*, gpointer self) {
    auto* window = static_cast<MainWindow*>(self);
    const auto hold = window->close_guard_.close_requested();
    if (!hold) return FALSE;  // nobody takes the request over: GTK closes the window
    if (hold->start_watchdog) {
        window->stop_watchdog();
        // The timer call-back receives only the object, so the id it has to judge is stored beside
        // it.
        window->watchdog_id_ = hold->id;
        window->watchdog_source_ = g_timeout_add(static_cast<guint>(CLOSE_WATCHDOG.count()),
                                                 &MainWindow::on_close_watchdog, self);
        const bool exporting = window->events_.exporting && window->events_.exporting();
        // Doubled braces are literal ones in fmt: id 7 during an export gives
        // {"id":7,"esportazione":true}.
        window->deliver_event(CLOSE_REQUEST_EVENT,
                              fmt::format("{{\"id\":{},\"esportazione\":{}}}", hold->id,
                                          exporting ? "true" : "false"));
    }
    return TRUE;
}

gboolean MainWindow::on_close_watchdog(gpointer self) {
    auto* window = static_cast<MainWindow*>(self);
    // The source ends with this call. Its id is cleared before destroy(), whose handler calls
    // stop_watchdog and would otherwise try to remove it.
    window->watchdog_source_ = 0;
    if (window->close_guard_.watchdog_expired(window->watchdog_id_)) {
        std::fputs("Velocarta: la pagina non ha risposto alla chiusura; la finestra si chiude.\n",
                   stderr);
        window->destroy();
    }
    return G_SOURCE_REMOVE;
}

void MainWindow::on_window_destroy(GtkWidget*, gpointer self) {
    auto* window = static_cast<MainWindow*>(self);
    // Set before the owner is told, so that anything the call-back does with this window already
    // finds it closed.
    window->destroyed_ = true;
    window->stop_watchdog();
    if (window->events_.destroyed) window->events_.destroyed();
}

// TRUE means the decision was made here; FALSE leaves it to WebKit's default. Navigation is
// limited to the program's own addresses, and a null address counts as foreign.
gboolean MainWindow::on_view_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                           WebKitPolicyDecisionType type, gpointer) {
    switch (type) {
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
            WebKitNavigationAction* action =
                webkit_navigation_policy_decision_get_navigation_action(
                    WEBKIT_NAVIGATION_POLICY_DECISION(decision));
            const char* uri =
                webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
            if (uri != nullptr && is_app_uri(uri)) {
                webkit_policy_decision_use(decision);
            } else {
                webkit_policy_decision_ignore(decision);
            }
            return TRUE;
        }
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
            webkit_policy_decision_ignore(decision);
            return TRUE;
        case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
            // What the view cannot show would become a download: the page downloads nothing.
            if (!webkit_response_policy_decision_is_mime_type_supported(
                    WEBKIT_RESPONSE_POLICY_DECISION(decision))) {
                webkit_policy_decision_ignore(decision);
                return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}

GtkWidget* MainWindow::on_view_create(WebKitWebView*, WebKitNavigationAction*, gpointer) {
    return nullptr;  // no new windows
}

gboolean MainWindow::on_view_permission_request(WebKitWebView*, WebKitPermissionRequest* request,
                                                gpointer) {
    webkit_permission_request_deny(request);
    return TRUE;
}

gboolean MainWindow::on_view_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                          WebKitHitTestResult* hit, gpointer) {
    // True suppresses the menu: it is shown only where text can be edited.
    return webkit_hit_test_result_context_is_editable(hit) ? FALSE : TRUE;
}

void MainWindow::on_view_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    // A new page has to register again before it takes over close requests.
    if (event == WEBKIT_LOAD_STARTED) static_cast<MainWindow*>(self)->page_gone();
}

void MainWindow::on_view_web_process_terminated(WebKitWebView*,
                                                WebKitWebProcessTerminationReason reason,
                                                gpointer self) {
    auto* window = static_cast<MainWindow*>(self);
    std::fprintf(stderr, "Velocarta: il processo della pagina %s.\n", termination_reason(reason));
    // This may destroy the window, when the guard says a close was waiting on the page; hence the
    // destroyed_ test before reloading.
    window->page_gone();
    if (window->events_.page_lost) window->events_.page_lost();
    if (window->destroyed_ || reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
    // A blank window helps nobody: the page is loaded anew, a few times at most, and told so
    // by its address, so that it comes back to what the backend still holds and says why.
    if (window->reloads_after_crash_ < MAX_RELOADS_AFTER_CRASH) {
        // Counts 0, 1 and 2 each allow a reload; a fourth crash without a registration in between
        // finds 3 and leaves the view as it is.
        ++window->reloads_after_crash_;
        webkit_web_view_load_uri(
            window->view_,
            (page_uri(window->context_) + std::string(AFTER_CRASH_FRAGMENT)).c_str());
    }
}

void MainWindow::on_view_close(WebKitWebView*, gpointer self) {
    static_cast<MainWindow*>(self)->destroy();
}

gboolean MainWindow::on_view_drag_motion(GtkWidget*, GdkDragContext* drag, gint, gint, guint time,
                                         gpointer self) {
    // FALSE passes the drag on to WebKit's handler. TRUE, below, claims it, and the copy status
    // tells the source that a drop would be accepted.
    if (!carries_files(drag)) return FALSE;
    auto* window = static_cast<MainWindow*>(self);
    if (auto event = window->drag_.motion()) window->events_.drag(std::move(*event));
    gdk_drag_status(drag, GDK_ACTION_COPY, time);
    return TRUE;
}

void MainWindow::on_view_drag_leave(GtkWidget* widget, GdkDragContext* drag, guint, gpointer self) {
    if (!carries_files(drag)) return;
    g_signal_stop_emission_by_name(widget, "drag-leave");
    auto* window = static_cast<MainWindow*>(self);
    // GTK also sends "drag-leave" just before "drag-drop", so a leave cannot be reported at once.
    // The idle call waits until a drop had its chance to arrive, and the test for zero keeps a
    // second leave from queuing another.
    if (window->drag_.leave() && window->leave_source_ == 0) {
        window->leave_source_ = g_idle_add(&MainWindow::on_drag_leave_settled, self);
    }
}

gboolean MainWindow::on_drag_leave_settled(gpointer self) {
    auto* window = static_cast<MainWindow*>(self);
    window->leave_source_ = 0;
    if (auto event = window->drag_.leave_settled()) window->events_.drag(std::move(*event));
    return G_SOURCE_REMOVE;
}

gboolean MainWindow::on_view_drag_drop(GtkWidget* widget, GdkDragContext* drag, gint, gint,
                                       guint time, gpointer self) {
    if (!carries_files(drag)) return FALSE;
    auto* window = static_cast<MainWindow*>(self);
    if (window->drag_.drop()) {
        // The data arrives later, in on_view_drag_data_received, which also finishes the drag. A
        // refused drop gets no data, so it has to be finished here, as failed.
        gtk_drag_get_data(widget, drag, uri_list_atom(), time);
    } else {
        gtk_drag_finish(drag, FALSE, FALSE, time);
    }
    return TRUE;
}

void MainWindow::on_view_drag_data_received(GtkWidget* widget, GdkDragContext* drag, gint, gint,
                                            GtkSelectionData* data, guint, guint time,
                                            gpointer self) {
    if (gtk_selection_data_get_target(data) != uri_list_atom()) return;
    auto* window = static_cast<MainWindow*>(self);
    std::vector<std::filesystem::path> paths;
    const gint length = gtk_selection_data_get_length(data);
    // The length is negative when the source could not supply the data; the drop is then passed on
    // with no paths, so that drag_ still learns of it.
    if (length > 0) {
        const auto* bytes = reinterpret_cast<const char*>(gtk_selection_data_get_data(data));
        paths = paths_from_uri_list(std::string_view(bytes, static_cast<std::size_t>(length)));
    }
    auto event = window->drag_.dropped(std::move(paths));
    if (!event) return;  // not a drop of ours
    // This signal has no return value to claim it with, so the emission is stopped by name;
    // otherwise WebKit would handle the same drop too.
    g_signal_stop_emission_by_name(widget, "drag-data-received");
    // Success is reported without asking for deletion, so the source keeps its files. The drag is
    // finished before the call-back, which then cannot hold up the source.
    gtk_drag_finish(drag, TRUE, FALSE, time);
    window->events_.drag(std::move(*event));
}

}  // namespace velocarta::gtk
