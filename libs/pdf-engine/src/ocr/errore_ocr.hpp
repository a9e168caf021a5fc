#pragma once
// The two OCR failures. The engine's error record carries them as its OcrUnavailable and
// OcrFailed variants; they live here so the OCR builds and tests without the PDFium binding.
#include <string>
#include <vector>

namespace velocarta::ocr {

enum class CodiceOcr {
    non_disponibile,  // OcrUnavailable: the program or its language data cannot be used
    fallito,          // OcrFailed: the program ran and failed, or answered nonsense
};

struct ErroreOcr {
    CodiceOcr codice = CodiceOcr::fallito;
    std::string messaggio;
    // The missing language codes, only for non_disponibile and only when they were recognised.
    std::vector<std::string> lingue;
    friend bool operator==(const ErroreOcr&, const ErroreOcr&) = default;
};

ErroreOcr ocr_non_disponibile(std::string messaggio, std::vector<std::string> lingue = {});
ErroreOcr ocr_fallito(std::string messaggio);

// "OCR non disponibile: {}" or "OCR fallito: {}" filled with the message.
std::string messaggio(const ErroreOcr& errore);

void PrintTo(const ErroreOcr& errore, std::ostream* os);

}  // namespace velocarta::ocr
