#pragma once
// The characters of a text page as plain records, and the two questions the extraction asks of
// them: which characters lie in a rectangle, and what text a choice of characters spells.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace velocarta::estrazione_parole {

// A box in PDF user space (points, y upwards), x0 <= x1 and y0 <= y1 once normalised.
struct UserSpaceBox {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    friend bool operator==(const UserSpaceBox&, const UserSpaceBox&) = default;
};

// The box spanned by two corners given in any order. PDFium's values are single precision;
// the narrowing here is what makes two readings of the same corner compare equal.
UserSpaceBox normalised_box(float left, float bottom, float right, float top);

// Grows `box` to cover `other`; a NaN coordinate gives way to the other value.
void add_box(UserSpaceBox& box, const UserSpaceBox& other);

void PrintTo(const UserSpaceBox& box, std::ostream* os);

struct PageChar {
    bool loose_ok = false;
    UserSpaceBox loose_box;  // meaningless without loose_ok
    bool tight_ok = false;
    UserSpaceBox tight_box;  // meaningless without tight_ok
    std::uint32_t code = 0;  // after the ligature repair; NO_CODE when PDFium gave none
};

// `box` meets `rect`, edges included.
bool box_meets(const UserSpaceBox& box, const UserSpaceBox& rect);

// Ascending indices of the characters with a tight box that meets `rect`, edges included.
std::vector<std::size_t> chars_in_rect(std::span<const PageChar> table, const UserSpaceBox& rect);

// The text of the characters at `indices`, in that order: indices outside the table are passed
// over, the no-code marker reads as a space, control codes other than U+0009-U+000D are left out.
std::string text_of_chars(std::span<const PageChar> table, std::span<const std::size_t> indices);

}  // namespace velocarta::estrazione_parole
