#pragma once
// A whole file read into memory, for the small files the batch reads back (the saved selection)
// and the documents it fingerprints.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "sistema/identita_file.hpp"

namespace velocarta::blocco {

// The file's bytes, or the system's error. Only a regular file is read: a FIFO or a device at
// the path fails at once (as "invalid argument") instead of blocking or reading without end.
std::expected<std::string, std::error_code> leggi_file_intero(
    const std::filesystem::path& percorso);

// The same, read only when the file at the path is the one `identita` names (any file without
// one; a link at the path's end is not followed): another file is "no such file".
std::expected<std::string, std::error_code> leggi_file_intero(
    const std::filesystem::path& percorso, const std::optional<sistema::Identita>& identita);

}  // namespace velocarta::blocco
