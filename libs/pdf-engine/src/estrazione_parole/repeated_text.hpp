#pragma once
// Text that PDFium reports twice: some producers draw a line again (bold by overprinting, a
// shadow, a second layer), and PDFium's rectangles then hand the same characters out a second
// time inside a rectangle that overlaps a recent one. The later rectangle keeps only the
// characters no overlapping recent rectangle holds — and only when its own characters spell its
// text, since otherwise we cannot tell which characters the text is made of.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "estrazione_parole/page_chars.hpp"

namespace velocarta::estrazione_parole {

// The last three rectangles whose text was not empty, oldest first.
class RecentRects {
  public:
    // The entries that overlap `rect` strictly (touching edges do not count).
    std::vector<UserSpaceBox> overlapping(const UserSpaceBox& rect) const;
    // Appends `rect`; the oldest entry leaves when there would be more than three.
    void push(const UserSpaceBox& rect);
    std::span<const UserSpaceBox> entries() const { return {entries_.data(), size_}; }

  private:
    std::array<UserSpaceBox, 3> entries_{};
    std::size_t size_ = 0;
};

// A rectangle's text with the repeated characters taken out, the records of those it kept and
// their indices (ascending).
struct ThinnedText {
    std::string text;
    std::vector<PageChar> chars;
    std::vector<std::size_t> indices;
};

// A page's characters drawn over themselves (chars_drawn_again) and those already given to a
// word made where such copies lay, both ascending. A rectangle over copies keeps neither: the
// rectangle of the first drawing keeps its own characters, and that of the second drawing,
// which holds the same characters again, keeps nothing.
struct CopiesOnPage {
    std::vector<std::size_t> again;
    std::vector<std::size_t> given;
};

// Ascending indices of the table's characters that meet a rectangle: chars_in_rect, or an
// index's answer to the same question.
using CharsInRect = std::function<std::vector<std::size_t>(const UserSpaceBox&)>;

// Records the characters of a word made over copies as given.
void give(CopiesOnPage& copies, std::span<const std::size_t> indices);

// True when a character that meets `rect` is a copy.
bool over_copies(const UserSpaceBox& rect, const CopiesOnPage& copies, const CharsInRect& in_rect);

// The thinned text of `rect` (whose repaired text is `text`) against the overlapping recent
// rectangles and, where the rectangle lies over copies, against the copies and the characters
// already given; none when the rectangle goes on unchanged.
std::optional<ThinnedText> thin_repeated_text(std::span<const PageChar> table,
                                              const UserSpaceBox& rect, std::string_view text,
                                              std::span<const UserSpaceBox> overlapping,
                                              const CharsInRect& in_rect,
                                              const CopiesOnPage& copies = {});
// The same, finding the characters with chars_in_rect.
std::optional<ThinnedText> thin_repeated_text(std::span<const PageChar> table,
                                              const UserSpaceBox& rect, std::string_view text,
                                              std::span<const UserSpaceBox> overlapping,
                                              const CopiesOnPage& copies = {});

}  // namespace velocarta::estrazione_parole
