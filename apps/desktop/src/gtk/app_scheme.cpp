/*
 * Answers the page's requests on the app's own URI scheme. Assets are sent at once; a bridge call
 * has its body read in chunks, and a command then goes to the bridge while its request waits in
 * waiting_ under a number. The ReplySender that travels with the command brings the answer back to
 * the main thread, where finish() looks that number up. reading_ and waiting_ hold what is still
 * open, with no lock, so they belong to the main thread; cancel_all() ends whatever they hold when
 * the scheme goes.
 */
#include "gtk/app_scheme.hpp"

#include <atomic>
#include <utility>

#include <libsoup/soup.h>

#include "lib/lib.hpp"

namespace velocarta::gtk {
namespace {

constexpr gsize BODY_CHUNK = 64 * 1024;

// The precision in the format carries the length, because a string_view need not end in a zero
// byte.
void finish_error(WebKitURISchemeRequest* request, std::string_view text) {
    GErrorPtr error{g_error_new(G_IO_ERROR, G_IO_ERROR_CANCELLED, "%.*s",
                                static_cast<int>(text.size()), text.data())};
    webkit_uri_scheme_request_finish_error(request, error.get());
}

// Finishes `request` with `bytes`, which GLib frees once WebKit has read them.
void finish_with(WebKitURISchemeRequest* request, unsigned status, std::string_view content_type,
                 GBytesPtr bytes, const std::string* policy) {
    // The memory stream takes its own reference to the bytes, so `bytes` may go when this returns
    // although WebKit reads later.
    const auto length = static_cast<gint64>(g_bytes_get_size(bytes.get()));
    const GObjectPtr<GInputStream> stream =
        adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
    const GObjectPtr<WebKitURISchemeResponse> response =
        adopt(webkit_uri_scheme_response_new(stream.get(), length));
    webkit_uri_scheme_response_set_status(response.get(), status, soup_status_get_phrase(status));
    const std::string type(content_type);
    webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
    // Once a reply sets headers, WebKit reads the type from them only.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", type.c_str());
    // Only HTML assets come with a policy; every other reply passes null and gets no such header.
    if (policy != nullptr) {
        soup_message_headers_append(headers, "Content-Security-Policy", policy->c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes them over
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void finish_reply(WebKitURISchemeRequest* request, HttpReply reply) {
    // The vector moves to the heap so that its bytes stay in place, uncopied, until the last
    // GBytes reference goes and the call-back deletes it.
    auto* body = new std::vector<std::uint8_t>(std::move(reply.body));
    GBytesPtr bytes{g_bytes_new_with_free_func(
        body->data(), body->size(),
        [](gpointer owned) { delete static_cast<std::vector<std::uint8_t>*>(owned); }, body)};
    finish_with(request, reply.status, reply.content_type, std::move(bytes), nullptr);
}

// The view points into the request's own headers, so it is valid only while the request lives.
std::string_view request_content_type(WebKitURISchemeRequest* request) {
    SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
    if (headers == nullptr) return {};
    const char* type = soup_message_headers_get_one(headers, "Content-Type");
    return type != nullptr ? std::string_view(type) : std::string_view{};
}

// The responder's end of a command request: it carries the answer back to the main thread,
// where the scheme finishes the request. Destroyed unanswered (a command that lost its
// responder), it still finishes the request, so the page's call never hangs.
class ReplySender {
  public:
    ReplySender(std::weak_ptr<shell::Shell> shell, std::weak_ptr<AppScheme> scheme,
                std::uint64_t id, std::shared_ptr<std::atomic<unsigned>> frame_status,
                std::function<void(std::weak_ptr<AppScheme>, std::uint64_t, HttpReply)> finish)
        : shell_(std::move(shell)),
          scheme_(std::move(scheme)),
          id_(id),
          frame_status_(std::move(frame_status)),
          finish_(std::move(finish)) {}
    // Written out because a default move would only copy the number: the emptied source would then
    // still count as unanswered and send a 500 when destroyed.
    ReplySender(ReplySender&& other) noexcept
        : shell_(std::move(other.shell_)),
          scheme_(std::move(other.scheme_)),
          id_(std::exchange(other.id_, 0)),
          frame_status_(std::move(other.frame_status_)),
          finish_(std::move(other.finish_)) {}
    ReplySender& operator=(ReplySender&&) = delete;
    ReplySender(const ReplySender&) = delete;
    ReplySender& operator=(const ReplySender&) = delete;
    // A number of 0 means already answered or moved from.
    ~ReplySender() {
        if (id_ != 0) send(text_reply(500, "the command ended without an answer"));
    }

    // The status is read when the answer comes, not when the sender is built, so run_command can
    // still change it after handing the sender over.
    void operator()(runtime::Answer answer) {
        send(reply_for_answer(std::move(answer), frame_status_->load()));
    }

  private:
    // The number is zeroed before anything else, so a second answer, or the destructor after an
    // answer, sends nothing.
    void send(HttpReply reply) {
        const std::uint64_t id = std::exchange(id_, 0);
        const auto shell = shell_.lock();
        if (id == 0 || !shell) return;
        // Refused once shutdown began: the scheme then finishes the request as cancelled.
        shell->run_on_main([finish = finish_, scheme = scheme_, id,
                            reply = std::make_shared<HttpReply>(std::move(reply))]() mutable {
            finish(scheme, id, std::move(*reply));
        });
    }

    // Weak, so a command that runs for long keeps neither the shell nor the scheme alive.
    std::weak_ptr<shell::Shell> shell_;
    std::weak_ptr<AppScheme> scheme_;
    std::uint64_t id_;
    std::shared_ptr<std::atomic<unsigned>> frame_status_;
    std::function<void(std::weak_ptr<AppScheme>, std::uint64_t, HttpReply)> finish_;
};

}  // namespace

// One request body on its way in. While a read is pending, GIO's user data is the record's only
// owner; the call-back takes it back and either passes it on or lets it go.
struct AppScheme::BodyRead {
    std::weak_ptr<AppScheme> scheme;
    GObjectPtr<WebKitURISchemeRequest> request;
    Route route;
    GObjectPtr<GInputStream> stream;
    GObjectPtr<GCancellable> cancellable;
    std::vector<std::uint8_t> body;
    bool finished = false;  // finished by the scheme at shutdown
};

AppScheme::AppScheme(const ShellContext& context, runtime::AppHandle app, Bridge bridge)
    : context_(context),
      policy_(content_security_policy(context)),
      app_(std::move(app)),
      bridge_(std::move(bridge)) {}

// The weak pointers to this scheme have expired by now, so a read still pending learns of the end
// only through `finished` in its own record.
AppScheme::~AppScheme() {
    cancel_all();
}

// The web context gets a heap copy of a weak pointer, freed by the destroy call-back, so the
// registration may outlive the scheme without keeping it alive.
void AppScheme::register_scheme(WebKitWebContext* web_context, std::shared_ptr<AppScheme> scheme) {
    const std::string name(APP_SCHEME);
    webkit_security_manager_register_uri_scheme_as_secure(
        webkit_web_context_get_security_manager(web_context), name.c_str());
    webkit_web_context_register_uri_scheme(
        web_context, name.c_str(), &AppScheme::on_scheme_request,
        new std::weak_ptr<AppScheme>(std::move(scheme)),
        [](gpointer owned) { delete static_cast<std::weak_ptr<AppScheme>*>(owned); });
}

// A request that arrives after the scheme is gone must still be finished, or the page's load would
// wait forever.
void AppScheme::on_scheme_request(WebKitURISchemeRequest* request, gpointer scheme) {
    if (const auto alive = static_cast<std::weak_ptr<AppScheme>*>(scheme)->lock()) {
        alive->handle(request);
    } else {
        finish_error(request, "the application is closing");
    }
}

// Assets and refusals are answered before the caller is checked; only the three bridge routes go
// on to that check and to the body.
void AppScheme::handle(WebKitURISchemeRequest* request) {
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    if (uri == nullptr || !is_app_uri(uri)) {
        finish_reply(request, text_reply(404, "not on the app's origin"));
        return;
    }
    const char* path = webkit_uri_scheme_request_get_path(request);
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    Route route = route_request(path != nullptr ? path : "/", method != nullptr ? method : "GET");
    switch (route.kind) {
        case RouteKind::asset: {
            const Asset& asset = find_asset(context_.assets, path != nullptr ? path : "/");
            // The table lives as long as the program; WebKit reads the bytes where they are.
            GBytesPtr bytes{g_bytes_new_static(asset.bytes.data(), asset.bytes.size())};
            finish_with(request, 200, asset.content_type, std::move(bytes),
                        is_html(asset) ? &policy_ : nullptr);
            return;
        }
        case RouteKind::refused:
            finish_reply(request, text_reply(400, route.refusal));
            return;
        case RouteKind::command:
        case RouteKind::close_register:
        case RouteKind::close_acknowledge:
            break;
    }
    // Checked before the body is read, so a refused caller gets nothing buffered.
    if (!bridge_.caller_allowed(webkit_uri_scheme_request_get_web_view(request))) {
        finish_reply(request, text_reply(403, "only the app's page in the main window may call"));
        return;
    }
    // The request is answered after this handler returns, so it needs a reference of its own.
    read_body(retain(request), std::move(route));
}

void AppScheme::read_body(GObjectPtr<WebKitURISchemeRequest> request, Route route) {
    auto read = std::make_unique<BodyRead>();
    read->scheme = weak_from_this();
    read->stream = adopt(webkit_uri_scheme_request_get_http_body(request.get()));
    read->request = std::move(request);
    read->route = std::move(route);
    // No stream means a request without a body, which goes on as an empty one.
    if (!read->stream) {
        body_complete(std::move(read));
        return;
    }
    read->cancellable = adopt(g_cancellable_new());
    // Entered before the read starts, so cancel_all can reach it. The record's address is the key
    // and stays the same while ownership moves to the call-back and back.
    reading_.emplace(read.get(), retain(read->cancellable.get()));
    BodyRead* reading = read.release();  // owned by the read until its call-back
    g_input_stream_read_bytes_async(reading->stream.get(), BODY_CHUNK, G_PRIORITY_DEFAULT,
                                    reading->cancellable.get(), &AppScheme::on_body_read, reading);
}

void AppScheme::on_body_read(GObject* stream, GAsyncResult* result, gpointer data) {
    // Owned again from here on, so each early return frees the record.
    std::unique_ptr<BodyRead> read(static_cast<BodyRead*>(data));
    ErrorSlot error;
    const GBytesPtr chunk{
        g_input_stream_read_bytes_finish(G_INPUT_STREAM(stream), result, error.out())};
    // cancel_all has already finished this request and emptied reading_; a second finish must not
    // follow. The read's result is collected above even so.
    if (read->finished) return;
    const auto scheme = read->scheme.lock();
    if (!scheme) {
        finish_error(read->request.get(), "the application is closing");
        return;
    }
    // Null is a failed read, while an empty chunk, handled below, is the end of the body.
    if (!chunk) {
        scheme->reading_.erase(read.get());
        finish_reply(read->request.get(),
                     text_reply(400, "the request body cannot be read: " + error.message()));
        return;
    }
    gsize size = 0;
    const auto* bytes = static_cast<const std::uint8_t*>(g_bytes_get_data(chunk.get(), &size));
    if (size == 0) {
        scheme->reading_.erase(read.get());
        scheme->body_complete(std::move(read));
        return;
    }
    // Tested before appending, so the buffer never passes the limit. With the 16 MiB of the
    // message, 256 full chunks of 64 KiB just fit and one byte more is refused.
    if (read->body.size() + size > MAX_REQUEST_BODY) {
        scheme->reading_.erase(read.get());
        finish_reply(read->request.get(),
                     text_reply(400, "the request body is larger than 16 MiB"));
        return;
    }
    read->body.insert(read->body.end(), bytes, bytes + size);
    // The next read owns the record now; its entry in reading_ stays as it is.
    BodyRead* reading = read.release();
    g_input_stream_read_bytes_async(reading->stream.get(), BODY_CHUNK, G_PRIORITY_DEFAULT,
                                    reading->cancellable.get(), &AppScheme::on_body_read, reading);
}

void AppScheme::body_complete(std::unique_ptr<BodyRead> read) {
    WebKitURISchemeRequest* request = read->request.get();
    switch (read->route.kind) {
        case RouteKind::close_register:
            bridge_.close_registered();
            finish_reply(request, reply_for_answer(runtime::JsonAnswer{"null"}));
            return;
        case RouteKind::close_acknowledge:
            if (const auto id = acknowledged_close(read->body)) {
                bridge_.close_acknowledged(*id);
                finish_reply(request, reply_for_answer(runtime::JsonAnswer{"null"}));
            } else {
                finish_reply(request,
                             text_reply(400, "the acknowledgement names no close request"));
            }
            return;
        case RouteKind::command:
            // The request's reference moves into the parameter, which keeps both the raw pointer
            // and the content type's view valid during the call.
            run_command(std::move(read->request), std::move(read->route.command),
                        request_content_type(request), std::move(read->body));
            return;
        // handle() answers these two kinds before any body is read, so they only fall through to
        // the general refusal.
        case RouteKind::asset:
        case RouteKind::refused:
            break;
    }
    finish_reply(request, text_reply(400, "not a bridge request"));
}

void AppScheme::run_command(GObjectPtr<WebKitURISchemeRequest> request, std::string command,
                            std::string_view content_type, std::vector<std::uint8_t> body) {
    auto payload = payload_from_body(content_type, std::move(body));
    if (!payload) {
        finish_reply(request.get(), text_reply(400, payload.error()));
        return;
    }
    const std::uint64_t id = ++next_id_;
    // Parked before the command is invoked, so its answer finds the request however soon it comes.
    waiting_.emplace(id, std::move(request));
    // Shared with the sender, which is handed over before it is known whether the command exists.
    auto frame_status = std::make_shared<std::atomic<unsigned>>(400);
    runtime::Request page_request{
        std::move(command), std::move(*payload), app_,
        runtime::Responder(ReplySender(
            app_.shell, weak_from_this(), id, frame_status,
            [](std::weak_ptr<AppScheme> scheme, std::uint64_t reply_id, HttpReply reply) {
                if (const auto alive = scheme.lock()) alive->finish(reply_id, std::move(reply));
            }))};
    if (!bridge_.invoke(page_request)) {
        // Stored before the request is answered, since the sender reads the status at that moment.
        frame_status->store(404);
        lib::answer_not_found(std::move(page_request));
    }
}

void AppScheme::finish(std::uint64_t id, HttpReply reply) {
    const auto found = waiting_.find(id);
    // Nothing waits under this number once cancel_all has run, so a late answer is dropped.
    if (found == waiting_.end()) return;
    const GObjectPtr<WebKitURISchemeRequest> request = std::move(found->second);
    waiting_.erase(found);
    finish_reply(request.get(), std::move(reply));
}

void AppScheme::cancel_all() {
    for (auto& [read, cancellable] : reading_) {
        // Marked before the cancel, so the call-back that follows leaves the finished request
        // alone.
        read->finished = true;
        finish_error(read->request.get(), "the application is closing");
        g_cancellable_cancel(cancellable.get());
    }
    // This drops only the references to the cancellables; each record is freed by its own
    // call-back.
    reading_.clear();
    // Moved out first, so the member is already empty while the requests are being finished.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& [id, request] : waiting) finish_error(request.get(), "the application is closing");
}

}  // namespace velocarta::gtk
