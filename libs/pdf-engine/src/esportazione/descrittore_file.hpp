#pragma once
// File descriptors of the export: an owning handle and the few calls the export makes on it,
// each retried when a signal interrupts it and answering the system's error as a value.
#include <sys/stat.h>
#include <sys/types.h>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string_view>

#include "esportazione/errore_io.hpp"
#include "sistema/descrittore.hpp"
#include "sistema/identita_file.hpp"

namespace velocarta::esportazione {

using sistema::Descrittore;

// Closes now and answers the system's verdict (a deferred write error shows up here).
std::expected<void, ErroreIo> chiudi(Descrittore& file);

using sistema::Identita;
using sistema::identita_di;

// open(2) with O_CLOEXEC added.
std::expected<Descrittore, ErroreIo> apri_file(const std::filesystem::path& percorso, int flag,
                                               mode_t modo = 0);
// The identity of what the path names, links followed (stat(2): nothing is opened, so a file
// the user may replace but not read still has one).
std::expected<Identita, ErroreIo> identita_file(const std::filesystem::path& percorso);
std::expected<Identita, ErroreIo> identita_aperto(const Descrittore& file);

std::expected<void, ErroreIo> scrivi_tutto(const Descrittore& file, std::string_view byte);
// fsync(2) of the file: its data and size reach the storage device.
std::expected<void, ErroreIo> sincronizza(const Descrittore& file);
// fsync(2) of a folder, so that a rename or link made in it survives a crash. File systems that
// cannot sync a folder (EINVAL) have nothing to flush and count as done.
std::expected<void, ErroreIo> sincronizza_cartella(const std::filesystem::path& cartella);

}  // namespace velocarta::esportazione
