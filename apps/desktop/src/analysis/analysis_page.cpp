/*
 * Runs the OCR comparison of a text page and derives alternative word lists from its result; the
 * comparison must come first, since without a successful one there are no alternatives.
 */
#include "analysis/analysis_page.hpp"

#include <string>
#include <utility>

#include "pdfium/engine_error.hpp"

namespace velocarta::analysis {

void ocr_page_for_analysis(AnalysisPage& page, const AnalysisServices& services,
                           const ocr::OpzioniOcr& options) {
    if (page.text_page_ocr || page.whole_page_input) return;
    // An unrendered page stores an error instead of leaving the field empty, so analyze_document
    // can dereference the optional for every text page it processes.
    if (!page.comparison_input) {
        page.text_page_ocr = std::unexpected(std::string(RESA_PAGINA_FALLITA));
        return;
    }
    auto lettura = services.ocr(*page.comparison_input, options);
    if (!lettura) {
        page.text_page_ocr = std::unexpected(pdf::messaggio(lettura.error()));
        return;
    }
    page.text_page_ocr = compare_ocr_with_text(page.text_words, *lettura);
}

std::vector<std::vector<testo::ParolaPagina>> page_word_variants(const AnalysisPage& page) {
    // The outer test is whether a comparison ran, the inner whether it succeeded.
    if (!page.text_page_ocr || !*page.text_page_ocr) return {};
    return comparison_word_variants(page.text_words, **page.text_page_ocr);
}

std::vector<testo::ParolaPagina> clone_page_words(const std::vector<testo::ParolaPagina>& words) {
    std::vector<testo::ParolaPagina> copia;
    copia.reserve(words.size());
    for (const auto& parola : words) copia.push_back(testo::clona_parola_pagina(parola));
    return copia;
}

}  // namespace velocarta::analysis
