#pragma once
// The files an intake job writes: each is named by the job's file counter (never by anything the
// input says), lies directly inside the work folder, and is created new with mode 0600, so no
// existing file, and nothing a link points to, is ever written.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "ingresso/lavoro_ingresso.hpp"
#include "sistema/descrittore.hpp"

namespace velocarta::ingresso {

// Increments the job's file counter and answers the work folder's file of that number: at least
// six digits with leading zeros, a dot and `estensione` ("000001.pdf", "000002.zip").
std::filesystem::path prossimo_file_lavoro(LavoroIngresso& lavoro, std::string_view estensione);

// Creates the file, failing when any entry (a link too) has the name; write-only, mode 0600.
// The error is the system's text.
std::expected<sistema::Descrittore, std::string> crea_file_nuovo(
    const std::filesystem::path& percorso);

// Writes every byte, repeating short writes; the error is the system's text.
std::expected<void, std::string> scrivi_tutto(int fd, std::span<const std::uint8_t> byte);

// Reads until `destinazione` is full or the file ends, repeating short reads; the count read,
// or the system's text.
std::expected<std::size_t, std::string> leggi_fino_a(int fd, std::span<std::uint8_t> destinazione);

}  // namespace velocarta::ingresso
