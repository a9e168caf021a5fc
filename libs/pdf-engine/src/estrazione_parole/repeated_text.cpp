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
                                              std::span<const UserSpaceBox> overlapping) {
    return thin_repeated_text(table, rect, text, overlapping,
                              [table](const UserSpaceBox& r) { return chars_in_rect(table, r); });
}

std::optional<ThinnedText> thin_repeated_text(std::span<const PageChar> table,
                                              const UserSpaceBox& rect, std::string_view text,
                                              std::span<const UserSpaceBox> overlapping,
                                              const CharsInRect& in_rect) {
    const auto own = in_rect(rect);
    // Characters that do not spell the text leave nothing to take out safely.
    if (spelling(text_of_chars(table, own)) != spelling(text)) return std::nullopt;

    // chars_in_rect answers ascending indices, so merging keeps the seen set sorted.
    std::vector<std::size_t> seen;
    for (const auto& other : overlapping) {
        const auto theirs = in_rect(other);
        std::vector<std::size_t> merged;
        merged.reserve(seen.size() + theirs.size());
        std::set_union(seen.begin(), seen.end(), theirs.begin(), theirs.end(),
                       std::back_inserter(merged));
        seen = std::move(merged);
    }
    std::vector<std::size_t> kept;
    kept.reserve(own.size());
    std::set_difference(own.begin(), own.end(), seen.begin(), seen.end(), std::back_inserter(kept));
    if (kept.size() == own.size()) return std::nullopt;

    ThinnedText thinned;
    thinned.text = text_of_chars(table, kept);
    thinned.chars.reserve(kept.size());
    for (const auto i : kept) thinned.chars.push_back(table[i]);
    return thinned;
}

}  // namespace velocarta::estrazione_parole
