/*
 * Finds the characters of a page that meet a rectangle and spells chosen ones as UTF-8. The two
 * steps are linked by table indices: chars_in_rect gives them in ascending order, and
 * text_of_chars follows whatever order it is handed.
 */
#include "estrazione_parole/page_chars.hpp"

#include <algorithm>

#include "estrazione_parole/char_codes.hpp"
#include "testo/rettangolo.hpp"
#include "testo/unicode.hpp"

namespace velocarta::estrazione_parole {

// Each axis is sorted on its own: left 5, bottom 9, right 2, top 1 becomes {2, 1, 5, 9}.
UserSpaceBox normalised_box(float left, float bottom, float right, float top) {
    return {std::min<double>(left, right), std::min<double>(bottom, top),
            std::max<double>(left, right), std::max<double>(bottom, top)};
}

void add_box(UserSpaceBox& box, const UserSpaceBox& other) {
    box.x0 = testo::minimo(box.x0, other.x0);
    box.y0 = testo::minimo(box.y0, other.y0);
    box.x1 = testo::massimo(box.x1, other.x1);
    box.y1 = testo::massimo(box.y1, other.y1);
}

void PrintTo(const UserSpaceBox& box, std::ostream* os) {
    *os << "{" << box.x0 << ", " << box.y0 << ", " << box.x1 << ", " << box.y1 << "}";
}

bool box_meets(const UserSpaceBox& box, const UserSpaceBox& rect) {
    // A box of no width at x = 10 meets a rectangle from 10 to 20, which strict comparisons would
    // miss. A NaN coordinate fails its comparison, so such a box meets nothing.
    return box.x0 <= rect.x1 && box.x1 >= rect.x0 && box.y0 <= rect.y1 && box.y1 >= rect.y0;
}

std::vector<std::size_t> chars_in_rect(std::span<const PageChar> table, const UserSpaceBox& rect) {
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].tight_ok && box_meets(table[i].tight_box, rect)) indices.push_back(i);
    }
    return indices;
}

std::string text_of_chars(std::span<const PageChar> table, std::span<const std::size_t> indices) {
    std::string text;
    for (const auto i : indices) {
        if (i >= table.size()) continue;
        const auto code = table[i].code;
        // Tested before the encoding, so the marker is never written as a character.
        if (code == NO_CODE) {
            text.push_back(' ');
        } else if (!is_dropped_control(code)) {
            testo::aggiungi_utf8(text, static_cast<char32_t>(code));
        }
    }
    return text;
}

}  // namespace velocarta::estrazione_parole
