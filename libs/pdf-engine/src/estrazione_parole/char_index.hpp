#pragma once
// One reading of a text page's characters (box, code and origin as PDFium keeps them) with an
// index by position over their boxes. The extraction asks three questions of each rectangle:
// its bounded text, the characters at its two ends, and the characters that meet it. PDFium
// answers the first two by scanning every character of the page, so a page of many small
// rectangles cost the square of its characters; here each question costs about a logarithm
// plus what it finds. The answers are PDFium's own: its tests are repeated in single precision,
// in its order, the NaN cases included.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "estrazione_parole/page_chars.hpp"
#include "pdfium/pdfium_api.hpp"
#include "pdfium/pdfium_lock.hpp"
#include "testo/indice_riquadri.hpp"

namespace velocarta::estrazione_parole {

// A character as PDFium's text page holds it: its box corners as FPDFText_GetCharBox gives
// them (not normalised), its code as FPDFText_GetUnicode gives it, and the height of its origin.
struct RawChar {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
    std::uint32_t unicode = 0;
    float origin_y = 0;
};

// PDFium's rectangle tests, on its single-precision rectangles (left, bottom, right, top).
struct PdfiumRect {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
};
// CFX_FloatRect::Contains.
bool pdfium_contains(const PdfiumRect& rect, float x, float y);
// IsRectIntersect of the text page: the intersection is not empty.
bool pdfium_intersects(const PdfiumRect& query, const PdfiumRect& box);

class PageCharIndex {
  public:
    explicit PageCharIndex(std::vector<RawChar> chars);

    // Reads every character of the text page once; none when PDFium will not give a character's
    // box or origin, since its questions could then not be answered as PDFium would.
    static std::optional<PageCharIndex> read(const pdf::PdfiumLock& lock,
                                             pdf::api::FPDF_TEXTPAGE text_page);

    std::size_t size() const { return chars_.size(); }
    const RawChar& at(std::size_t index) const { return chars_[index]; }

    // The questions are not const: they share one scratch list, so one index serves one thread.

    // FPDFText_GetCharIndexAtPos: the first character whose box holds the point, else the one
    // nearest it within the tolerance (its box grown by half the tolerance), else -1.
    int char_at(float x, float y, float tolerance_x, float tolerance_y);

    // FPDFText_GetBoundedText as UTF-16 units, without the terminating zero, cut as a reader
    // that asks for the length first gets it: to as many units as the text has characters.
    std::vector<std::uint16_t> bounded_text(const PdfiumRect& rect);

    // chars_in_rect of the page character table made from this reading: ascending indices of
    // the characters whose normalised box meets `rect`, edges included.
    std::vector<std::size_t> chars_meeting(const UserSpaceBox& rect);

  private:
    // The characters whose box may meet `region`, ascending, in found_.
    void candidates(const testo::DocumentRect& region);

    std::vector<RawChar> chars_;
    testo::IndiceRiquadri tree_;
    // nonspace_before_[i]: characters before index i whose code is not U+0020, for the gaps
    // between the characters a bounded text takes.
    std::vector<std::uint32_t> nonspace_before_;
    std::vector<std::uint32_t> found_;
};

}  // namespace velocarta::estrazione_parole
