/*
 * Carries an OCR failure over into the engine's error with its message unchanged.
 */
#include "ocr/errore_motore.hpp"

namespace velocarta::ocr {

pdf::PdfEngineError errore_motore(const ErroreOcr& errore) {
    switch (errore.codice) {
        case CodiceOcr::non_disponibile:
            return pdf::text_error(pdf::PdfEngineErrorKind::OcrUnavailable, errore.messaggio,
                                   errore.lingue);
        case CodiceOcr::fallito:
            return pdf::text_error(pdf::PdfEngineErrorKind::OcrFailed, errore.messaggio);
    }
    // Reached only by a value outside the enumerators, which is then reported as a failed run.
    return pdf::text_error(pdf::PdfEngineErrorKind::OcrFailed, errore.messaggio);
}

}  // namespace velocarta::ocr
