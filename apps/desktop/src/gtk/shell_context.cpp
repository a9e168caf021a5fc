/*
 * Builds the shell's fixed configuration and derives from it the page's address and policy header,
 * with a test for the app's own origin.
 */
#include "gtk/shell_context.hpp"

#include <utility>

#include "gtk/window_icon.hpp"

namespace velocarta::gtk {

bool is_app_uri(std::string_view uri) {
    if (!uri.starts_with(APP_ORIGIN)) return false;
    const std::string_view rest = uri.substr(APP_ORIGIN.size());
    // "velocarta://app.other/" or "velocarta://application" is another origin.
    return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

std::string page_uri(const ShellContext& context) {
    return std::string(APP_ORIGIN) + "/" + std::string(context.window.page);
}

std::string content_security_policy(const ShellContext& context) {
    std::string policy(CONTENT_SECURITY_POLICY);
    if (context.script_hashes.empty()) return policy;
    // A script-src directive replaces default-src for scripts, so 'self' is named again; without
    // it the page's own script files would be blocked.
    policy += "; script-src 'self'";
    for (const std::string& hash : context.script_hashes) policy += " " + hash;
    return policy;
}

std::expected<ShellContext, std::string> build_context() {
    auto assets = decompress_assets(embedded_assets());
    if (!assets) return std::unexpected(std::move(assets.error()));
    ShellContext context;
    context.identity.version = VELOCARTA_VERSIONE;
    context.assets = std::move(*assets);
    context.window_icon_png = window_icon_png();
    return context;
}

}  // namespace velocarta::gtk
