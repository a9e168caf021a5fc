/*
 * Checks trimming and end-character access on Unicode text: trimming covers white space beyond
 * ASCII, and the character functions return a whole code point, or nothing for an empty text.
 */
#include "testo/spazi.hpp"

#include <gtest/gtest.h>

namespace velocarta::testo {
namespace {

TEST(Spazi, TrimsUnicodeWhiteSpaceOnly) {
    EXPECT_EQ(senza_spazi("\u00A0 Hans Peter\u3000\n"), "Hans Peter");
    EXPECT_EQ(senza_spazi("\u200BHans\u200B"), "\u200BHans\u200B")
        << "zero width space is no white space";
    EXPECT_EQ(senza_spazi(" \t "), "");
    EXPECT_EQ(senza_spazi_finali(" , \u2029"), " ,");
}

TEST(Spazi, FirstAndLastCharacter) {
    EXPECT_EQ(primo_carattere("Über"), U'Ü');
    EXPECT_EQ(ultimo_carattere("Zoë"), U'ë');
    EXPECT_EQ(ultimo_carattere("l\u2019"), U'\u2019');
    EXPECT_FALSE(primo_carattere("").has_value());
    EXPECT_FALSE(ultimo_carattere("").has_value());
    // A damaged ending reads as one replacement character per byte.
    EXPECT_EQ(ultimo_carattere("ab\xA9"), U'\uFFFD');
    // The offset counts bytes: a and b fill 0 and 1, and the second stray byte is a character of
    // its own.
    EXPECT_EQ(inizio_ultimo_carattere("ab\xA9\xA9"), 3U);
}

}  // namespace
}  // namespace velocarta::testo
