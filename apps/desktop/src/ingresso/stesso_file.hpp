#pragma once
// Reading again a file the intake examined. A batch row's PDF is prepared, opened for its
// password and exported from its path long after the walk; it is read only when the path still
// leads to the very file the walk read (same device and inode), so a folder on the way that was
// swapped for a link since cannot bring in another file.
#include <expected>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "pdfium/document.hpp"
#include "pdfium/engine_error.hpp"
#include "sistema/descrittore.hpp"
#include "sistema/identita_file.hpp"

namespace velocarta::ingresso {

// Opens `percorso` for reading without following a link at its end and without waiting for a
// writer, and answers it when it is a regular file and, given an identity, that same file. The
// system's error otherwise; another file at the path answers "no such file".
std::expected<sistema::Descrittore, std::error_code> apri_stesso_file(
    const std::filesystem::path& percorso, const std::optional<sistema::Identita>& identita);

// The PDF at `percorso`, opened by the engine (with the password when one is given) and kept
// only when the file it reads is the one `identita` names (any file without one); another file
// is closed again and answered as FileNotFound.
std::expected<pdf::PdfDocument, pdf::PdfEngineError> apri_pdf_stesso_file(
    const std::filesystem::path& percorso, const std::optional<sistema::Identita>& identita,
    std::optional<std::string_view> password = std::nullopt);

}  // namespace velocarta::ingresso
