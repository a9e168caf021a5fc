#pragma once
// Characters drawn a second time over themselves. Some writers draw a line twice, at the same
// place or a fraction of a point apart: a fake bold, an overprint, a payment slip whose fields
// are printed again. PDFium drops such a copy only when it follows the original within a few
// text objects and is cut into the same pieces; otherwise it keeps both, its rectangles hand
// out both, and the copies ran into the words ("CH44 3199 … 2CH44 3199 …") and failed every
// check digit. A copy is a character with the same code as an earlier one at nearly the same
// place: the centres of their loose boxes (the advance, not the ink) lie less than half the
// smaller side of either box apart along both axes, and less than a point.
//
// Why, measured on fixture lines in Helvetica, Times and Courier from 6 to 12 points: a copy
// 0.25 points off lies at most 0.19 of that side away, one 0.5 points off at most 0.38 (a narrow
// letter at 6 points); a letter really written twice lies a whole advance on, 1.0 of the side
// (Mississippi, 000, ..., 1111), 0.87 at the least (Times "ff", whose ink overlaps). The point
// keeps a line printed over another a couple of points along (a correction, a stamp) two texts:
// its wide letters would pass the share, its narrow ones not, and cut a word in two.
//
// A ligature is not a copy: fonts set with ligatures draw "ff", "ffi" or "ffl" as one glyph
// whose Unicode map gives two or three letters, and PDFium hands out each letter with the
// glyph's box. The letters of one glyph follow each other in the text page, in one text object,
// from one origin; a copy is another drawing, in another text object, or later in the same one
// after other characters (PDFium itself drops a glyph drawn again at once over itself).
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "estrazione_parole/page_chars.hpp"

namespace velocarta::estrazione_parole {

// The loose box of character `index`, none when PDFium has none.
using LooseBoxOf = std::function<std::optional<UserSpaceBox>(std::size_t index)>;

// True when the characters `first` to `later` (first < later) are letters of one glyph.
using OneGlyph = std::function<bool(std::size_t first, std::size_t later)>;

// Ascending indices of the characters that repeat an earlier character of `chars` (codes after
// the ligature repair, tight boxes). Only characters whose ink overlaps an earlier one of the
// same code are candidates, so the loose boxes are asked for those alone, and whether they are
// letters of one glyph only for those with the very same box.
std::vector<std::size_t> chars_drawn_again(std::span<const PageChar> chars,
                                           const LooseBoxOf& loose_box, const OneGlyph& one_glyph);

}  // namespace velocarta::estrazione_parole
