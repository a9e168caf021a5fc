#pragma once
// The app's own scheme, "velocarta://app/": it serves the page's embedded files and carries the
// page's bridge requests (gtk/bridge.hpp says which path is which). Every request is finished
// exactly once: at once for a file, and for a bridge request when its answer comes back to the
// main thread; what is still open at shutdown is finished as cancelled.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <webkit2/webkit2.h>

#include "gtk/bridge.hpp"
#include "gtk/gobject_ptr.hpp"
#include "gtk/shell_context.hpp"
#include "runtime/request.hpp"
#include "shell/shell.hpp"

namespace velocarta::gtk {

class AppScheme : public std::enable_shared_from_this<AppScheme> {
  public:
    struct Bridge {
        // Whether a request comes from the main view while it shows the app's page.
        std::function<bool(WebKitWebView*)> caller_allowed;
        // Hands a command request over; false when its name is no command.
        std::function<bool(runtime::Request&)> invoke;
        std::function<void()> close_registered;
        std::function<void(std::uint64_t)> close_acknowledged;
    };

    // `context` outlives the scheme; `app` is lent to each command request.
    AppScheme(const ShellContext& context, runtime::AppHandle app, Bridge bridge);
    ~AppScheme();
    AppScheme(const AppScheme&) = delete;
    AppScheme& operator=(const AppScheme&) = delete;

    // Registers the scheme (as a secure one) with the web context, before any view loads.
    static void register_scheme(WebKitWebContext* web_context, std::shared_ptr<AppScheme> scheme);

    // Finishes every open request as cancelled; on the main thread at shutdown.
    void cancel_all();

  private:
    struct BodyRead;

    static void on_scheme_request(WebKitURISchemeRequest* request, gpointer scheme);
    static void on_body_read(GObject* stream, GAsyncResult* result, gpointer read);
    void handle(WebKitURISchemeRequest* request);
    void read_body(GObjectPtr<WebKitURISchemeRequest> request, Route route);
    void body_complete(std::unique_ptr<BodyRead> read);
    void run_command(GObjectPtr<WebKitURISchemeRequest> request, std::string command,
                     std::string_view content_type, std::vector<std::uint8_t> body);
    void finish(std::uint64_t id, HttpReply reply);

    const ShellContext& context_;
    const std::string policy_;
    runtime::AppHandle app_;
    Bridge bridge_;
    std::uint64_t next_id_ = 0;
    // The command requests waiting for their answer, by id.
    std::map<std::uint64_t, GObjectPtr<WebKitURISchemeRequest>> waiting_;
    // The bodies being read, cancelled at shutdown.
    std::map<BodyRead*, GObjectPtr<GCancellable>> reading_;
};

}  // namespace velocarta::gtk
