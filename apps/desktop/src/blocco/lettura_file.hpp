#pragma once
// A whole file read into memory, for the small files the batch reads back (the saved selection)
// and the documents it fingerprints.
#include <expected>
#include <filesystem>
#include <string>
#include <system_error>

namespace velocarta::blocco {

// The file's bytes, or the system's error. Only a regular file is read: a FIFO or a device at
// the path fails at once (as "invalid argument") instead of blocking or reading without end.
std::expected<std::string, std::error_code> leggi_file_intero(
    const std::filesystem::path& percorso);

}  // namespace velocarta::blocco
