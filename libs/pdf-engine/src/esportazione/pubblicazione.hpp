#pragma once
// Publishing a finished file under its final name without ever replacing an existing entry.
// The batch export publishes its PDFs and its report this way.
#include <expected>
#include <filesystem>

#include "esportazione/errore_io.hpp"

namespace velocarta::esportazione {

// Makes `file` appear as `destinazione` and removes the name `file`:
// - by a hard link, then removal of `file`;
// - when `destinazione` already exists: the already-exists error, nothing changed (`file` stays);
// - when linking fails otherwise (a file system without hard links, another device): a copy to
//   `destinazione` created new with mode 0600, in 8 KiB chunks, synced; a failed copy removes
//   the partial `destinazione` and answers its error, leaving `file` in place.
// The folder of `destinazione` is synced after the link or copy.
// `collega` makes the hard link (the shape of link(2); the system's when absent), so the copy
// can be driven without a second file system.
using Collegamento = int (*)(const char* esistente, const char* nuovo);
std::expected<void, ErroreIo> publish_no_clobber(const std::filesystem::path& file,
                                                 const std::filesystem::path& destinazione,
                                                 Collegamento collega = nullptr);

// Syncs the folder of a file just published there. Its failure keeps the system's error code
// and says in its text that the file was written and only its folder could not be synced, so a
// caller does not take the file for missing (a retry would meet it as already existing).
std::expected<void, ErroreIo> sincronizza_cartella_pubblicata(
    const std::filesystem::path& pubblicato);

// The folder a file name lives in, as the system resolves it ("." for a bare name).
std::filesystem::path cartella_di(const std::filesystem::path& percorso);

}  // namespace velocarta::esportazione
