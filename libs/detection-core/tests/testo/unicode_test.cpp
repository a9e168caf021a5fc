#include "testo/unicode.hpp"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <cstdint>

namespace velocarta::testo {
namespace {

TEST(Unicode, WhiteSpaceShortcutAgreesWithIcu) {
    for (char32_t c = 0; c < 0x3100; ++c) {
        ASSERT_EQ(e_spazio_bianco(c),
                  u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE) != 0)
            << static_cast<std::uint32_t>(c);
    }
}

TEST(Unicode, MinuscoloAsciiAndFullMapping) {
    EXPECT_EQ(minuscolo("GmbH & Co. KG"), "gmbh & co. kg") << "ASCII";
    EXPECT_EQ(minuscolo("@[`{Z"), "@[`{z") << "only A-Z change";
    EXPECT_EQ(minuscolo("MÜLLER"), "müller");
    EXPECT_EQ(minuscolo("\u039F\u0394\u039F\u03A3"), "\u03BF\u03B4\u03BF\u03C2") << "final sigma";
    EXPECT_EQ(minuscolo("K"), "k") << "Kelvin sign, three bytes to one";
    EXPECT_EQ(minuscolo(""), "");
}

TEST(Unicode, IllFormedBytesBecomeReplacementCharacters) {
    EXPECT_EQ(utf8_ben_formato("atto\xFF.pdf"), "atto\uFFFD.pdf");
    EXPECT_EQ(utf8_ben_formato("Z\xC3\xBCrich"), "Z\u00FCrich");
    EXPECT_EQ(utf8_ben_formato("\xC3"), "\uFFFD") << "a cut-off sequence";
    EXPECT_EQ(utf8_ben_formato(""), "");
}

}  // namespace
}  // namespace velocarta::testo
