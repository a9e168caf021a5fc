#pragma once
// A photo given to the intake (a JPEG or PNG file, or an archive entry) becomes a one-page PDF
// in the job's work folder, and that PDF a document of the job, marked as made from a photo.
// A photo's pixels may deflate a thousand times better in its PNG than in the PDF, so the PDF
// of a photo out of an archive is what the archive writes: its bytes count as extracted, against
// the archive's bound, those of the archives around it and the job's total, and it is checked
// against them before it is written. Its compression stops once past what is left, so the
// check holds no more than that beside the pixels.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "ingresso/decodifica_foto.hpp"
#include "ingresso/lavoro_ingresso.hpp"

namespace velocarta::ingresso {

// Where the photo came from: a file of the user's, whose PDF the photo limits alone bound, or
// an archive entry, whose PDF counts as bytes the archive gives.
enum class ProvenienzaFoto : std::uint8_t { file, archivio };

// What a conversion ends in: done (the document taken, or the photo recorded as not taken), or
// the PDF of a photo out of an archive would pass what the archives being walked and the job
// have left: nothing was written or recorded, and the archive is past its bound.
enum class EsitoFoto : std::uint8_t { fatta, oltre_limite };
using EsitoPresaFoto = std::expected<EsitoFoto, FallimentoIngresso>;

// Takes the photo's bytes (released once decoded), its origin and name, and the folder of the
// photo file or of the archive it came from. Records a duplicate, a photo over the limits or one
// that cannot be read in the job; the only failure returned is a PDF that cannot be created or
// written in the work folder (its text).
EsitoPresaFoto photo_intake(LavoroIngresso& lavoro, std::vector<std::uint8_t> byte,
                            std::string_view origine, std::string_view nome,
                            std::optional<std::filesystem::path> cartella,
                            ProvenienzaFoto provenienza = ProvenienzaFoto::file,
                            const LimitiFoto& limiti = {});

}  // namespace velocarta::ingresso
