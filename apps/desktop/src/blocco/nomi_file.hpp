#pragma once
// The shape of output file names: the split of a name into stem and extension, and the stem
// made safe for every common file system.
#include <string>
#include <string_view>

namespace velocarta::blocco {

// A name split at its extension: ".pdf", ".docx"; a dot and digits alone (".2024"), a longer
// tail or a leading dot is part of the stem.
struct NomeDiviso {
    std::string stem;
    std::string estensione;  // with its dot, or empty
};

NomeDiviso split_extension(std::string_view nome);

// A stem that every common file system takes: no control or reserved characters, no trailing
// dots or blanks, no device name (CON, com1), never empty, at most 120 characters.
std::string sanitize_output_stem(std::string_view stem);

}  // namespace velocarta::blocco
