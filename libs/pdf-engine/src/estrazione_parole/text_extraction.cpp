#include "estrazione_parole/text_extraction.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include <unicode/utf16.h>

#include "estrazione_parole/annotation_words.hpp"
#include "estrazione_parole/char_codes.hpp"
#include "estrazione_parole/char_index.hpp"
#include "estrazione_parole/drawn_again.hpp"
#include "estrazione_parole/ligature_repair.hpp"
#include "estrazione_parole/page_chars.hpp"
#include "estrazione_parole/repeated_text.hpp"
#include "estrazione_parole/text_page_chars.hpp"
#include "estrazione_parole/token_boxes.hpp"
#include "estrazione_parole/vertical_text.hpp"
#include "pdfium/handles.hpp"
#include "pdfium/library.hpp"
#include "pdfium/page.hpp"
#include "pdfium/pdfium_lock.hpp"
#include "testo/spazi.hpp"

namespace velocarta::estrazione_parole {

namespace {

namespace api = pdf::api;

// Render modes whose glyphs are never painted: 3 draws nothing, 7 only clips.
constexpr int RENDER_MODE_INVISIBLE = 3;
constexpr int RENDER_MODE_CLIP = 7;

// Everything one call of the extraction keeps while it walks a page's rectangles.
class PageReader {
  public:
    PageReader(const pdf::PdfiumLock& lock, api::FPDF_TEXTPAGE text_page,
               const pdf::PageGeometry& geometry, std::uint32_t page, CharLookup lookup)
        : lock_(lock), text_page_(text_page), geometry_(geometry), page_(page) {
        // A page whose characters cannot all be read is asked of PDFium, which still answers.
        if (lookup == CharLookup::page_index) index_ = PageCharIndex::read(lock, text_page);
    }

    std::optional<testo::ParolaPagina> rect_word(const UserSpaceBox& rect);
    // A character drawn again over itself is one character here too.
    std::vector<PageGlyph> glyphs() {
        auto all = page_glyphs(table(), geometry_);
        const auto& again = copies().again;
        std::erase_if(all, [&](const PageGlyph& g) {
            return std::binary_search(again.begin(), again.end(), std::size_t{g.index});
        });
        return all;
    }

  private:
    // Made the first time a rectangle needs it, then kept for the page.
    const std::vector<PageChar>& table() {
        if (!table_)
            table_ = index_ ? page_char_table(lock_, text_page_, *index_)
                            : page_char_table(lock_, text_page_);
        return *table_;
    }
    std::vector<std::size_t> chars_in(const UserSpaceBox& rect) {
        return index_ ? index_->chars_meeting(rect) : chars_in_rect(table(), rect);
    }
    // Found once for the page, on its first rectangle. Both lookups read the same codes and
    // boxes: the reading's, or the table's, which holds the same values.
    CopiesOnPage& copies() {
        if (!copies_) {
            copies_.emplace();
            const auto loose = [this](std::size_t i) -> std::optional<UserSpaceBox> {
                if (table_)
                    return (*table_)[i].loose_ok ? std::optional((*table_)[i].loose_box)
                                                 : std::nullopt;
                return loose_char_box(lock_, text_page_, i);
            };
            const auto one_glyph = [this](std::size_t first, std::size_t later) {
                return letters_of_one_glyph(lock_, text_page_, first, later);
            };
            copies_->again =
                index_ ? chars_drawn_again(codes_and_tight_boxes(*index_), loose, one_glyph)
                       : chars_drawn_again(table(), loose, one_glyph);
        }
        return *copies_;
    }
    std::optional<std::vector<int>> ends_of(const UserSpaceBox& rect) {
        if (!index_) return chars_at_rect_ends(lock_, text_page_, rect);
        const auto p = end_probes(rect);
        return chars_between_ends(index_->char_at(p.left, p.mid, p.tolerance_x, p.tolerance_y),
                                  index_->char_at(p.right, p.mid, p.tolerance_x, p.tolerance_y));
    }
    std::span<const api::FPDF_WCHAR> bounded_units(const UserSpaceBox& rect);
    std::string bounded_text(const UserSpaceBox& rect);
    bool is_visible(const std::optional<std::vector<int>>& ends) const;
    std::optional<float> first_valid_angle(const std::optional<std::vector<int>>& ends) const;
    std::vector<UserSpaceBox> token_boxes(const UserSpaceBox& rect, const std::string& text,
                                          const std::optional<ThinnedText>& thinned,
                                          const std::optional<std::vector<int>>& ends);

    const pdf::PdfiumLock& lock_;
    api::FPDF_TEXTPAGE text_page_;
    const pdf::PageGeometry& geometry_;
    std::uint32_t page_;
    std::optional<PageCharIndex> index_;
    std::optional<std::vector<PageChar>> table_;
    std::optional<CopiesOnPage> copies_;
    std::vector<api::FPDF_WCHAR> units_;
    RecentRects window_;
};

// Room for the bounded text of any ordinary rectangle in one call.
constexpr std::size_t BOUNDED_TEXT_ROOM = 512;

// PDFium's bounded text of the rectangle, cut to the length PDFium announces for it. Every call
// scans all the characters of the page, so the text is first asked for straight into a buffer
// with room to spare. The announced length counts characters, not UTF-16 units: the two differ
// only where a surrogate unit appears, and only then, or when the text fills the buffer, is the
// length asked for first. Trailing U+0000 units are dropped by the decoding either way.
std::span<const api::FPDF_WCHAR> PageReader::bounded_units(const UserSpaceBox& rect) {
    if (index_) {
        units_ = index_->bounded_text({static_cast<float>(rect.x0), static_cast<float>(rect.y0),
                                       static_cast<float>(rect.x1), static_cast<float>(rect.y1)});
        return units_;
    }
    const auto& pdfium = pdf::pdfium_api();
    const auto ask = [&](api::FPDF_WCHAR* buffer, std::size_t room) {
        return pdfium.FPDFText_GetBoundedText(text_page_, rect.x0, rect.y1, rect.x1, rect.y0,
                                              buffer, static_cast<int>(room));
    };
    if (units_.size() < BOUNDED_TEXT_ROOM) units_.resize(BOUNDED_TEXT_ROOM);
    const int whole = ask(units_.data(), units_.size());
    if (whole >= 0 && static_cast<std::size_t>(whole) < units_.size()) {
        const std::span<const api::FPDF_WCHAR> text(units_.data(), static_cast<std::size_t>(whole));
        if (std::none_of(text.begin(), text.end(),
                         [](api::FPDF_WCHAR u) { return U16_IS_SURROGATE(u); }))
            return text;
    }
    const int needed = ask(nullptr, 0);
    if (needed <= 0) return {};
    if (units_.size() < static_cast<std::size_t>(needed))
        units_.resize(static_cast<std::size_t>(needed));
    const int written = ask(units_.data(), units_.size());
    if (written <= 0) return {};
    return {units_.data(), static_cast<std::size_t>(std::min(needed, written))};
}

// PDFium's text of the rectangle with the ligature repair applied; empty when there is none or
// it does not decode.
std::string PageReader::bounded_text(const UserSpaceBox& rect) {
    const auto units = bounded_units(rect);
    if (units.empty()) return {};
    auto codes = decode_utf16(units);
    if (!codes) return {};
    return utf8_of_codes(repair_ligature_codes(std::move(*codes)));
}

// Visible unless every character found at the rectangle's ends that has a text object is drawn
// invisibly or only clips; with nothing found we cannot tell, and hiding text wrongly would lose
// it for the review, so it counts as visible.
bool PageReader::is_visible(const std::optional<std::vector<int>>& ends) const {
    if (!ends) return true;
    const auto& pdfium = pdf::pdfium_api();
    for (const int i : *ends) {
        const auto object = pdfium.FPDFText_GetTextObject(text_page_, i);
        if (object == nullptr) continue;
        const int mode = pdfium.FPDFTextObj_GetTextRenderMode(object);
        if (mode != RENDER_MODE_INVISIBLE && mode != RENDER_MODE_CLIP) return true;
    }
    return false;
}

// PDFium answers a negative angle on error; -0 counts as one too (its sign bit is set).
std::optional<float> PageReader::first_valid_angle(
    const std::optional<std::vector<int>>& ends) const {
    if (!ends) return std::nullopt;
    for (const int i : *ends) {
        const float angle = pdf::pdfium_api().FPDFText_GetCharAngle(text_page_, i);
        if (!std::signbit(angle)) return angle;
    }
    return std::nullopt;
}

std::vector<UserSpaceBox> PageReader::token_boxes(const UserSpaceBox& rect, const std::string& text,
                                                  const std::optional<ThinnedText>& thinned,
                                                  const std::optional<std::vector<int>>& ends) {
    if (thinned) return rect_token_boxes(thinned->chars, text);
    std::vector<UserSpaceBox> boxes;
    if (ends) boxes = rect_token_boxes(loose_char_records(lock_, text_page_, *ends), text);
    // The ends may miss characters of a long rectangle; the page table holds them all. The
    // rectangle can also reach over characters of another run (a word running into the next
    // column): characters that do not follow each other in the text page never join one token.
    if (boxes.empty() && testo::conta_token(text) >= 2) {
        const auto& all = table();
        std::vector<PageChar> records;
        std::optional<std::size_t> previous;
        for (const auto i : chars_in(rect)) {
            if (previous && i != *previous + 1) {
                PageChar separator;
                separator.code = NO_CODE;
                records.push_back(separator);
            }
            records.push_back(all[i]);
            previous = i;
        }
        boxes = rect_token_boxes(records, text);
    }
    return boxes;
}

std::optional<testo::ParolaPagina> PageReader::rect_word(const UserSpaceBox& rect) {
    std::string text = bounded_text(rect);
    if (text.empty()) return std::nullopt;

    const auto overlapping = window_.overlapping(rect);
    window_.push(rect);
    const CharsInRect in_rect = [this](const UserSpaceBox& r) { return chars_in(r); };
    std::optional<ThinnedText> thinned;
    auto& copies = this->copies();
    if (!overlapping.empty() || over_copies(rect, copies, in_rect)) {
        thinned = thin_repeated_text(table(), rect, text, overlapping, in_rect, copies);
        // Each character of a page drawn twice goes to one word only.
        if (thinned && !copies.again.empty()) give(copies, thinned->indices);
    }
    if (thinned) {
        // Nothing new left in the rectangle: its text was all drawn before.
        if (testo::senza_spazi(thinned->text).empty()) return std::nullopt;
        text = thinned->text;
    }

    const auto ends = ends_of(rect);
    std::vector<testo::DocumentRect> display_boxes;
    for (const auto& box : token_boxes(rect, text, thinned, ends)) {
        display_boxes.push_back(pdf::rotate_box(geometry_, box.x0, box.y0, box.x1, box.y1));
    }
    testo::ParolaPagina word;
    word.testo = std::move(text);
    word.riquadro = pdf::rotate_box(geometry_, rect.x0, rect.y0, rect.x1, rect.y1);
    word.pagina = page_;
    word.visibile = is_visible(ends);
    word = testo::nuova_parola(std::move(word), std::move(display_boxes));
    const auto angle = first_valid_angle(ends);
    word.verticale = text_runs_across(angle, geometry_.rotation);
    word.verso = text_direction(angle, geometry_.rotation);
    return word;
}

// The words of the page, and its characters' boxes when `glyphs` is given.
std::expected<std::vector<testo::ParolaPagina>, pdf::PdfEngineError> read_page(
    const pdf::PdfDocument& document, std::uint32_t page, CharLookup lookup,
    std::vector<PageGlyph>* glyphs) {
    // Declared first so it is released last, after the text page and the page are closed.
    const pdf::PdfiumLock lock;
    auto loaded = pdf::load_pdf_page(lock, document, page);
    if (!loaded) return std::unexpected(loaded.error());
    const auto geometry = pdf::loaded_page_geometry(lock, *loaded);
    if (!geometry) return std::unexpected(geometry.error());

    const auto& pdfium = pdf::pdfium_api();
    const pdf::TextPage text_page(pdfium.FPDFText_LoadPage(loaded->page_handle()));
    if (!text_page) {
        return std::unexpected(
            pdf::text_error(pdf::PdfEngineErrorKind::ExtractionFailed, TEXT_PAGE_FAILED));
    }
    const int char_count = pdfium.FPDFText_CountChars(text_page.get());

    std::vector<testo::ParolaPagina> words;
    PageReader reader(lock, text_page.get(), *geometry, page, lookup);
    // PDFium's rectangles are those of its last CountRects call, and counting lays them out again
    // over every character of the page. Nothing in the walk counts them anew, so one count holds
    // for all of it; a count per rectangle made pages of many small text objects quadratic.
    const int rect_count = pdfium.FPDFText_CountRects(text_page.get(), 0, char_count);
    for (int i = 0; i < rect_count; ++i) {
        double left = 0, top = 0, right = 0, bottom = 0;
        // A rectangle PDFium cannot give ends the walk; the words so far stand.
        if (pdfium.FPDFText_GetRect(text_page.get(), i, &left, &top, &right, &bottom) == 0) break;
        const auto rect = normalised_box(static_cast<float>(left), static_cast<float>(bottom),
                                         static_cast<float>(right), static_cast<float>(top));
        if (auto word = reader.rect_word(rect)) words.push_back(std::move(*word));
    }

    if (glyphs != nullptr) *glyphs = reader.glyphs();

    auto extra = annotation_words(lock, *loaded, *geometry, page);
    words.insert(words.end(), std::make_move_iterator(extra.begin()),
                 std::make_move_iterator(extra.end()));
    return words;
}

}  // namespace

std::expected<std::vector<testo::ParolaPagina>, pdf::PdfEngineError> extract_page_text(
    const pdf::PdfDocument& document, std::uint32_t page, CharLookup lookup) {
    return read_page(document, page, lookup, nullptr);
}

std::expected<PageTextAndGlyphs, pdf::PdfEngineError> extract_page_text_and_glyphs(
    const pdf::PdfDocument& document, std::uint32_t page) {
    PageTextAndGlyphs text;
    auto words = read_page(document, page, CharLookup::page_index, &text.glyphs);
    if (!words) return std::unexpected(words.error());
    text.words = std::move(*words);
    return text;
}

}  // namespace velocarta::estrazione_parole
