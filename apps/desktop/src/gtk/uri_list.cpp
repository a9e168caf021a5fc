/*
 * Turns the text of a URI list into local file paths. paths_from_uri_list cuts the text into lines
 * and gives each to path_from_file_uri, which accepts only file URIs of this machine and decodes
 * their percent escapes. Entries that yield no path are left out, and the rest keep their order.
 */
#include "gtk/uri_list.hpp"

#include <string>

namespace velocarta::gtk {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only the text is folded to lower case, so the prefix must be given in lower case.
bool starts_with_ascii_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<std::filesystem::path> path_from_file_uri(std::string_view uri) {
    constexpr std::string_view schema = "file://";
    if (!starts_with_ascii_case(uri, schema)) return std::nullopt;
    std::string_view rest = uri.substr(schema.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    const bool local = host.empty() || (host.size() == std::string_view("localhost").size() &&
                                        starts_with_ascii_case(host, "localhost"));
    if (!local) return std::nullopt;
    rest = rest.substr(slash);
    // A query or fragment is no part of a file's name.
    rest = rest.substr(0, rest.find_first_of("?#"));

    std::string path;
    path.reserve(rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path.push_back(rest[i]);
            continue;
        }
        // A URI list is written by a program, so a broken escape means a broken list entry.
        if (i + 2 >= rest.size()) return std::nullopt;
        const int high = hex_value(rest[i + 1]);
        const int low = hex_value(rest[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        // Each escape gives one byte: "%C3" is 12 * 16 + 3 = 195. A UTF-8 character of several
        // bytes builds up over successive escapes.
        const char byte = static_cast<char>(high * 16 + low);
        // A zero byte would end the name early wherever the path is passed on as a C string.
        if (byte == '\0') return std::nullopt;
        path.push_back(byte);
        // Skips the two digits; the loop's own step then moves past the last of them.
        i += 2;
    }
    return std::filesystem::path(std::move(path));
}

std::vector<std::filesystem::path> paths_from_uri_list(std::string_view uri_list) {
    std::vector<std::filesystem::path> paths;
    while (!uri_list.empty()) {
        // Without a final line break end is npos: the line is then all that remains, and the loop
        // ends after it.
        const std::size_t end = uri_list.find('\n');
        std::string_view line = uri_list.substr(0, end);
        uri_list = end == std::string_view::npos ? std::string_view{} : uri_list.substr(end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        if (line.empty() || line.front() == '#') continue;
        if (auto path = path_from_file_uri(line)) paths.push_back(std::move(*path));
    }
    return paths;
}

}  // namespace velocarta::gtk
