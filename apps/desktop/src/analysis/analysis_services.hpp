#pragma once
// The outside readers the page loop calls without the session mutex: the OCR (a Tesseract child
// process per reading), the QR reader and the name model. They reach the loop through one table,
// so a test can put a stand-in in one place (to hold a run open, or to fail inside it) while
// every other step stays real; the program uses the real table.
#include <cstdint>
#include <expected>
#include <functional>
#include <vector>

#include "modello_nomi/stato_ner.hpp"
#include "ocr/ocr.hpp"
#include "pdfium/engine_error.hpp"
#include "testo/entita.hpp"
#include "testo/immagine_grigia.hpp"
#include "testo/parola_pagina.hpp"

namespace velocarta::analysis {

struct AnalysisServices {
    // The page's OCR input and the run's options for it: how many Tesseract processes the page
    // may read with at once, and the run's stop (once the run has stopped, the reading may end
    // at once with any error, since its answer is dropped).
    std::function<std::expected<ocr::OcrResult, pdf::PdfEngineError>(const ocr::OcrInput&,
                                                                     const ocr::OpzioniOcr&)>
        ocr;
    // The page's grey images, its index and its displayed width and height in points.
    std::function<std::vector<testo::Entita>(std::vector<testo::ImmagineGrigia>, std::uint32_t,
                                             double, double)>
        qr;
    std::function<modello_nomi::EsitoNerPagina(modello_nomi::StatoNer&,
                                               const std::vector<testo::ParolaPagina>&)>
        model;
};

// ocr_page, detect_qr_codes and run_name_model_on_page.
const AnalysisServices& real_analysis_services();

}  // namespace velocarta::analysis
