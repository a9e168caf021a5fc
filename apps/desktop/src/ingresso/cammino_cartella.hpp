#pragma once
// The walk over what the user gave the intake: folders are visited depth-first in byte-wise
// sorted order within the job's depth and entry limits, system junk is skipped, links and
// special files are refused, and every file is taken, converted, walked or refused by the kind
// of its first bytes. A path is examined without following a link, and a file is opened
// without following one and without blocking, then checked again through the open descriptor,
// so nothing swapped in between the look and the read is ever read (a FIFO, a device).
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
