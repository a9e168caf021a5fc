#pragma once
// DocumentoIngresso: one document an intake job takes in, as the batch row and the document
// screen receive it.
#include <filesystem>
#include <optional>
#include <string>

#include "sistema/identita_file.hpp"

namespace velocarta::ingresso {

struct DocumentoIngresso {
    // The file to open: the user's own PDF, or a file the job wrote into its work folder.
    std::filesystem::path percorso;
    std::string origine;  // where it came from, for display
    std::string nome;     // the item's own file name, as the user knows it
    // SHA-256 of the content (of the photo's bytes for a photo), 64 lower-case hex digits.
    std::string chiave_doppione;
    // The folder of the photo or ZIP archive it came from; none for a PDF given as a file.
    std::optional<std::filesystem::path> cartella_origine;
    // The file lives in the work folder, so `cartella_origine` is the default export folder.
    bool usa_cartella_origine = false;
    bool da_foto = false;
    // For the user's own file, read in place: the file the walk examined and read. Whoever reads
    // `percorso` again opens it only as this same file, so a folder on the way that was swapped
    // for a link meanwhile cannot bring in another one.
    std::optional<sistema::Identita> identita;
};

}  // namespace velocarta::ingresso
