/*
 * Builds the two kinds of OCR failure and puts them into words for messages and test output. The
 * factories take their strings by value and move them into the record.
 */
#include "ocr/errore_ocr.hpp"

#include <fmt/format.h>

#include <ostream>

namespace velocarta::ocr {

ErroreOcr ocr_non_disponibile(std::string messaggio, std::vector<std::string> lingue) {
    return {CodiceOcr::non_disponibile, std::move(messaggio), std::move(lingue)};
}

ErroreOcr ocr_fallito(std::string messaggio) {
    return {CodiceOcr::fallito, std::move(messaggio), {}};
}

std::string messaggio(const ErroreOcr& errore) {
    switch (errore.codice) {
        case CodiceOcr::non_disponibile:
            return fmt::format("OCR non disponibile: {}", errore.messaggio);
        case CodiceOcr::fallito:
            return fmt::format("OCR fallito: {}", errore.messaggio);
    }
    // Only a value outside the enumerators gets here; it reads as a failed run.
    return fmt::format("OCR fallito: {}", errore.messaggio);
}

// Missing languages follow the quoted message, each after a space.
void PrintTo(const ErroreOcr& errore, std::ostream* os) {
    *os << "ErroreOcr{\"" << messaggio(errore) << "\"";
    for (const auto& lingua : errore.lingue) *os << " " << lingua;
    *os << "}";
}

}  // namespace velocarta::ocr
