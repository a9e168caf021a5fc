#pragma once
// The kind of a file on disk, as the intake job asks it of a single candidate.
#include <filesystem>

#include "ingresso/tipo_file.hpp"

namespace velocarta::ingresso {

// sniff_file_kind of the file's first bytes, except that a ZIP archive that is an Office,
// OpenDocument or EPUB file is that unsupported kind. A file that cannot be opened is not
// recognised; a failed read counts as nothing read.
TipoFile file_kind_at_path(const std::filesystem::path& percorso);

}  // namespace velocarta::ingresso
