#pragma once
// What the extraction reads of a text page's characters through PDFium: the character table of
// the whole page, the characters PDFium finds at the two ends of a rectangle, and the loose
// boxes of a few characters. The caller holds the global PDFium lock.
#include <optional>
#include <span>
#include <vector>

#include "estrazione_parole/page_chars.hpp"
#include "pdfium/pdfium_api.hpp"
#include "pdfium/pdfium_lock.hpp"

namespace velocarta::estrazione_parole {

// One record per character index, codes passed together through the ligature repair. Three
// PDFium calls per character: build it only when needed, and at most once per page.
std::vector<PageChar> page_char_table(const pdf::PdfiumLock& lock,
                                      pdf::api::FPDF_TEXTPAGE text_page);

// The characters from the one PDFium finds at the rectangle's left end to the one at its right
// end (half the rectangle's size as tolerance), in index order whichever end comes first (right
// to left text); only one of them when PDFium finds only one; none when it finds neither.
std::optional<std::vector<int>> chars_at_rect_ends(const pdf::PdfiumLock& lock,
                                                   pdf::api::FPDF_TEXTPAGE text_page,
                                                   const UserSpaceBox& rect);

// Records of the given characters with their codes (repaired together) and loose boxes only.
std::vector<PageChar> loose_char_records(const pdf::PdfiumLock& lock,
                                         pdf::api::FPDF_TEXTPAGE text_page,
                                         std::span<const int> indices);

}  // namespace velocarta::estrazione_parole
