#pragma once
// Writing an export: the file never appears at its destination until it is complete, flushed to
// the storage device and proven free of forbidden structure.
//
//   1. ".velocarta-<uuid>.part" is created new (mode 0600) in the destination's folder;
//   2. the content is written into it and the file is synced (fsync);
//   3. `inspect_pdf_structure` must answer a report with none of its nine flags set;
//   4. the file gets the mode a new file gets under the user's umask (`modo_file_nuovo`) and is
//      closed;
//   5. `check_export_paths` runs again: the original must be unchanged;
//   6. the file is published: renamed over the destination (`Sovrascrittura::ammessa`), or
//      linked or copied without replacing anything (`Sovrascrittura::vietata`), and the folder is
//      synced.
// On every failure after step 1 the temporary file is removed; a name that already existed when
// step 1 ran is not ours and is left alone.
//
// The export core streams its pages straight into the temporary file:
//
//   auto scritto = write_temp_and_verify(
//       [&](const UscitaPdf& uscita) -> std::expected<void, ExportError> {
//           auto byte = write_raster_pdf(pagine, rendi_e_dipingi, uscita);
//           if (!byte) return std::unexpected(byte.error());
//           return {};
//       },
//       destinazione, originale, sovrascrittura(opzioni));
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "esportazione/originale.hpp"
#include "esportazione/record_export.hpp"
#include "esportazione/scrittore_pdf.hpp"
#include "testo/uuid.hpp"

namespace velocarta::esportazione {

// Writes the file's whole content through `uscita`. An error ends the export unchanged.
using ContenutoPdf = std::function<std::expected<void, ExportError>(const UscitaPdf& uscita)>;

// Answers the size in bytes of the published file. Errors: `NoParentDirectory` (a bare file
// name), `Io` on the destination's folder (no random name could be drawn, or the folder could
// not be synced after publishing: the file is then in place but its name may not survive a
// crash), `Io` on the temporary file (creating, writing, syncing, measuring), `NotVerifiable`,
// `VerificationFailed`, the errors of `check_export_paths` and of `contenuto`, and `Io` on the
// destination when publishing fails (already-exists kind when `vietata` meets an existing entry).
// `fonte` is the entropy source of the temporary name (the system's when absent).
std::expected<std::uint64_t, ExportError> write_temp_and_verify(
    const ContenutoPdf& contenuto, const std::filesystem::path& destinazione,
    const OriginalHandle& originale, Sovrascrittura sovrascrittura,
    testo::FonteEntropia fonte = nullptr);

// The same for a file already built in memory.
std::expected<std::uint64_t, ExportError> write_temp_and_verify(
    std::string_view byte, const std::filesystem::path& destinazione,
    const OriginalHandle& originale, Sovrascrittura sovrascrittura,
    testo::FonteEntropia fonte = nullptr);

// ".velocarta-<uuid>.part", the uuid in lower-case 8-4-4-4-12 form.
std::string nome_temporaneo(const testo::Uuid& id);
inline constexpr std::string_view PREFISSO_TEMPORANEO = ".velocarta-";

}  // namespace velocarta::esportazione
