#pragma once
// The page viewer's two commands. `render_page` answers one page as raw bytes: width and height
// as little-endian u32, then the RGB triplets row by row from the top, no JSON around them.
// `page_words` answers the page's words in reading order, one item per white-space piece, each
// with its box, for the viewer's text mode. A text page compared with OCR gives a line whose OCR
// reading disagrees with its text layer twice, both readings mixed left to right in one line:
// each piece says whether it is that second reading, so the viewer chooses from one of them.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pdfium/render.hpp"
#include "runtime/command.hpp"
#include "state/session.hpp"
#include "testo/parola_pagina.hpp"
#include "testo/rettangolo.hpp"

namespace velocarta::commands {

// The length of the answer for a raster of this size, worked out in 64 bits:
// 8 + 3 × width × height.
std::uint64_t render_page_answer_length(pdf::RasterSize size);

// The answer of `render_page` for one page of an open document: the header and the pixels in one
// buffer allocated at its final size, the pixels rendered straight into it. The caller holds the
// session mutex; the PDFium lock is taken inside.
std::expected<std::vector<std::uint8_t>, pdf::PdfEngineError> render_page_answer(
    const pdf::PdfDocument& document, std::uint32_t page, std::uint32_t dpi);

struct PageWordView {
    std::string text;  // one piece of a word, as it stands
    testo::DocumentRect box;
    bool visible = true;  // some word of the piece's line is visible
    // Read by OCR on a line that also has words of the text layer: the line's words a second
    // time, in OCR's spelling.
    bool second_reading = false;
    friend bool operator==(const PageWordView&, const PageWordView&) = default;
};

// The pieces of the words, line after line from the top, words left to right, pieces in text
// order: a piece's own box when its word has one per piece, else the word's box. The first
// `text_layer_count` words are the text layer's (with annotations and form fields), the rest
// were read by OCR.
std::vector<PageWordView> page_word_views(std::span<const testo::ParolaPagina> words,
                                          std::size_t text_layer_count);

// The words of a session's page as the viewer gets them: the text layer's, annotations and form
// fields, then those the analysis read by OCR.
std::expected<std::vector<PageWordView>, pdf::PdfEngineError> session_page_word_views(
    const state::DocumentSession& session, std::uint32_t page);

// [{text, x0, y0, x1, y1, visible, second_reading}], a coordinate that is not finite as null.
nlohmann::ordered_json serialize_page_words(std::span<const PageWordView> words);

runtime::CommandDefinition render_page_command();
runtime::CommandDefinition page_words_command();

std::vector<runtime::CommandDefinition> page_view_commands();

}  // namespace velocarta::commands
