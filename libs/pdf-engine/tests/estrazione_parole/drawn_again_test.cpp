/*
 * Decides which characters of a line are repeats of earlier ones, as when a text is printed twice
 * for a bold look. The characters are built by hand with an advance box and an ink box, and copie
 * supplies the two callbacks that chars_drawn_again asks for boxes and shared glyphs. The result
 * is the list of positions of the copies, the originals left out. The first test varies code,
 * distance and boxes, the second the glyph the letters come from.
 */
#include "estrazione_parole/drawn_again.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace velocarta::estrazione_parole {
namespace {

// One character of a 10-point line: its advance (loose box) from x to x + advance, its ink
// (tight box) inside it, a quarter of the advance off either side.
PageChar carattere(char32_t codice, double x, double avanzamento, double y = 0) {
    // For x = 10 and an advance of 5.6 the loose box spans 10 to 15.6 and the ink 11.4 to 14.2.
    PageChar c;
    c.code = codice;
    c.loose_ok = true;
    c.loose_box = {x, y - 2, x + avanzamento, y + 9};
    c.tight_ok = true;
    c.tight_box = {x + avanzamento / 4, y, x + avanzamento * 3 / 4, y + 7};
    return c;
}

// `glifi` numbers the glyph each character comes from; without it each has its own.
std::vector<std::size_t> copie(const std::vector<PageChar>& caratteri,
                               const std::vector<int>& glifi = {}) {
    return chars_drawn_again(
        caratteri,
        [&](std::size_t i) -> std::optional<UserSpaceBox> {
            // A character without a usable advance box answers nullopt and so cannot be measured
            // as a copy.
            if (!caratteri[i].loose_ok) return std::nullopt;
            return caratteri[i].loose_box;
        },
        [&](std::size_t prima, std::size_t dopo) {
            if (glifi.empty()) return false;
            // Both ends belong to the stretch, hence the + 1. With glyphs {0, 0, 0, 1, 1, 1},
            // positions 0 and 2 share a glyph but 0 and 3 do not.
            return std::all_of(glifi.begin() + static_cast<std::ptrdiff_t>(prima),
                               glifi.begin() + static_cast<std::ptrdiff_t>(dopo) + 1,
                               [&](int g) { return g == glifi[prima]; });
        });
}

TEST(CharsDrawnAgainTest, ACopyAtNearlyTheSamePlaceAndNothingElse) {
    struct Caso {
        std::vector<PageChar> caratteri;
        std::vector<std::size_t> copie;
        std::string_view perche;
    };
    PageChar ff_prima = carattere(U'f', 10, 3.3);
    // The ink of the second f starts at 13.3 + 3.3 / 4 = 14.125, so stretching the first to 14.5
    // makes the two overlap by 0.375, while the advance boxes just touch at 13.3. Judging by ink
    // alone would drop a real letter.
    PageChar ff_dopo = carattere(U'f', 13.3, 3.3);
    // A Times "ff": the hook of the first f reaches over the second one's ink.
    ff_prima.tight_box.x1 = 14.5;
    PageChar senza_sciolto = carattere(U'1', 10.25, 5.6);
    // The box itself keeps its values; the flag alone marks it as unusable.
    senza_sciolto.loose_ok = false;
    // "1 1" drawn, then again a quarter point up: blanks have no ink to compare.
    const auto spazio = [](double x, double y) {
        PageChar c = carattere(U' ', x, 2.8, y);
        // Flattens the ink to no height.
        c.tight_box.y1 = y;
        return c;
    };
    // The share of the advance does not settle it alone: l moves 0.5 of 1.33, about 38 percent,
    // and is a copy, while W moves 2 of 11.3, about 18 percent, and is not.
    const Caso casi[] = {
        {{carattere(U'1', 10, 5.6), spazio(15.6, 0), carattere(U'1', 18.4, 5.6),
          carattere(U'1', 10, 5.6, 0.25), spazio(15.6, 0.25), carattere(U'1', 18.4, 5.6, 0.25)},
         {3, 4, 5},
         "the blank between two copies goes with them"},
        {{carattere(U'1', 10, 5.6), spazio(15.6, 0), carattere(U'1', 10, 5.6)},
         {2},
         "a blank after the original, before the copy, stays"},
        {{carattere(U'1', 10, 5.6), carattere(U'2', 15.6, 5.6), carattere(U'1', 10, 5.6)},
         {2},
         "the same code at the same place, two characters on"},
        {{carattere(U'1', 10, 5.6), carattere(U'1', 10.25, 5.6)}, {1}, "a quarter point along"},
        {{carattere(U'l', 10, 1.33), carattere(U'l', 10.5, 1.33)},
         {1},
         "half a point along, a narrow letter at 6 points"},
        {{carattere(U'1', 10, 5.6), carattere(U'1', 10.25, 5.6, 0.25)}, {1}, "and a quarter up"},
        {{carattere(U'1', 10, 5.6), carattere(U'1', 10, 5.6), carattere(U'1', 10.25, 5.6)},
         {1, 2},
         "drawn three times"},
        {{carattere(U'0', 10, 5.6), carattere(U'0', 15.6, 5.6), carattere(U'0', 21.2, 5.6)},
         {},
         "000: a letter written again a whole advance on"},
        {{ff_prima, ff_dopo}, {}, "ink that overlaps, advances side by side"},
        {{carattere(U'1', 10, 5.6), carattere(U'7', 10, 5.6)}, {}, "another code at the place"},
        {{carattere(U'W', 10, 11.3), carattere(U'W', 12, 11.3)},
         {},
         "two points along: a line printed over another, not a copy"},
        {{carattere(U'1', 10, 5.6), senza_sciolto}, {}, "no advance to measure"},
    };
    for (const auto& caso : casi) EXPECT_EQ(copie(caso.caratteri), caso.copie) << caso.perche;
}

TEST(CharsDrawnAgainTest, TheLettersOfOneGlyphAreNoCopies) {
    // "ffi" set as one glyph: PDFium gives each of its letters the glyph's box.
    const auto legatura = [](double x, double y = 0) {
        return std::vector<PageChar>{carattere(U'f', x, 7.78, y), carattere(U'f', x, 7.78, y),
                                     carattere(U'i', x, 7.78, y)};
    };
    auto riga = legatura(10);
    // The two f have the same code and the same box, so the shared glyph is all that keeps the
    // second from being taken for a copy. With separate glyphs it is one, and the i stays because
    // its code differs.
    EXPECT_EQ(copie(riga, {0, 0, 0}), (std::vector<std::size_t>{})) << "one glyph, three letters";
    EXPECT_EQ(copie(riga, {0, 1, 2}), (std::vector<std::size_t>{1}))
        << "the same letter from two glyphs at one place is a copy";

    // The second glyph is shifted along and up by the same amount, and its letters take positions
    // 3 to 5.
    const auto due_volte = [&](double scarto) {
        auto caratteri = legatura(10);
        const auto copia = legatura(10 + scarto, scarto);
        caratteri.insert(caratteri.end(), copia.begin(), copia.end());
        return caratteri;
    };
    for (const double scarto : {0.0, 0.25}) {
        // Position 4 shares its glyph with position 3, yet still counts as a copy, since it
        // repeats letters of the first glyph.
        EXPECT_EQ(copie(due_volte(scarto), {0, 0, 0, 1, 1, 1}), (std::vector<std::size_t>{3, 4, 5}))
            << "the glyph drawn again " << scarto << " points along is one copy, all its letters";
    }
}

}  // namespace
}  // namespace velocarta::estrazione_parole
