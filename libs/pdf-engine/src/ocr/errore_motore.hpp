#pragma once
// The OCR's failures as the engine's error, the form the analysis and the self-check receive.
#include "ocr/errore_ocr.hpp"
#include "pdfium/engine_error.hpp"

namespace velocarta::ocr {

// non_disponibile becomes OcrUnavailable with its languages, fallito OcrFailed.
pdf::PdfEngineError errore_motore(const ErroreOcr& errore);

}  // namespace velocarta::ocr
