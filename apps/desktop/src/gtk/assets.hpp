#pragma once
// The web page's files. The build compresses each file of the built front end with Brotli and
// places the bytes in the executable with a table of their request paths (embedded_assets);
// start-up decompresses them once into an AssetTable, which the app scheme serves.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velocarta::gtk {

struct EmbeddedAsset {
    std::string_view path;  // "/index.html", "/assets/index-….js"
    std::span<const std::uint8_t> compressed;
    std::size_t size;  // after decompression
};

// The table the build generated.
std::span<const EmbeddedAsset> embedded_assets();

struct Asset {
    std::string path;
    std::string_view content_type;
    std::vector<std::uint8_t> bytes;
};

struct AssetTable {
    std::vector<Asset> rows;  // in the embedded table's order
};

// The MIME type that follows from a path's extension.
std::string_view content_type_for(std::string_view path);

bool is_html(const Asset& asset);

// Every embedded asset decompressed; the failing path when one does not decompress to its
// recorded size, or when the table holds no "/index.html".
std::expected<AssetTable, std::string> decompress_assets(std::span<const EmbeddedAsset> embedded);

// The asset a request path names: the path itself, then with ".html" appended, then with
// "/index.html" appended; any other path is answered with the page itself, "/index.html", so a
// page address that names no file still shows the page. A query or fragment is ignored.
const Asset& find_asset(const AssetTable& table, std::string_view request_path);

}  // namespace velocarta::gtk
