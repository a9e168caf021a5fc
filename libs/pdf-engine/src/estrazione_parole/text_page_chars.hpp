#pragma once
// What the extraction reads of a text page's characters through PDFium: the character table of
// the whole page, the characters PDFium finds at the two ends of a rectangle, and the loose
// boxes of a few characters. The caller holds the global PDFium lock.
#include <optional>
#include <span>
#include <vector>

#include "estrazione_parole/char_index.hpp"
#include "estrazione_parole/page_chars.hpp"
#include "pdfium/pdfium_api.hpp"
#include "pdfium/pdfium_lock.hpp"

namespace velocarta::estrazione_parole {

// One record per character index, codes passed together through the ligature repair. Three
// PDFium calls per character: build it only when needed, and at most once per page.
std::vector<PageChar> page_char_table(const pdf::PdfiumLock& lock,
                                      pdf::api::FPDF_TEXTPAGE text_page);

// The same table from a reading of the page's characters: their codes and tight boxes are
// taken from it, and only the loose boxes are asked of PDFium.
std::vector<PageChar> page_char_table(const pdf::PdfiumLock& lock,
                                      pdf::api::FPDF_TEXTPAGE text_page,
                                      const PageCharIndex& reading);

// The table's codes and tight boxes from a reading, without the loose boxes (loose_ok false):
// what finding the characters drawn twice needs of every character.
std::vector<PageChar> codes_and_tight_boxes(const PageCharIndex& reading);

// FPDFText_GetLooseCharBox of one character, normalised; none when PDFium has none.
std::optional<UserSpaceBox> loose_char_box(const pdf::PdfiumLock& lock,
                                           pdf::api::FPDF_TEXTPAGE text_page, std::size_t index);

// True when the characters `first` to `later` are letters of one glyph: each in the same text
// object as the one before it, from the same origin.
bool letters_of_one_glyph(const pdf::PdfiumLock& lock, pdf::api::FPDF_TEXTPAGE text_page,
                          std::size_t first, std::size_t later);

// Where the characters at a rectangle's two ends are looked for: the middle of its left and of
// its right edge, with half the rectangle's size as tolerance, in single precision.
struct EndProbes {
    float left = 0;
    float right = 0;
    float mid = 0;
    float tolerance_x = 0;
    float tolerance_y = 0;
};
EndProbes end_probes(const UserSpaceBox& rect);

// The characters from the one found at the left end (`start`) to the one found at the right end
// (`end`), in index order whichever comes first (right to left text); only one of them when
// only one was found (a negative index is none); none when neither was.
std::optional<std::vector<int>> chars_between_ends(int start, int end);

// chars_between_ends of the characters PDFium finds at the rectangle's ends.
std::optional<std::vector<int>> chars_at_rect_ends(const pdf::PdfiumLock& lock,
                                                   pdf::api::FPDF_TEXTPAGE text_page,
                                                   const UserSpaceBox& rect);

// Records of the given characters with their codes (repaired together) and loose boxes only.
std::vector<PageChar> loose_char_records(const pdf::PdfiumLock& lock,
                                         pdf::api::FPDF_TEXTPAGE text_page,
                                         std::span<const int> indices);

}  // namespace velocarta::estrazione_parole
