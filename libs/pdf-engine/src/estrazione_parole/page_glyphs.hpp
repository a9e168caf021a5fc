#pragma once
// Where the characters of a page's text layer are drawn, for the preflight, which looks at the
// pixels under the letters themselves: a word's box reaches over the font's whole ascent and
// descent, so the paper above and below the letters always shows in it.
#include <cstdint>
#include <span>
#include <vector>

#include "estrazione_parole/page_chars.hpp"
#include "pdfium/page.hpp"
#include "testo/rettangolo.hpp"

namespace velocarta::estrazione_parole {

// One character of the text page, on the displayed page: `glyph` is PDFium's tight box around
// its glyph (where its ink can be), `cell` its loose box (the advance width by the font's
// ascent and descent), of which the words' token boxes are made.
struct PageGlyph {
    std::uint32_t index = 0;  // in PDFium's text page
    std::uint32_t code = 0;   // after the ligature repair; NO_CODE when PDFium gave none
    testo::DocumentRect glyph;
    testo::DocumentRect cell;
    friend bool operator==(const PageGlyph&, const PageGlyph&) = default;
};

// The characters of the table that have a tight box, in index order; a character without a
// loose box takes its tight box as its cell.
std::vector<PageGlyph> page_glyphs(std::span<const PageChar> table,
                                   const pdf::PageGeometry& geometry);

}  // namespace velocarta::estrazione_parole
