/*
 * Checks the functions that judge one token's text alone: cutting it to its core, testing its
 * characters, and recognising dates, UEB shapes and court numbers. No page or record is built;
 * each test passes literals and compares the answer. The functions differ in how they treat the
 * edges: forma_causa still recognises a number inside brackets or before a final period, while
 * e_data refuses "1.2.2020." for that same period.
 */
#include "riferimenti/forme_numero.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace velocarta::riferimenti {
namespace {

// Refusal is nullopt and never an empty view: "(«." loses all its characters to trimming and still
// gives nullopt.
TEST(NucleoRiferimento, TrimsEdgesAndRefusesForeignCharacters) {
    struct Caso {
        std::string_view testo;
        std::optional<std::string_view> nucleo;
        std::string_view perche;
    };
    // Edge characters are cut, but inner ones must belong to a number. In "1'234'567" each
    // apostrophe has a digit on both sides and stays; in "1''2" neither has, so the whole token is
    // refused instead of being shortened.
    const Caso casi[] = {
        {"(4A_123/2020),", "4A_123/2020", "brackets and comma"},
        {"«12.2019.1»", "12.2019.1", "guillemets"},
        {"“RF18”;", "RF18", "typographic quotes"},
        {"#123:", "123", "hash in front, colon behind"},
        {"1'234'567", "1'234'567", "apostrophes between digits stay"},
        {"1’234", "1’234", "typographic apostrophe between digits"},
        {"12-34567-8.", "12-34567-8", "trailing period is no part of the number"},
        {"A'B", std::nullopt, "apostrophe between letters"},
        {"1''2", std::nullopt, "two apostrophes"},
        {"Zürich", std::nullopt, "non-ASCII letter"},
        {"12 34", std::nullopt, "a blank inside"},
        {"12%", std::nullopt, "percent sign"},
        {"", std::nullopt, "empty"},
        {"(«.", std::nullopt, "only trimmed punctuation"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(nucleo_riferimento(caso.testo), caso.nucleo) << caso.perche;

    // The core is a view into the token, not a copy.
    const std::string_view token = "(123)";
    // The offset is 1 because the bracket is one byte; a guillemet would take two in UTF-8. The
    // view stays valid only as long as the token's own text.
    EXPECT_EQ(nucleo_riferimento(token)->data(), token.data() + 1);
}

// Looser than the core in one way, since "Grundstück" passes here and "Zürich" has no core, and
// stricter in another, since underscore and inner apostrophe are refused. Punctuation alone is not
// enough: "),"  fails although "Nr.12):" may contain both kinds of sign.
TEST(CaratteriRiferimento, LettersDigitsSeparatorsAndNumericSigns) {
    EXPECT_TRUE(caratteri_riferimento("CHE-123.456"));
    EXPECT_TRUE(caratteri_riferimento("Nr.12):"));
    EXPECT_TRUE(caratteri_riferimento("Grundstück"));
    EXPECT_TRUE(caratteri_riferimento("m²"));
    EXPECT_FALSE(caratteri_riferimento("4A_123/")) << "underscore";
    EXPECT_FALSE(caratteri_riferimento("1'234")) << "apostrophe";
    EXPECT_FALSE(caratteri_riferimento("),"));
    EXPECT_FALSE(caratteri_riferimento(""));
}

// The two separators may differ, as in "1.2-1000", and the year 1000 passes while 3000 doesn't.
// "+1.2.2020" guards against a number parser that accepts a sign. "12.2019.123" must fail, because
// it is a court number that would otherwise be lost as a date.
TEST(EData, DayMonthFourDigitYear) {
    struct Caso {
        std::string_view testo;
        bool data;
    };
    constexpr Caso casi[] = {
        {"1.2.2020", true},    {"01-02-2020", true}, {"31/12/1999", true},   {"1.2-1000", true},
        {"1.2.20", false},     {"32.1.2020", false}, {"1.13.2020", false},   {"0.1.2020", false},
        {"1.2.3000", false},   {"1.2.2020.", false}, {"1.2.202a", false},    {"+1.2.2020", false},
        {"001.2.2020", false}, {"1..2020", false},   {"12.2019.123", false},
    };
    for (const auto& caso : casi) EXPECT_EQ(e_data(caso.testo), caso.data) << caso.testo;
}

// One to six digits, exactly one capital, a period and the ending have to fill the whole text:
// "1A.UEBX" fails for one character too many.
TEST(FormaUeb, DigitsCapitalPointAndUebOrYear) {
    EXPECT_TRUE(forma_ueb("12345A.UEB"));
    EXPECT_TRUE(forma_ueb("1B.2020"));
    EXPECT_TRUE(forma_ueb("123456Z.2020"));
    EXPECT_FALSE(forma_ueb("1b.2020")) << "small letter";
    EXPECT_FALSE(forma_ueb("1234567A.2020")) << "seven digits";
    EXPECT_FALSE(forma_ueb("1AB.2020")) << "two capitals";
    EXPECT_FALSE(forma_ueb("1A.UEBX"));
    EXPECT_FALSE(forma_ueb("1A.202"));
}

// The result has three values because the page rules treat the two kinds of match differently: in
// the page tests a federal number stands without doubt, while "LB190012" alone is marked as
// needing confirmation.
TEST(FormaCausa, CourtShapesInTheirOrder) {
    struct Caso {
        std::string_view testo;
        FormaCausa forma;
        std::string_view perche;
    };
    // Several refusals hang on one detail. "CH123456" and "ZH123456" have the same two capitals
    // and six digits as "LB190012", so only their letters exclude them. "12.2019.1.5" has one
    // period too many for Ticino and no final letter for the dotted number. "LB19001" needs a
    // suffix such as "-O" to make up for its missing digit.
    constexpr Caso casi[] = {
        {"4A_123/2020", FormaCausa::federale, "Federal court"},
        {"5P.1234/2006", FormaCausa::federale, "Federal court with a period"},
        {"4A_123/2020.", FormaCausa::federale, "trailing period trimmed"},
        {"(12C_1/1999),", FormaCausa::federale, "two digits, brackets"},
        {"4A_123/20", FormaCausa::nessuna, "two-digit year"},
        {"4A_12345/2020", FormaCausa::nessuna, "five-digit number"},
        {"LB190012", FormaCausa::altra, "Zurich, six digits"},
        {"UE190123-O", FormaCausa::altra, "Zurich with chamber letter"},
        {"PS190045-O/U", FormaCausa::altra, "Zurich with both letters"},
        {"LB19001-O", FormaCausa::altra, "five digits need the suffix"},
        {"LB19001", FormaCausa::nessuna, "five digits without suffix"},
        {"LB1900123", FormaCausa::nessuna, "seven digits"},
        {"LB190012-OU", FormaCausa::nessuna, "two letters after the dash"},
        {"CH123456", FormaCausa::nessuna, "CH is no chamber"},
        {"ZH123456", FormaCausa::nessuna, "a canton code is no chamber"},
        {"12.2019.123", FormaCausa::altra, "Ticino"},
        {"12.2019.1", FormaCausa::altra, "Ticino, one-digit number"},
        {"12.2019.12345", FormaCausa::nessuna, "Ticino, five digits"},
        {"12.1899.1", FormaCausa::nessuna, "Ticino, year from the 1800s"},
        {"12.2019.1.5", FormaCausa::nessuna, "three periods"},
        {"C/12345/2019", FormaCausa::altra, "Geneva"},
        {"ACJC/123/2020", FormaCausa::altra, "Geneva, chamber of five letters"},
        {"P/1234/2019-XY", FormaCausa::altra, "Geneva with suffix"},
        {"c/123/2019", FormaCausa::nessuna, "Geneva, small letter"},
        {"C/123/2100", FormaCausa::nessuna, "Geneva, year out of range"},
        {"C/123/2019/1", FormaCausa::nessuna, "three slashes"},
        {"123e4567-e89b-12d3-a456-426614174000", FormaCausa::altra, "identifier in UUID form"},
        {"abcdefab-abcd-abcd-abcd-abcdefabcdef", FormaCausa::nessuna, "UUID without a digit"},
        {"123e4567-e89b-12d3-a456-42661417400", FormaCausa::nessuna, "UUID group too short"},
        {"12345A.UEB", FormaCausa::altra, "UEB"},
        {"123.456.78.9a", FormaCausa::altra, "dotted number"},
        {"123.456.78.12b", FormaCausa::altra, "dotted number, two digits"},
        {"123.456.78.9", FormaCausa::nessuna, "dotted number without letter"},
        {"123456", FormaCausa::nessuna, "plain number"},
        {"", FormaCausa::nessuna, "empty"},
        {"(.)", FormaCausa::nessuna, "only punctuation"},
    };
    for (const auto& caso : casi) EXPECT_EQ(forma_causa(caso.testo), caso.forma) << caso.perche;
}

}  // namespace
}  // namespace velocarta::riferimenti
