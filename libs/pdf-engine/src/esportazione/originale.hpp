#pragma once
// The identity of the original PDF, taken once at the start of an export and compared with the
// file system again before the result is published, so that an export never replaces the
// original and notices when the original was swapped meanwhile.
#include <expected>
#include <filesystem>

#include "esportazione/descrittore_file.hpp"
#include "esportazione/record_export.hpp"

namespace velocarta::esportazione {

struct OriginalHandle {
    std::filesystem::path percorso_canonico;  // every symbolic link resolved
    Identita identita;                        // device and inode of the file
    Descrittore lettura;                      // open read-only until the export ends
};

// Errors: `Io` on the path as given when it cannot be made canonical, `Io` on the canonical
// path when it cannot be opened or its identity read.
std::expected<OriginalHandle, ExportError> apri_originale(const std::filesystem::path& originale);

// Passes when the original is still the file of the handle and the destination is absent or a
// regular file other than the original. Errors: `OriginalChanged`, `DestinationIsOriginal`,
// `Io` on the canonical original (cannot be looked at again), `Io` on the destination (cannot be
// looked at, a dangling link, or not a regular file: invalid-input kind, text
// "la destinazione non e' un file regolare").
std::expected<void, ExportError> check_export_paths(const OriginalHandle& originale,
                                                    const std::filesystem::path& destinazione);

}  // namespace velocarta::esportazione
