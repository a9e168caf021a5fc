#pragma once
// The shell context: everything the desktop shell is configured with, fixed when the program
// is built. Start-up builds it once (on a thread of its own) and the shell owns it afterwards.
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gtk/assets.hpp"

namespace velocarta::gtk {

struct Identity {
    std::string_view product_name = "Velocarta";
    std::string_view version;
    std::string_view identifier = "ch.velocarta.desktop";
};

struct WindowDescription {
    std::string_view label = "main";
    std::string_view title = "Velocarta";
    std::string_view page = "index.html";
    int width = 1280;  // inner size, logical pixels
    int height = 680;
    int min_width = 640;
    int min_height = 540;
};

// The page's policy, on every HTML reply. Scripts, fonts and images come only from the page's
// own origin; inline style attributes are allowed; no plugins, frames or base address changes.
inline constexpr std::string_view CONTENT_SECURITY_POLICY =
    "default-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self'; object-src 'none'; "
    "base-uri 'none'; frame-src 'none'";

// The page lives on the app's own scheme, under one fixed host: local storage is keyed by
// scheme and host.
inline constexpr std::string_view APP_SCHEME = "velocarta";
inline constexpr std::string_view APP_ORIGIN = "velocarta://app";

struct ShellContext {
    Identity identity;
    WindowDescription window;
    // The hashes of inline scripts the shell itself puts into the page, in the policy's
    // "'sha256-…'" form. The shell puts none there: it reaches the page only by calling its
    // functions from outside, which no page policy governs.
    std::vector<std::string> script_hashes;
    AssetTable assets;
    std::span<const std::uint8_t> window_icon_png;  // 32 × 32
};

// Whether a URI is on the app's origin: the app scheme with the host "app" exactly.
bool is_app_uri(std::string_view uri);

// The page's address, "velocarta://app/index.html".
std::string page_uri(const ShellContext& context);

// The policy header of an HTML reply: the policy with the shell's script hashes.
std::string content_security_policy(const ShellContext& context);

// The context of this program; fails only when the embedded assets are damaged.
std::expected<ShellContext, std::string> build_context();

}  // namespace velocarta::gtk
