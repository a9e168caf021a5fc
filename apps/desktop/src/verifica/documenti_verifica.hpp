#pragma once
// The self-check's own data: three one-page test documents whose content it knows in advance,
// and the fingerprints of the name-model files the installation ships. The build generates them
// (apps/desktop/data/verifica: the documents from their description and the committed scan
// image, the list from checksums/gliner-split-v2.sha256); nothing is read from the installation.
#include <string_view>

namespace velocarta::verifica {

// "verifica.pdf": 14 pt Helvetica, the product's name on the first line and the sample AVS
// number 756.1234.5678.97 on the second.
std::string_view pdf_verifica();
// "scansione.pdf": the same two kinds of line as an A4 scan at 150 dpi, an image and no text.
std::string_view pdf_scansione();
// "nomi.pdf": one line naming a person, for the name model.
std::string_view pdf_nomi();
// checksums/gliner-split-v2.sha256: three lines "<sha256>  <file name>".
std::string_view impronte_gliner_v2();

}  // namespace velocarta::verifica
