#pragma once
// Publishing a finished file under its final name without ever replacing an existing entry.
// The batch export publishes its PDFs and its report this way.
#include <sys/types.h>

#include <expected>
#include <filesystem>

#include "esportazione/errore_io.hpp"

namespace velocarta::esportazione {

// The permission bits a file made now gets under the process's file-creation mask: 0666 without
// the mask's bits. A finished file is published with them, so that it can be shared like any
// file the user makes in that folder; until then it stays 0600. The mask is read from
// /proc/self/status, since setting it to learn it would race other threads creating files;
// when it cannot be read, 0600.
mode_t modo_file_nuovo();

// Makes `file` appear as `destinazione` and removes the name `file`:
// - by a hard link, then removal of `file`;
// - when `destinazione` already exists: the already-exists error, nothing changed (`file` stays);
// - when linking fails otherwise (a file system without hard links, another device): a copy to
//   `destinazione` created new with the permission bits of `file`, in 8 KiB chunks, synced; a
//   failed copy removes the partial `destinazione` and answers its error, leaving `file` in
//   place.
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
