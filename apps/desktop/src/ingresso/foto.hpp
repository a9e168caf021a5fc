#pragma once
// A photo given to the intake (a JPEG or PNG file, or an archive entry) becomes a one-page PDF
// in the job's work folder, and that PDF a document of the job, marked as made from a photo.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "ingresso/decodifica_foto.hpp"
#include "ingresso/lavoro_ingresso.hpp"

namespace velocarta::ingresso {

// Takes the photo's bytes (released once decoded), its origin and name, and the folder of the
// photo file or of the archive it came from. Records a duplicate, a photo over the limits or one
// that cannot be read in the job; the only failure returned is a PDF that cannot be created or
// written in the work folder (its text).
EsitoCammino photo_intake(LavoroIngresso& lavoro, std::vector<std::uint8_t> byte,
                          std::string_view origine, std::string_view nome,
                          std::optional<std::filesystem::path> cartella,
                          const LimitiFoto& limiti = {});

}  // namespace velocarta::ingresso
