/*
 * Checks how UTF-16 units are decoded into code points, and which code points count as character
 * codes. Both tests compare plain return values, so no document or library is opened. A single
 * unpaired surrogate makes the whole decoding nullopt, while an empty list of units succeeds with
 * no codes.
 */
#include "estrazione_parole/char_codes.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace velocarta::estrazione_parole {
namespace {

TEST(DecodeUtf16Test, PairsTrailingZerosAndLoneSurrogates) {
    struct Caso {
        std::vector<std::uint16_t> unita;
        std::optional<std::vector<std::uint32_t>> attesi;
        const char* perche;
    };
    // The pair 0xD83D, 0xDE00 decodes as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    const Caso casi[] = {
        {{'A', 0x00E9}, std::vector<std::uint32_t>{'A', 0x00E9}, "plain units"},
        {{'A', 0, 0}, std::vector<std::uint32_t>{'A'}, "trailing U+0000 removed"},
        {{0, 'A'}, std::vector<std::uint32_t>{0, 'A'}, "a leading U+0000 stays"},
        {{0xD83D, 0xDE00}, std::vector<std::uint32_t>{0x1F600}, "a surrogate pair"},
        {{'A', 0xD83D}, std::nullopt, "a lone high surrogate at the end"},
        {{0xDE00, 'A'}, std::nullopt, "a lone low surrogate"},
        {{0xD83D, 'A'}, std::nullopt, "a high surrogate before a letter"},
        {{}, std::vector<std::uint32_t>{}, "no units"},
        {{0, 0}, std::vector<std::uint32_t>{}, "only the terminator"},
    };
    for (const auto& caso : casi) EXPECT_EQ(decode_utf16(caso.unita), caso.attesi) << caso.perche;
}

TEST(CodeOfUnicodeTest, SurrogatesAndValuesPastUnicodeAreNoCode) {
    EXPECT_EQ(code_of_unicode('a'), std::uint32_t{'a'});
    // The edges on both sides: 0x10FFFF is the last Unicode value, 0xD800 and 0xDFFF are the ends
    // of the surrogate range. Zero is a code, distinct from NO_CODE.
    EXPECT_EQ(code_of_unicode(0x10FFFF), 0x10FFFFu);
    EXPECT_EQ(code_of_unicode(0x110000), NO_CODE);
    EXPECT_EQ(code_of_unicode(0xD800), NO_CODE);
    EXPECT_EQ(code_of_unicode(0xDFFF), NO_CODE);
    EXPECT_EQ(code_of_unicode(0), 0u);
}

}  // namespace
}  // namespace velocarta::estrazione_parole
