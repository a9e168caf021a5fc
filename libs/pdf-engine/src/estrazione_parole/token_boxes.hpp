#pragma once
// Token boxes of a text rectangle: the characters of the rectangle are grouped into words at
// white space, and their loose boxes become one box per token — but only when the words spell
// exactly the rectangle's tokens. Any doubt gives no boxes, and the word keeps its one box.
#include <span>
#include <string_view>
#include <vector>

#include "estrazione_parole/page_chars.hpp"

namespace velocarta::estrazione_parole {

// Boxes in PDF user space, one per white-space token of `text`, or none.
std::vector<UserSpaceBox> rect_token_boxes(std::span<const PageChar> chars, std::string_view text);

}  // namespace velocarta::estrazione_parole
