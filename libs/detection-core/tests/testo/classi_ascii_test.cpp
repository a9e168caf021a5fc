/*
 * Checks character and text helpers that know only ASCII digits and letters. Characters outside
 * ASCII belong to no class and have no other case, whether they arrive decoded or as single UTF-8
 * bytes. The tests go from single characters to whole texts, then to case and hexadecimal values,
 * and last to numbers of a fixed width within a range.
 */
#include "testo/classi_ascii.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace velocarta::testo {
namespace {

TEST(ClassiAscii, OnlyAsciiCharactersPassWhetherBytesOrDecoded) {
    struct Caso {
        char32_t carattere;
        bool cifra, maiuscola, minuscola;
        std::string_view perche;
    };
    constexpr Caso casi[] = {
        {U'7', true, false, false, "an ASCII digit"},
        {U'Q', false, true, false, "an ASCII capital"},
        {U'q', false, false, true, "an ASCII small letter"},
        {U'\u00B2', false, false, false, "a superscript two is numeric, not a digit here"},
        {U'\u00C9', false, false, false, "an accented capital is no ASCII capital"},
        {U'\u0663', false, false, false, "an Arabic-Indic digit"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(cifra(caso.carattere), caso.cifra) << caso.perche;
        EXPECT_EQ(maiuscola(caso.carattere), caso.maiuscola) << caso.perche;
        EXPECT_EQ(minuscola(caso.carattere), caso.minuscola) << caso.perche;
        // lettera and alfanumerico have no columns of their own: they must agree with the other
        // three, so a row with all three false must fail both.
        EXPECT_EQ(lettera(caso.carattere), caso.maiuscola || caso.minuscola) << caso.perche;
        EXPECT_EQ(alfanumerico(caso.carattere), caso.cifra || caso.maiuscola || caso.minuscola)
            << caso.perche;
    }
    // The bytes of a multi-byte character, read as (signed) char, are never a class.
    for (const char byte : std::string_view("\u00B2\u00C9\u0663")) {
        // The first byte of U+00B2 is 0xC2, which is -62 where char is signed. The cast prints
        // that number instead of a broken character.
        EXPECT_FALSE(alfanumerico(byte)) << static_cast<int>(byte);
    }
}

// The columns hang together: ha_cifra is true exactly where cifre is above 0, and solo_cifre needs
// at least one digit and nothing else. "CH-8001" has 4 digits but fails solo_cifre because of its
// prefix.
TEST(ClassiAscii, TextTests) {
    struct Caso {
        std::string_view testo;
        bool solo_cifre, ha_cifra, ha_lettera;
        std::size_t cifre;
        std::string_view perche;
    };
    constexpr Caso casi[] = {
        {"", false, false, false, 0, "an empty text is no number"},
        {"2024", true, true, false, 4, "digits only"},
        {"CH-8001", false, true, true, 4, "a prefixed postcode"},
        {"m\u00B2", false, false, true, 0, "a superscript is not counted"},
        {"\u00C9t\u00E9", false, false, true, 0, "the t is the only ASCII letter"},
        {"\u00C9\u00E9", false, false, false, 0, "accented letters only"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(solo_cifre(caso.testo), caso.solo_cifre) << caso.perche;
        EXPECT_EQ(ha_cifra_ascii(caso.testo), caso.ha_cifra) << caso.perche;
        EXPECT_EQ(ha_lettera_ascii(caso.testo), caso.ha_lettera) << caso.perche;
        EXPECT_EQ(conta_cifre(caso.testo), caso.cifre) << caso.perche;
    }
}

// A character that is no ASCII letter comes back unchanged from both case functions. The
// hexadecimal value is -1 for a non-digit, because 0 is the value of a real digit; G has both
// cases but lies past F.
TEST(ClassiAscii, CaseAndHexadecimalDigitsTouchOnlyAscii) {
    struct Caso {
        char32_t carattere;
        char32_t minuscolo, maiuscolo;
        int esadecimale;
    };
    constexpr Caso casi[] = {
        {U'A', U'a', U'A', 10},
        {U'f', U'f', U'F', 15},
        {U'9', U'9', U'9', 9},
        {U'G', U'g', U'G', -1},
        {U'\u00C4', U'\u00C4', U'\u00C4', -1},  // Ä is no ASCII letter
        {U'\uFF21', U'\uFF21', U'\uFF21', -1},  // nor a full-width A
    };
    for (const auto& caso : casi) {
        // C++20 does not let a char32_t be written to a narrow stream, so the message shows the
        // code point as a number.
        const auto c = static_cast<std::uint32_t>(caso.carattere);
        EXPECT_EQ(in_minuscolo(caso.carattere), caso.minuscolo) << c;
        EXPECT_EQ(in_maiuscolo(caso.carattere), caso.maiuscolo) << c;
        EXPECT_EQ(valore_esadecimale(caso.carattere), caso.esadecimale) << c;
        EXPECT_EQ(cifra_esadecimale(caso.carattere), caso.esadecimale >= 0) << c;
    }
    // The first text is folded and the second taken as it is, so callers must pass the second in
    // lower case.
    EXPECT_TRUE(uguale_senza_maiuscole("PdF", "pdf"));
    EXPECT_FALSE(uguale_senza_maiuscole("pd", "pdf")) << "a shorter text";
    EXPECT_FALSE(uguale_senza_maiuscole("pdf", "PDF")) << "the second text is the lower-case one";
    EXPECT_EQ(valore_cifre(std::u32string_view(U"2019")), 2019U);
}

TEST(ClassiAscii, NumbersInARange) {
    // The width is checked on the text and the range on its value: "0042" and "042" are both 42,
    // but only the first has four digits.
    EXPECT_TRUE(numero_tra("0042", 4, 1, 100));
    EXPECT_FALSE(numero_tra("042", 4, 1, 100)) << "three digits where four are asked";
    EXPECT_FALSE(numero_tra("0101", 4, 1, 100)) << "above the range";
    // Both ends, 1900 and 2099, belong to the range.
    EXPECT_TRUE(anno_moderno("1900"));
    EXPECT_TRUE(anno_moderno("2099"));
    EXPECT_FALSE(anno_moderno("1899"));
    EXPECT_FALSE(anno_moderno("20a4"));
}

}  // namespace
}  // namespace velocarta::testo
