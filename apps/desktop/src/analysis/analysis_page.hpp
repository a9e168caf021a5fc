#pragma once
// One page on its way through the analysis: what the locked step read from the document (text
// words, the rendered OCR input, the QR images) and what the unlocked step made of it (QR
// findings, the OCR comparison of a text page), each of the latter filled once.
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/analysis_services.hpp"
#include "analysis/text_page_ocr.hpp"
#include "ocr/ocr.hpp"
#include "testo/entita.hpp"
#include "testo/immagine_grigia.hpp"
#include "testo/parola_pagina.hpp"

namespace velocarta::analysis {

struct AnalysisPage {
    std::uint32_t index = 0;
    std::vector<testo::ParolaPagina> text_words;
    // A page read whole by OCR keeps its rendering here, a text page in `comparison_input`;
    // either is absent when the page could not be rendered.
    std::optional<ocr::OcrInput> whole_page_input;
    std::optional<ocr::OcrInput> comparison_input;
    std::vector<testo::ImmagineGrigia> qr_images;
    double displayed_width = 0;  // points
    double displayed_height = 0;
    std::optional<std::vector<testo::Entita>> qr_findings;
    std::optional<TextPageOcr> text_page_ocr;
};

// Reads a text page's comparison input by OCR and compares it with the text words; does nothing
// for a page read whole by OCR or one already compared. `options` (the run's stop, the page's
// Tesseract processes at once) go to the OCR.
void ocr_page_for_analysis(AnalysisPage& page, const AnalysisServices& services,
                           const ocr::OpzioniOcr& options = {});

// At most two alternative word lists of a text page whose comparison ran: the text words with
// the words read in drawn parts, and the corrected words.
std::vector<std::vector<testo::ParolaPagina>> page_word_variants(const AnalysisPage& page);

// A deep copy of a word list, word by word.
std::vector<testo::ParolaPagina> clone_page_words(const std::vector<testo::ParolaPagina>& words);

}  // namespace velocarta::analysis
