#include "estrazione_parole/char_index.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "pdfium/library.hpp"

namespace velocarta::estrazione_parole {

namespace {

// CFX_FloatRect::Normalize: a pair is swapped only when it compares the wrong way round, so a
// NaN stays where it is.
PdfiumRect normalised(PdfiumRect r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.bottom > r.top) std::swap(r.bottom, r.top);
    return r;
}

PdfiumRect rect_of(const RawChar& c) {
    return {c.left, c.bottom, c.right, c.top};
}

// The box a character can occupy whatever PDFium's tests make of it: a NaN on an axis leaves
// that axis unbounded (such a box is kept aside by the index and offered to every question).
testo::DocumentRect reach_of(const RawChar& c) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    testo::DocumentRect box{-infinity, -infinity, infinity, infinity};
    if (!std::isnan(c.left) && !std::isnan(c.right)) {
        box.x0 = std::min(c.left, c.right);
        box.x1 = std::max(c.left, c.right);
    }
    if (!std::isnan(c.bottom) && !std::isnan(c.top)) {
        box.y0 = std::min(c.bottom, c.top);
        box.y1 = std::max(c.bottom, c.top);
    }
    return box;
}

// The region around a point within half the tolerance each way, widened by far more than the
// rounding of PDFium's single-precision sums, so no character it accepts falls outside.
testo::DocumentRect around(float x, float y, float tolerance_x, float tolerance_y) {
    const double half_x = std::fabs(double{tolerance_x}) / 2;
    const double half_y = std::fabs(double{tolerance_y}) / 2;
    const double pad_x = (std::fabs(double{x}) + half_x) * 1e-5 + 1e-30;
    const double pad_y = (std::fabs(double{y}) + half_y) * 1e-5 + 1e-30;
    return {x - half_x - pad_x, y - half_y - pad_y, x + half_x + pad_x, y + half_y + pad_y};
}

// UTF-16 as PDFium's ToUTF16LE writes a code: a pair for U+10000 to U+10FFFF, any other value
// cut to its low 16 bits.
void append_utf16(std::vector<std::uint16_t>& units, std::uint32_t code) {
    if (code >= 0x10000 && code <= 0x10FFFF) {
        const std::uint32_t v = code - 0x10000;
        units.push_back(static_cast<std::uint16_t>(0xD800 + (v >> 10)));
        units.push_back(static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)));
    } else {
        units.push_back(static_cast<std::uint16_t>(code));
    }
}

}  // namespace

bool pdfium_contains(const PdfiumRect& rect, float x, float y) {
    const PdfiumRect n = normalised(rect);
    return x <= n.right && x >= n.left && y <= n.top && y >= n.bottom;
}

bool pdfium_intersects(const PdfiumRect& query, const PdfiumRect& box) {
    PdfiumRect a = normalised(query);
    const PdfiumRect b = normalised(box);
    a.left = std::max(a.left, b.left);
    a.bottom = std::max(a.bottom, b.bottom);
    a.right = std::min(a.right, b.right);
    a.top = std::min(a.top, b.top);
    // An intersection turned the wrong way round is reset to an empty one.
    if (a.left > a.right || a.bottom > a.top) return false;
    return !(a.left >= a.right || a.bottom >= a.top);
}

PageCharIndex::PageCharIndex(std::vector<RawChar> chars) : chars_(std::move(chars)) {
    std::vector<testo::DocumentRect> reach;
    reach.reserve(chars_.size());
    nonspace_before_.reserve(chars_.size() + 1);
    nonspace_before_.push_back(0);
    for (const auto& c : chars_) {
        reach.push_back(reach_of(c));
        nonspace_before_.push_back(nonspace_before_.back() + (c.unicode != U' ' ? 1 : 0));
    }
    tree_ = testo::IndiceRiquadri(reach);
}

std::optional<PageCharIndex> PageCharIndex::read(const pdf::PdfiumLock&,
                                                 pdf::api::FPDF_TEXTPAGE text_page) {
    const auto& pdfium = pdf::pdfium_api();
    const int count = pdfium.FPDFText_CountChars(text_page);
    std::vector<RawChar> chars;
    if (count > 0) chars.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        double left = 0, right = 0, bottom = 0, top = 0;
        double x = 0, y = 0;
        // PDFium's order here is left, right, bottom, top.
        if (pdfium.FPDFText_GetCharBox(text_page, i, &left, &right, &bottom, &top) == 0 ||
            pdfium.FPDFText_GetCharOrigin(text_page, i, &x, &y) == 0) {
            return std::nullopt;
        }
        // PDFium keeps these in single precision: the narrowing gives its values back exactly.
        chars.push_back({static_cast<float>(left), static_cast<float>(bottom),
                         static_cast<float>(right), static_cast<float>(top),
                         pdfium.FPDFText_GetUnicode(text_page, i), static_cast<float>(y)});
    }
    return PageCharIndex(std::move(chars));
}

void PageCharIndex::candidates(const testo::DocumentRect& region) {
    found_.clear();
    tree_.incontrati(region, found_);
    std::sort(found_.begin(), found_.end());
}

int PageCharIndex::char_at(float x, float y, float tolerance_x, float tolerance_y) {
    candidates(around(x, y, tolerance_x, tolerance_y));
    // The first character holding the point wins; before it, the nearest within the tolerance
    // by the sum of its distances, ties to the first, none at 10,000 points or more.
    const bool tolerant = !(tolerance_x <= 0 && tolerance_y <= 0);
    int nearest = -1;
    double x_distance = 5000;
    double y_distance = 5000;
    for (const auto i : found_) {
        const PdfiumRect own = rect_of(chars_[i]);
        if (pdfium_contains(own, x, y)) return static_cast<int>(i);
        if (!tolerant) continue;
        const PdfiumRect r = normalised(own);
        const PdfiumRect grown{r.left - tolerance_x / 2, r.bottom - tolerance_y / 2,
                               r.right + tolerance_x / 2, r.top + tolerance_y / 2};
        if (!pdfium_contains(grown, x, y)) continue;
        const double dx = std::min(std::fabs(x - r.left), std::fabs(x - r.right));
        const double dy = std::min(std::fabs(y - r.bottom), std::fabs(y - r.top));
        if (dy + dx < x_distance + y_distance) {
            y_distance = dy;
            x_distance = dx;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

std::vector<std::uint16_t> PageCharIndex::bounded_text(const PdfiumRect& rect) {
    const PdfiumRect q = normalised(rect);
    candidates({q.left, q.bottom, q.right, q.top});

    // PDFium walks every character of the page in index order; the characters outside the
    // rectangle matter only through the gaps between those inside it: a gap that starts with a
    // space right after a character taken gives one space, and a gap holding anything but
    // spaces asks for a line break before the next character taken, when that one stands at
    // another height than the last break.
    std::vector<std::uint32_t> codes;
    float line_y = 0;
    bool after_taken = false;
    bool line_break = false;
    std::size_t next = 0;  // first index not yet walked
    const auto spaces_only = [&](std::size_t from, std::size_t to) {
        return nonspace_before_[to] == nonspace_before_[from];
    };
    for (const auto i : found_) {
        const RawChar& c = chars_[i];
        if (!pdfium_intersects(rect, rect_of(c))) continue;
        if (i > next) {
            std::size_t from = next;
            if (after_taken) {
                if (chars_[from].unicode == U' ') {
                    codes.push_back(U' ');
                    line_break = false;
                } else {
                    line_break = true;
                }
                after_taken = false;
                ++from;
            }
            if (!spaces_only(from, i)) line_break = true;
        }
        if (std::fabs(line_y - c.origin_y) > 0 && !after_taken && line_break) {
            line_y = c.origin_y;
            if (!codes.empty()) {
                codes.push_back(U'\r');
                codes.push_back(U'\n');
            }
        }
        after_taken = true;
        line_break = false;
        if (c.unicode != 0) codes.push_back(c.unicode);
        next = i + 1;
    }
    if (after_taken && next < chars_.size() && chars_[next].unicode == U' ') codes.push_back(U' ');

    std::vector<std::uint16_t> units;
    units.reserve(codes.size());
    for (const auto code : codes) append_utf16(units, code);
    units.resize(std::min(units.size(), codes.size()));
    return units;
}

std::vector<std::size_t> PageCharIndex::chars_meeting(const UserSpaceBox& rect) {
    candidates({rect.x0, rect.y0, rect.x1, rect.y1});
    std::vector<std::size_t> indices;
    for (const auto i : found_) {
        const RawChar& c = chars_[i];
        if (box_meets(normalised_box(c.left, c.bottom, c.right, c.top), rect)) indices.push_back(i);
    }
    return indices;
}

}  // namespace velocarta::estrazione_parole
