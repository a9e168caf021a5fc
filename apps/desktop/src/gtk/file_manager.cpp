/*
 * Asks the session bus to show the file, and opens the parent folder if that call fails, be it for
 * want of a bus, a service or a timely answer. The caller sees an error only when a path cannot
 * become a URI or the folder opener fails.
 */
#include "gtk/file_manager.hpp"

#include <gio/gio.h>

#include "gtk/gobject_ptr.hpp"

namespace velocarta::gtk {
namespace {

// A file manager started on demand by the bus needs a moment before it answers.
constexpr int SHOW_ITEMS_TIMEOUT_MS = 10'000;

// GLib escapes special characters and reports a relative path as an error, hence the need for an
// absolute one.
std::expected<std::string, std::string> file_uri(const std::filesystem::path& path) {
    ErrorSlot error;
    const GCharPtr uri{g_filename_to_uri(path.c_str(), nullptr, error.out())};
    if (!uri) return std::unexpected(error.message());
    return std::string(uri.get());
}

// True when a file manager took the request.
bool show_items(const std::string& uri) {
    ErrorSlot error;
    const GObjectPtr<GDBusConnection> bus =
        adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error.out()));
    if (!bus) return false;
    const char* uris[] = {uri.c_str(), nullptr};
    // The call takes over the floating argument variant, so nothing here frees it. Only the
    // presence of a reply matters; the error text is dropped because the caller falls back.
    const GVariantPtr reply{g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
        G_DBUS_CALL_FLAGS_NONE, SHOW_ITEMS_TIMEOUT_MS, nullptr, error.out())};
    return reply != nullptr;
}

}  // namespace

std::expected<void, std::string> reveal_in_file_manager(const std::filesystem::path& canonical,
                                                        const OpenFolder& open_folder) {
    const auto uri = file_uri(canonical);
    if (!uri) return std::unexpected(uri.error());
    if (show_items(*uri)) return {};
    const auto folder = file_uri(canonical.parent_path());
    if (!folder) return std::unexpected(folder.error());
    return open_folder(*folder);
}

std::expected<void, std::string> open_folder_with_default_application(
    const std::string& folder_uri) {
    ErrorSlot error;
    if (!g_app_info_launch_default_for_uri(folder_uri.c_str(), nullptr, error.out())) {
        return std::unexpected(error.message());
    }
    return {};
}

}  // namespace velocarta::gtk
