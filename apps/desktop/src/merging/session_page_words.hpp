#pragma once
// The words of an analysed document's pages beyond their text layer: searches read a page's text
// words with the OCR words the analysis stored for it (without the OCR words that disagree with
// the text layer), and the document-wide passes read every page in turn.
#include <cstdint>
#include <expected>
#include <map>
#include <vector>

#include "pdfium/engine_error.hpp"
#include "state/session.hpp"
#include "testo/parola_pagina.hpp"

namespace velocarta::merging {

// The text layers an analysis read, by page counted from 0: each page's words, or the error its
// reading gave. An analysis reads every page once and its document-wide end takes the pages
// from here instead of reading them again.
using TextLayers =
    std::map<std::uint32_t, std::expected<std::vector<testo::ParolaPagina>, pdf::PdfEngineError>>;

// The text layer's words of `page`: a copy of the reading `read` holds for it, else read from
// the document now. The caller holds the session mutex.
std::expected<std::vector<testo::ParolaPagina>, pdf::PdfEngineError> text_layer_words(
    const state::DocumentSession& session, std::uint32_t page, const TextLayers* read = nullptr);

// The text layer's words, then the page's stored OCR words, without every word equal in all its
// fields to a discordant word of the page's OCR check. The caller holds the session mutex.
std::expected<std::vector<testo::ParolaPagina>, pdf::PdfEngineError> session_page_words(
    const state::DocumentSession& session, std::uint32_t page, const TextLayers* read = nullptr);

// The words of one page of a sequence, named by its index so that a page left out never makes
// another take its place.
struct PageWords {
    std::uint32_t page = 0;
    std::vector<testo::ParolaPagina> words;
};

// For each page from `first` up to, not including, `end`: a page with an OCR check gives its text
// layer alone, any other its text layer and its stored OCR words (a page read whole by OCR). A
// page whose text cannot be read is left out. The caller holds the session mutex.
std::vector<PageWords> page_word_sequence(const state::DocumentSession& session,
                                          std::uint32_t first, std::uint32_t end,
                                          const TextLayers* read = nullptr);

}  // namespace velocarta::merging
