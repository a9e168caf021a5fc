/*
 * Checks how rect_token_boxes pairs the words found in a page's character records with the tokens
 * of an expected text, giving one box per token. `caratteri` builds the records on a fixed grid,
 * so each expected box follows from the character positions in the table row. The result is all or
 * nothing: one differing token or one letter without a box empties the whole list. A separate test
 * covers a coordinate that is NaN.
 */
#include "estrazione_parole/token_boxes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "estrazione_parole/char_codes.hpp"

namespace velocarta::estrazione_parole {
namespace {

using namespace std::literals;

// One record per character, character i with the loose box x 10i to 10i + 8; `senza_riquadro`
// marks the positions without a loose box.
std::vector<PageChar> caratteri(std::u32string_view codici,
                                std::u32string_view senza_riquadro = U"") {
    std::vector<PageChar> record;
    for (std::size_t i = 0; i < codici.size(); ++i) {
        PageChar c;
        // U+FFFF in a table string stands for NO_CODE, so a row can place the marker between
        // ordinary characters.
        c.code = codici[i] == U'\uFFFF' ? NO_CODE : codici[i];
        // Positions past the end of the mask keep their box: U"...x" takes it from index 3 alone,
        // and the empty default from none.
        c.loose_ok = i >= senza_riquadro.size() || senza_riquadro[i] != U'x';
        c.loose_box = {10.0 * static_cast<double>(i), 0, 10.0 * static_cast<double>(i) + 8, 10};
        record.push_back(c);
    }
    return record;
}

using Riquadri = std::vector<UserSpaceBox>;

TEST(RectTokenBoxesTest, MatchAndMismatch) {
    struct Caso {
        // An owning string, because the U+0000 row needs its `s` suffix: built from a plain
        // literal, the text would end at the null, after "ab".
        std::u32string codici;
        std::u32string senza_riquadro;
        std::string testo;
        Riquadri attesi;
        const char* perche;
    };
    // A word's box runs from 10 x its first index to 10 x its last index + 8. In "ab  cd" the
    // second word holds indices 4 and 5, hence 40 to 58.
    const Caso casi[] = {
        {U"ab cd ef",
         U"",
         "ab cd ef",
         {{0, 0, 18, 10}, {30, 0, 48, 10}, {60, 0, 78, 10}},
         "three tokens, all boxed"},
        {U"ab cd ef", U"...x", "ab cd ef", {}, "one letter without a loose box spoils them all"},
        {U"ab  cd", U"", "ab cd", {{0, 0, 18, 10}, {40, 0, 58, 10}}, "two separators in a row"},
        {U" ab ", U"", "ab", {{10, 0, 28, 10}}, "separators at both ends"},
        {U"ab\uFFFFcd",
         U"",
         "ab cd",
         {{0, 0, 18, 10}, {30, 0, 48, 10}},
         "the no-code marker separates"},
        {U"ab\u0000cd"s, U"", "ab cd", {{0, 0, 18, 10}, {30, 0, 48, 10}}, "U+0000 separates"},
        {U"ab\u00A0cd",
         U"",
         "ab\u00A0cd",
         {{0, 0, 18, 10}, {30, 0, 48, 10}},
         "a no-break space separates"},
        {U"a\u0002b",
         U"",
         "ab",
         {{0, 0, 28, 10}},
         "a control character widens the box, adds no text"},
        {U"a\u0002b",
         U".x",
         "ab",
         {{0, 0, 28, 10}},
         "a control character without box is passed over"},
        {U"\u0002ab", U"", "ab", {{0, 0, 28, 10}}, "a control character may open the word"},
        {U"a\u0002b",
         U"",
         "a\u0002b",
         {{0, 0, 28, 10}},
         "controls left out of the expected tokens too"},
        {U"ab cd", U"", "ab cx", {}, "a token spelled differently"},
        {U"ab cd", U"", "ab", {}, "more words than tokens"},
        {U"abcd", U"", "ab cd", {}, "fewer words than tokens"},
        {U"ab \u0002", U"", "ab \u0002", {}, "a token of control characters alone"},
        {U"", U"", "", {}, "no characters, no token"},
        {U"   ", U"", "   ", {}, "separators only"},
        {U"\u0002", U"", "a", {}, "a word of controls alone spells nothing"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(rect_token_boxes(caratteri(caso.codici, caso.senza_riquadro), caso.testo),
                  caso.attesi)
            << caso.perche;
    }
}

// The left edge of `a` is NaN, so the word's x0 comes from `b`, 10; x1 is 18 in any case.
TEST(RectTokenBoxesTest, NanCoordinatesGiveWay) {
    auto record = caratteri(U"ab");
    record[0].loose_box.x0 = std::numeric_limits<double>::quiet_NaN();
    const auto riquadri = rect_token_boxes(record, "ab");
    // ASSERT stops the test here on a wrong size, before element 0 is read.
    ASSERT_EQ(riquadri.size(), 1u);
    EXPECT_EQ(riquadri[0], (UserSpaceBox{10, 0, 18, 10}));
}

}  // namespace
}  // namespace velocarta::estrazione_parole
