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

TEST(Unicode, IllFormedBytesBecomeReplacementCharacters) {
    EXPECT_EQ(utf8_ben_formato("atto\xFF.pdf"), "atto\uFFFD.pdf");
    EXPECT_EQ(utf8_ben_formato("Z\xC3\xBCrich"), "Z\u00FCrich");
    EXPECT_EQ(utf8_ben_formato("\xC3"), "\uFFFD") << "a cut-off sequence";
    EXPECT_EQ(utf8_ben_formato(""), "");
}

}  // namespace
}  // namespace velocarta::testo
