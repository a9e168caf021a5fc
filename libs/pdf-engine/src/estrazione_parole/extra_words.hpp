#pragma once
// The words of a page as the rest of the system sees them once a document has been analysed:
// the text layer's words, then copies of the words the analysis stored for the page (read by
// OCR from its drawn parts). The stored words belong to the document's session; this only reads
// them.
#include <cstdint>
#include <expected>
#include <map>
#include <vector>

#include "pdfium/document.hpp"
#include "pdfium/engine_error.hpp"
#include "testo/parola_pagina.hpp"

namespace velocarta::estrazione_parole {

// A document session's extra words: by page number counted from 0, in page order.
using ExtraWords = std::map<std::uint32_t, std::vector<testo::ParolaPagina>>;

// Appends copies of the words stored under exactly `page`; an absent or empty entry adds nothing.
void append_extra_words(std::vector<testo::ParolaPagina>& words, const ExtraWords& extra,
                        std::uint32_t page);

// extract_page_text, then the page's extra words; its error unchanged. Takes the global PDFium
// lock only through the extraction.
std::expected<std::vector<testo::ParolaPagina>, pdf::PdfEngineError> page_words_with_extra(
    const pdf::PdfDocument& document, const ExtraWords& extra, std::uint32_t page);

}  // namespace velocarta::estrazione_parole
