#pragma once
// The walk over what the user gave the intake: folders are visited depth-first in byte-wise
// sorted order within the job's depth and entry limits, system junk is skipped, links and
// special files are refused, and every file is taken, converted, walked or refused by the kind
// of its first bytes. Below a given path the walk goes from open folder to open folder: each
// entry is examined and opened relative to its folder's descriptor, never following a link, a
// folder must be the one just examined, and a file is read through the descriptor that was
// checked (opened without blocking, then looked at again), so nothing swapped in meanwhile, a
// link above included, is ever read. The user's PDFs keep their identity for later readers.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "ingresso/lavoro_ingresso.hpp"

namespace velocarta::ingresso {

// The file, folder or other entry at `percorso` whose origin (for display) is `origine` and
// whose own name is `nome`, `profondita` folder levels below a given path (0 for a given path).
// Everything met is recorded in the job; only an interruption or a failure reading an open
// file or writing the work folder is returned.
EsitoCammino walk_intake_folder(LavoroIngresso& lavoro, const std::filesystem::path& percorso,
                                std::string_view origine, std::string_view nome,
                                std::uint32_t profondita);

// A regular file: a PDF is taken as it is (identified by the SHA-256 of its content), a photo
// converted, a ZIP archive walked, anything else recorded as not taken in.
EsitoCammino classify_intake_file(LavoroIngresso& lavoro, const std::filesystem::path& percorso,
                                  std::string_view origine, std::string_view nome);

}  // namespace velocarta::ingresso
