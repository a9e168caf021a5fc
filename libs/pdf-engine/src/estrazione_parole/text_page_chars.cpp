/*
 * Reads a text page's characters into PageChar records, either by asking PDFium for everything or
 * by taking codes and tight boxes from a PageCharIndex and asking only for the loose boxes. In
 * both cases the codes are gathered first, repaired as one sequence and then stored back by
 * position. For a single rectangle, two probe points give two character indices, and these become
 * a run of indices whose records can be read on their own. The lock parameters are not used in the
 * bodies: they make the caller show that it holds the lock, which the helpers without such a
 * parameter rely on.
 */
#include "estrazione_parole/text_page_chars.hpp"

#include <algorithm>
#include <cstdint>

#include "estrazione_parole/char_codes.hpp"
#include "estrazione_parole/ligature_repair.hpp"
#include "pdfium/library.hpp"

namespace velocarta::estrazione_parole {

namespace {

// When PDFium has no box, loose_ok becomes false and loose_box keeps its earlier value, so the
// flag has to be tested before the box is used.
void read_loose_box(pdf::api::FPDF_TEXTPAGE text_page, int index, PageChar& c) {
    pdf::api::FS_RECTF r{};
    c.loose_ok = pdf::pdfium_api().FPDFText_GetLooseCharBox(text_page, index, &r) != 0;
    if (c.loose_ok) c.loose_box = normalised_box(r.left, r.bottom, r.right, r.top);
}

void read_tight_box(pdf::api::FPDF_TEXTPAGE text_page, int index, PageChar& c) {
    double left = 0, right = 0, bottom = 0, top = 0;
    // PDFium's order here is left, right, bottom, top.
    c.tight_ok =
        pdf::pdfium_api().FPDFText_GetCharBox(text_page, index, &left, &right, &bottom, &top) != 0;
    if (c.tight_ok) {
        // The doubles are narrowed to float before normalising, the precision in which the loose
        // box already arrives.
        c.tight_box = normalised_box(static_cast<float>(left), static_cast<float>(bottom),
                                     static_cast<float>(right), static_cast<float>(top));
    }
}

// The codes of the characters, repaired together so a run split over records is judged whole.
std::vector<std::uint32_t> repaired_codes(pdf::api::FPDF_TEXTPAGE text_page,
                                          std::span<const int> indices) {
    std::vector<std::uint32_t> codes;
    codes.reserve(indices.size());
    for (const int i : indices)
        codes.push_back(code_of_unicode(pdf::pdfium_api().FPDFText_GetUnicode(text_page, i)));
    // Callers match the result to their characters by position, so the repair has to return as
    // many codes as it receives.
    return repair_ligature_codes(std::move(codes));
}

}  // namespace

std::vector<PageChar> page_char_table(const pdf::PdfiumLock&, pdf::api::FPDF_TEXTPAGE text_page) {
    const int count = pdf::pdfium_api().FPDFText_CountChars(text_page);
    // A negative count is PDFium's error answer; it gives the same empty table as a page without
    // characters.
    if (count <= 0) return {};
    std::vector<int> indices(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) indices[static_cast<std::size_t>(i)] = i;
    const auto codes = repaired_codes(text_page, indices);
    std::vector<PageChar> table(indices.size());
    for (int i = 0; i < count; ++i) {
        auto& c = table[static_cast<std::size_t>(i)];
        c.code = codes[static_cast<std::size_t>(i)];
        read_loose_box(text_page, i, c);
        read_tight_box(text_page, i, c);
    }
    return table;
}

std::vector<PageChar> codes_and_tight_boxes(const PageCharIndex& reading) {
    std::vector<std::uint32_t> codes;
    codes.reserve(reading.size());
    for (std::size_t i = 0; i < reading.size(); ++i)
        codes.push_back(code_of_unicode(reading.at(i).unicode));
    codes = repair_ligature_codes(std::move(codes));
    std::vector<PageChar> table(reading.size());
    for (std::size_t i = 0; i < reading.size(); ++i) {
        auto& c = table[i];
        const auto& raw = reading.at(i);
        c.code = codes[i];
        // Set without a test, because the entries of a reading carry their box values directly.
        // The loose box is left for the caller to fill.
        c.tight_ok = true;
        c.tight_box = normalised_box(raw.left, raw.bottom, raw.right, raw.top);
    }
    return table;
}

std::vector<PageChar> page_char_table(const pdf::PdfiumLock&, pdf::api::FPDF_TEXTPAGE text_page,
                                      const PageCharIndex& reading) {
    auto table = codes_and_tight_boxes(reading);
    // The position in the reading serves as PDFium's character index, so the reading must come
    // from this same text page with no character left out or moved.
    for (std::size_t i = 0; i < table.size(); ++i)
        read_loose_box(text_page, static_cast<int>(i), table[i]);
    return table;
}

std::optional<UserSpaceBox> loose_char_box(const pdf::PdfiumLock&,
                                           pdf::api::FPDF_TEXTPAGE text_page, std::size_t index) {
    PageChar c;
    read_loose_box(text_page, static_cast<int>(index), c);
    if (!c.loose_ok) return std::nullopt;
    return c.loose_box;
}

bool letters_of_one_glyph(const pdf::PdfiumLock&, pdf::api::FPDF_TEXTPAGE text_page,
                          std::size_t first, std::size_t later) {
    const auto& pdfium = pdf::pdfium_api();
    const auto object = pdfium.FPDFText_GetTextObject(text_page, static_cast<int>(first));
    double x = 0, y = 0;
    // A null object has to fail here: later characters without an object would otherwise compare
    // equal to it.
    if (object == nullptr ||
        pdfium.FPDFText_GetCharOrigin(text_page, static_cast<int>(first), &x, &y) == 0)
        return false;
    // Each character is compared with the first one. When later is not greater than first the loop
    // does not run, and the answer is true.
    for (std::size_t k = first + 1; k <= later; ++k) {
        double kx = 0, ky = 0;
        // The origins must be exactly equal; a tolerance could join separate glyphs that are set
        // very close together.
        if (pdfium.FPDFText_GetTextObject(text_page, static_cast<int>(k)) != object ||
            pdfium.FPDFText_GetCharOrigin(text_page, static_cast<int>(k), &kx, &ky) == 0 ||
            kx != x || ky != y)
            return false;
    }
    return true;
}

// A rectangle from (10, 100) to (30, 112) gives left 10, right 30, mid 106 and the tolerances 10
// and 6.
EndProbes end_probes(const UserSpaceBox& rect) {
    // The rectangle is held in single precision; the probe points are worked out in it too.
    const auto left = static_cast<float>(rect.x0);
    const auto bottom = static_cast<float>(rect.y0);
    const auto right = static_cast<float>(rect.x1);
    const auto top = static_cast<float>(rect.y1);
    return {left, right, bottom + (top - bottom) * 0.5f, (right - left) * 0.5f,
            (top - bottom) * 0.5f};
}

// For example, s = 7 and e = 4 give 4, 5, 6, 7, just as s = 4 and e = 7 do, while s = -1 and e = 4
// give only 4.
std::optional<std::vector<int>> chars_between_ends(int s, int e) {
    if (s < 0 && e < 0) return std::nullopt;
    if (e < 0) return std::vector<int>{s};
    if (s < 0) return std::vector<int>{e};
    // Right-to-left text keeps its characters in reading order, so the one at the left end
    // comes last: the run is the same from the smaller index to the larger. Taking none instead
    // would report visible Hebrew or Arabic text as never painted and lose its token boxes.
    const int first = std::min(s, e);
    const int last = std::max(s, e);
    std::vector<int> indices;
    indices.reserve(static_cast<std::size_t>(last - first) + 1);
    // The counter is wider than int so that stepping past last cannot overflow, even when last is
    // the largest int.
    for (std::int64_t i = first; i <= last; ++i) indices.push_back(static_cast<int>(i));
    return indices;
}

// The two questions differ only in x. When both ends hit the same character, the run is that one
// index.
std::optional<std::vector<int>> chars_at_rect_ends(const pdf::PdfiumLock&,
                                                   pdf::api::FPDF_TEXTPAGE text_page,
                                                   const UserSpaceBox& rect) {
    const auto p = end_probes(rect);
    const auto& pdfium = pdf::pdfium_api();
    // -1 is no character there, -3 an error; any negative answer is nothing found.
    return chars_between_ends(
        pdfium.FPDFText_GetCharIndexAtPos(text_page, p.left, p.mid, p.tolerance_x, p.tolerance_y),
        pdfium.FPDFText_GetCharIndexAtPos(text_page, p.right, p.mid, p.tolerance_x, p.tolerance_y));
}

// Record k belongs to indices[k], not to character k of the page. The repair sees only these
// codes, not their neighbours on the page.
std::vector<PageChar> loose_char_records(const pdf::PdfiumLock&, pdf::api::FPDF_TEXTPAGE text_page,
                                         std::span<const int> indices) {
    const auto codes = repaired_codes(text_page, indices);
    std::vector<PageChar> records(indices.size());
    for (std::size_t k = 0; k < indices.size(); ++k) {
        records[k].code = codes[k];
        read_loose_box(text_page, indices[k], records[k]);
    }
    return records;
}

}  // namespace velocarta::estrazione_parole
