#include "estrazione_parole/repeated_text.hpp"

#include <algorithm>
#include <iterator>

#include "estrazione_parole/char_codes.hpp"
#include "testo/unicode.hpp"

namespace velocarta::estrazione_parole {

std::vector<UserSpaceBox> RecentRects::overlapping(const UserSpaceBox& rect) const {
    std::vector<UserSpaceBox> found;
    for (const auto& e : entries()) {
        if (e.x0 < rect.x1 && e.x1 > rect.x0 && e.y0 < rect.y1 && e.y1 > rect.y0)
            found.push_back(e);
    }
    return found;
}

void RecentRects::push(const UserSpaceBox& rect) {
    if (size_ == entries_.size()) {
        std::shift_left(entries_.begin(), entries_.end(), 1);
        --size_;
    }
    entries_[size_++] = rect;
}

namespace {

// The characters that identify a text: no dropped controls, and no white space, which PDFium
// generates itself (the line break it puts at the end of a line has a box of no width there,
// inside any rectangle that reaches over that point, but a bounded text includes it only when
// it crosses the line's end).
std::string spelling(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto start = pos;
        const auto c = testo::prossimo_carattere(text, pos);
        if (!is_dropped_control(c) && !testo::e_spazio_bianco(c))
            kept.append(text.substr(start, pos - start));
    }
    return kept;
}

}  // namespace

std::optional<ThinnedText> thin_repeated_text(std::span<const PageChar> table,
                                              const UserSpaceBox& rect, std::string_view text,
                                              std::span<const UserSpaceBox> overlapping,
                                              const CopiesOnPage& copies) {
    return thin_repeated_text(
        table, rect, text, overlapping,
        [table](const UserSpaceBox& r) { return chars_in_rect(table, r); }, copies);
}

namespace {

// Adds the ascending indices `more` to the ascending set `set`.
void add_indices(std::vector<std::size_t>& set, std::span<const std::size_t> more) {
    std::vector<std::size_t> merged;
    merged.reserve(set.size() + more.size());
    std::set_union(set.begin(), set.end(), more.begin(), more.end(), std::back_inserter(merged));
    set = std::move(merged);
}

bool share_an_index(std::span<const std::size_t> a, std::span<const std::size_t> b) {
    for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i] == b[j]) return true;
        a[i] < b[j] ? ++i : ++j;
    }
    return false;
}

}  // namespace

void give(CopiesOnPage& copies, std::span<const std::size_t> indices) {
    add_indices(copies.given, indices);
}

bool over_copies(const UserSpaceBox& rect, const CopiesOnPage& copies, const CharsInRect& in_rect) {
    return !copies.again.empty() && share_an_index(in_rect(rect), copies.again);
}

std::optional<ThinnedText> thin_repeated_text(std::span<const PageChar> table,
                                              const UserSpaceBox& rect, std::string_view text,
                                              std::span<const UserSpaceBox> overlapping,
                                              const CharsInRect& in_rect,
                                              const CopiesOnPage& copies) {
    const auto own = in_rect(rect);
    // Characters that do not spell the text leave nothing to take out safely.
    if (spelling(text_of_chars(table, own)) != spelling(text)) return std::nullopt;

    // chars_in_rect answers ascending indices, so merging keeps the seen set sorted.
    std::vector<std::size_t> seen;
    for (const auto& other : overlapping) add_indices(seen, in_rect(other));
    if (share_an_index(own, copies.again)) {
        add_indices(seen, copies.again);
        add_indices(seen, copies.given);
    }
    std::vector<std::size_t> kept;
    kept.reserve(own.size());
    std::set_difference(own.begin(), own.end(), seen.begin(), seen.end(), std::back_inserter(kept));
    if (kept.size() == own.size()) return std::nullopt;

    ThinnedText thinned;
    thinned.text = text_of_chars(table, kept);
    thinned.chars.reserve(kept.size());
    for (const auto i : kept) thinned.chars.push_back(table[i]);
    thinned.indices = std::move(kept);
    return thinned;
}

}  // namespace velocarta::estrazione_parole
