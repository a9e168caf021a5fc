#pragma once
// The words of a page's text layer: every text rectangle of PDFium's text page whose text
// survives becomes one page word with its box on the displayed page, one box per token where
// the characters allow it, and the flags visible and vertical; the words of filled form fields
// and free-text annotations follow.
#include <cstdint>
#include <expected>
#include <vector>

#include "estrazione_parole/page_glyphs.hpp"
#include "pdfium/document.hpp"
#include "pdfium/engine_error.hpp"
#include "testo/parola_pagina.hpp"

namespace velocarta::estrazione_parole {

// The text of a text page that PDFium cannot open.
inline constexpr const char* TEXT_PAGE_FAILED = "PdfiumLibraryInternalError(Unknown)";

// Where a rectangle's text and the characters at its ends are found. The program reads the
// page's characters once into an index by position. Asking PDFium instead scans every
// character of the page for each question, which makes a page of many small rectangles cost the
// square of its characters; that way stays only as the reference the index is checked against.
enum class CharLookup { page_index, pdfium_scan };

// Takes and releases the global PDFium lock itself: the caller must not hold it. Errors are those
// of loading the page and reading its geometry, or ExtractionFailed when there is no text page;
// everything else PDFium fails at only costs a word, a box or a flag. Both lookups give the same
// words.
std::expected<std::vector<testo::ParolaPagina>, pdf::PdfEngineError> extract_page_text(
    const pdf::PdfDocument& document, std::uint32_t page,
    CharLookup lookup = CharLookup::page_index);

// The words of extract_page_text and, read from the same text page, the boxes of every character
// of the text layer (page_glyphs.hpp), for the preflight.
struct PageTextAndGlyphs {
    std::vector<testo::ParolaPagina> words;
    std::vector<PageGlyph> glyphs;
};
std::expected<PageTextAndGlyphs, pdf::PdfEngineError> extract_page_text_and_glyphs(
    const pdf::PdfDocument& document, std::uint32_t page);

}  // namespace velocarta::estrazione_parole
