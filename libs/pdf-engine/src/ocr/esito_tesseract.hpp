#pragma once
// How a finished Tesseract run is judged from its exit status and its error text.
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ocr/errore_ocr.hpp"

namespace velocarta::ocr {

// The language codes that the error text reports as missing, in order of first mention.
std::vector<std::string> lingue_mancanti(std::string_view errore);

// The last line with content, trimmed; "nessun messaggio" when there is none.
std::string ultima_riga_errore(std::string_view errore);

// codice_uscita: the exit code, or nothing when a signal ended the child.
std::expected<std::string, ErroreOcr> esito_tesseract(std::optional<int> codice_uscita,
                                                      std::string uscita, std::string_view errore);

}  // namespace velocarta::ocr
