#pragma once
// Showing a file selected in the desktop's file manager: the freedesktop FileManager1 service on
// the session bus (ShowItems with the file's URI), and where no file manager answers it, the
// file's folder opened with the desktop's default application for folders.
#include <expected>
#include <filesystem>
#include <functional>
#include <string>

namespace velocarta::gtk {

// Opens a folder, given by its file URI; the failure's text.
using OpenFolder = std::function<std::expected<void, std::string>(const std::string& folder_uri)>;

// `canonical` is an absolute path without links. Blocks for the bus's answer, so it runs on a
// worker, never on the main thread; `open_folder` is called only for the fallback.
std::expected<void, std::string> reveal_in_file_manager(const std::filesystem::path& canonical,
                                                        const OpenFolder& open_folder);

// The default application for the folder URI (GIO); on the main thread.
std::expected<void, std::string> open_folder_with_default_application(
    const std::string& folder_uri);

}  // namespace velocarta::gtk
