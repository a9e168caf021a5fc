/*
 * Checks how text that PDFium hands out more than once is cut down to one reading. Characters are
 * picked from a table by rectangle, spelled out as text, and compared with the text PDFium gave
 * for that rectangle; those held by a recent rectangle, or marked as copies, are then taken out.
 * No result means that the rectangle stays as it was, while a result with empty text means that
 * nothing new is left in it. The tests build their tables by hand, so the positions can be worked
 * out on paper.
 */
#include "estrazione_parole/repeated_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "estrazione_parole/char_codes.hpp"

namespace velocarta::estrazione_parole {
namespace {

using namespace std::literals;

// Characters of `testo` side by side on one line: character i spans x from 10i to 10i + 8.
std::vector<PageChar> riga(std::u32string_view testo) {
    std::vector<PageChar> tabella;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        PageChar c;
        c.code = testo[i];
        c.tight_ok = true;
        // The gap of 2 between neighbours lets a rectangle end between two characters without
        // touching either.
        c.tight_box = {10.0 * static_cast<double>(i), 0, 10.0 * static_cast<double>(i) + 8, 10};
        c.loose_ok = true;
        c.loose_box = c.tight_box;
        tabella.push_back(c);
    }
    return tabella;
}

TEST(CharsInRectTest, EdgesIncludedAndBoxlessCharactersLeftOut) {
    auto tabella = riga(U"abcde");
    // The d lies at x 30-38, inside the rectangle below, and is left out just because it has no
    // ink box. The e starts at 40, the rectangle's right edge, and counts.
    tabella[3].tight_ok = false;
    const std::vector<std::size_t> attesi = {1, 2, 4};
    EXPECT_EQ(chars_in_rect(tabella, {18, 0, 40, 10}), attesi)
        << "x = 18 touches the right edge of b";
    EXPECT_TRUE(chars_in_rect(tabella, {0, 10.5, 50, 20}).empty()) << "above the line";
}

TEST(TextOfCharsTest, NoCodeIsASpaceAndControlsGo) {
    // The sv suffix keeps the length of the literal; without it the text would end at the embedded
    // U+0000. The tab is a control character too, yet it stays.
    auto tabella = riga(U"a\u0002b\u0000c\td"sv);
    tabella[2].code = NO_CODE;
    const std::vector<std::size_t> indici = {0, 1, 2, 3, 4, 5, 6, 99};
    EXPECT_EQ(text_of_chars(tabella, indici), "a c\td")
        << "U+0002 and U+0000 go, the marker is a space, index 99 lies outside the table";
    const std::vector<std::size_t> rovesciati = {4, 0};
    EXPECT_EQ(text_of_chars(tabella, rovesciati), "ca") << "the given order, not the table's";
}

TEST(RecentRectsTest, ThreeEntriesAndStrictOverlap) {
    RecentRects finestra;
    finestra.push({0, 0, 10, 10});
    finestra.push({20, 0, 30, 10});
    finestra.push({40, 0, 50, 10});
    // The window holds three rectangles, so this fourth push drops the first.
    finestra.push({60, 0, 70, 10});
    ASSERT_EQ(finestra.entries().size(), 3u);
    EXPECT_EQ(finestra.entries().front(), (UserSpaceBox{20, 0, 30, 10})) << "the oldest left";
    EXPECT_TRUE(finestra.overlapping({0, 0, 10, 10}).empty())
        << "the entry that left no longer counts";
    EXPECT_TRUE(finestra.overlapping({30, 0, 40, 10}).empty()) << "touching edges do not overlap";
    // It cuts into 20-30 and 40-50 but not 60-70; the answers come oldest first.
    const auto sovrapposti = finestra.overlapping({25, 5, 45, 15});
    ASSERT_EQ(sovrapposti.size(), 2u);
    EXPECT_EQ(sovrapposti[0], (UserSpaceBox{20, 0, 30, 10}));
    EXPECT_EQ(sovrapposti[1], (UserSpaceBox{40, 0, 50, 10}));
}

TEST(ThinRepeatedTextTest, KeepsOnlyCharactersNoRecentRectangleHolds) {
    const auto tabella = riga(U"abcdefghijk");
    const UserSpaceBox dopo{30, 0, 108, 10};   // characters 3 to 10
    const UserSpaceBox recente{0, 0, 48, 10};  // characters 0 to 4
    const UserSpaceBox recente_vuoto{0, 11, 48,
                                     20};  // overlaps the rectangle but holds no character
    const std::vector<UserSpaceBox> uno = {recente};

    // The rectangle holds "defghijk"; d and e also lie in the recent one, which leaves six
    // characters.
    const auto assottigliato = thin_repeated_text(tabella, dopo, "defghijk", uno);
    ASSERT_TRUE(assottigliato.has_value());
    EXPECT_EQ(assottigliato->text, "fghijk");
    ASSERT_EQ(assottigliato->chars.size(), 6u);
    EXPECT_EQ(assottigliato->chars.front().code, std::uint32_t{'f'});

    // The literal is split because f is a hexadecimal digit: written in one piece, the escape \x02
    // would swallow it.
    EXPECT_EQ(thin_repeated_text(tabella, dopo,
                                 "de\x02"
                                 "fghijk",
                                 uno)
                  ->text,
              "fghijk")
        << "control characters of the text do not stop the comparison";

    const std::vector<UserSpaceBox> tutto = {{0, 0, 110, 10}};
    // An empty text with a value differs from no value: the caller learns that the rectangle can
    // be dropped, not that it must be kept whole.
    const auto niente = thin_repeated_text(tabella, dopo, "defghijk", tutto);
    ASSERT_TRUE(niente.has_value()) << "every character was seen before";
    EXPECT_EQ(niente->text, "");
    EXPECT_TRUE(niente->chars.empty());

    EXPECT_FALSE(thin_repeated_text(tabella, dopo, "defghijkdefghijk", uno).has_value())
        << "characters that do not spell the text: the rectangle stays whole";
    const std::vector<UserSpaceBox> vuoto = {recente_vuoto};
    EXPECT_FALSE(thin_repeated_text(tabella, dopo, "defghijk", vuoto).has_value())
        << "nothing of the rectangle seen before";

    // The first rectangle holds a to d. The second starts at 95, inside j at 90-98, and reaches
    // over k, so a partly covered character counts as seen. What remains is e to i.
    const std::vector<UserSpaceBox> due = {{0, 0, 38, 10}, {95, 0, 120, 10}};
    EXPECT_EQ(thin_repeated_text(tabella, dopo, "defghijk", due)->text, "efghi")
        << "seen from two rectangles";
}

TEST(ThinRepeatedTextTest, ALineDrawnTwiceGivesItsCharactersToTheFirstDrawingOnly) {
    // "abc" drawn, then drawn again over itself: PDFium's rectangle of either drawing holds both.
    auto tabella = riga(U"abc");
    const auto copia = riga(U"abc");
    // The table now spells "abcabc", with characters 0 and 3, 1 and 4, 2 and 5 in the same places.
    tabella.insert(tabella.end(), copia.begin(), copia.end());
    const UserSpaceBox disegno{0, 0, 28, 10};
    // Characters 3 to 5 are marked as copies; the second list starts empty.
    CopiesOnPage copie{{3, 4, 5}, {}};

    ASSERT_TRUE(over_copies(disegno, copie,
                            [&](const UserSpaceBox& r) { return chars_in_rect(tabella, r); }));
    // No recent rectangles are passed, so whatever is removed goes because of the copies alone.
    const auto primo = thin_repeated_text(tabella, disegno, "abcabc", {}, copie);
    ASSERT_TRUE(primo.has_value());
    EXPECT_EQ(primo->text, "abc");
    EXPECT_EQ(primo->indices, (std::vector<std::size_t>{0, 1, 2}));
    // This has to stand between the two readings: it records that characters 0 to 2 have been
    // handed out, and the second reading of the same rectangle comes out empty because of it.
    give(copie, primo->indices);

    const auto secondo = thin_repeated_text(tabella, disegno, "abcabc", {}, copie);
    ASSERT_TRUE(secondo.has_value());
    EXPECT_EQ(secondo->text, "") << "the second drawing's rectangle holds nothing new";

    EXPECT_FALSE(thin_repeated_text(tabella, disegno, "abcabc", {}).has_value())
        << "without copies the rectangle stays whole";
    // The characters end at x = 28, so a rectangle starting at 40 holds none of them.
    EXPECT_FALSE(over_copies({40, 0, 60, 10}, copie, [&](const UserSpaceBox& r) {
        return chars_in_rect(tabella, r);
    })) << "a rectangle beside the copies";
}

}  // namespace
}  // namespace velocarta::estrazione_parole
