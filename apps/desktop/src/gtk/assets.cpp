/*
 * Unpacks the embedded Brotli table into plain bytes and answers request paths from the result.
 * decompress_assets either gives a table that holds "/index.html" or an error, and find_asset
 * relies on that for its last fallback. Content types are views of string literals, so they stay
 * valid however the assets are moved.
 */
#include "gtk/assets.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include <brotli/decode.h>

namespace velocarta::gtk {
namespace {

struct TipoContenuto {
    std::string_view extension;
    std::string_view content_type;
};

// Every reply names its type: WebKit refuses a style sheet whose reply sets headers without one.
constexpr std::array<TipoContenuto, 9> TIPI{{
    {".html", "text/html"},
    {".js", "text/javascript"},
    {".css", "text/css"},
    {".woff2", "font/woff2"},
    {".json", "application/json"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".webp", "image/webp"},
    {".txt", "text/plain"},
}};

constexpr std::string_view INDEX = "/index.html";

// Scans the rows in order, so the first of two equal paths wins. The pointer leads into `table`
// and holds only while its rows stay unchanged.
const Asset* find_exact(const AssetTable& table, std::string_view path) {
    const auto found = std::ranges::find(table.rows, path, &Asset::path);
    return found == table.rows.end() ? nullptr : &*found;
}

}  // namespace

std::string_view content_type_for(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Searching only the last segment keeps a dot in a folder name from counting: "/v1.2/readme"
    // has no extension.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return "application/octet-stream";
    const std::string_view extension = name.substr(dot);
    for (const TipoContenuto& tipo : TIPI) {
        if (tipo.extension == extension) return tipo.content_type;
    }
    return "application/octet-stream";
}

bool is_html(const Asset& asset) {
    return asset.content_type == "text/html";
}

std::expected<AssetTable, std::string> decompress_assets(std::span<const EmbeddedAsset> embedded) {
    AssetTable table;
    table.rows.reserve(embedded.size());
    for (const EmbeddedAsset& row : embedded) {
        Asset asset{std::string(row.path), content_type_for(row.path),
                    std::vector<std::uint8_t>(row.size)};
        // Goes in as the buffer's capacity and comes back as the bytes written, so output shorter
        // than recorded is caught too.
        std::size_t decoded = asset.bytes.size();
        const BrotliDecoderResult result = BrotliDecoderDecompress(
            row.compressed.size(), row.compressed.data(), &decoded, asset.bytes.data());
        if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != row.size) {
            return std::unexpected("the embedded asset " + asset.path + " does not decompress");
        }
        table.rows.push_back(std::move(asset));
    }
    if (find_exact(table, INDEX) == nullptr) {
        return std::unexpected(std::string("the embedded assets hold no /index.html"));
    }
    return table;
}

const Asset& find_asset(const AssetTable& table, std::string_view request_path) {
    // "/guide/?x=1" becomes "/guide/", and once its slash is dropped below it can match
    // "/guide/index.html"; "/" shrinks to nothing and matches "/index.html".
    std::string path(request_path.substr(0, request_path.find_first_of("?#")));
    if (const Asset* asset = find_exact(table, path)) return *asset;
    if (const Asset* asset = find_exact(table, path + ".html")) return *asset;
    while (!path.empty() && path.back() == '/') path.pop_back();
    if (const Asset* asset = find_exact(table, path + std::string(INDEX))) return *asset;
    return *find_exact(table, INDEX);
}

}  // namespace velocarta::gtk
