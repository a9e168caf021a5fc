#pragma once
// Dropped files arrive as a text/uri-list: one URI a line, lines ending in CR LF, lines starting
// with "#" are comments. Only local file URIs name files the program can open.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace velocarta::gtk {

// The local path of a "file:" URI: the host must be empty or "localhost" (a file on another
// machine is not ours to open), the path absolute, and every "%XX" escape is decoded to its
// byte. None for anything else, also for an escape that decodes to a NUL byte.
std::optional<std::filesystem::path> path_from_file_uri(std::string_view uri);

// The local files of a text/uri-list, in its order; every other line is skipped.
std::vector<std::filesystem::path> paths_from_uri_list(std::string_view uri_list);

}  // namespace velocarta::gtk
