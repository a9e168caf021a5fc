/*
 * Holds the Unicode helpers against ICU and against tables of expected values. The property tests
 * walk the code points below U+3100, the decoder runs in step with ICU's, and lower-casing is
 * compared with ICU's case map. The alphanumeric test builds on the alphabetic and numeric ones,
 * which tie those two helpers to ICU first. In the cases here the helpers differ on ill-formed
 * bytes: minuscolo keeps a stray FF, utf8_ben_formato turns it into U+FFFD, and
 * chiave_alfanumerica drops it.
 */
#include "testo/unicode.hpp"

#include <gtest/gtest.h>
#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <string>

namespace velocarta::testo {
namespace {

TEST(Unicode, WhiteSpaceShortcutAgreesWithIcu) {
    // The range ends past U+3000, the highest character with the white space property, so the
    // whole set is covered.
    for (char32_t c = 0; c < 0x3100; ++c) {
        // ASSERT rather than EXPECT, so a broken shortcut stops at its first wrong code point
        // instead of reporting thousands. The code point is streamed as an integer because C++20
        // deletes the narrow stream's output of char32_t.
        ASSERT_EQ(e_spazio_bianco(c),
                  u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE) != 0)
            << static_cast<std::uint32_t>(c);
    }
}

TEST(Unicode, CaseShortcutsAgreeWithIcu) {
    for (char32_t c = 0; c < 0x3100; ++c) {
        const auto u = static_cast<UChar32>(c);
        ASSERT_EQ(e_maiuscola(c), u_isUUppercase(u) != 0) << static_cast<std::uint32_t>(c);
        ASSERT_EQ(e_minuscola(c), u_isULowercase(u) != 0) << static_cast<std::uint32_t>(c);
    }
}

TEST(Unicode, AlphabeticAndNumericShortcutsAgreeWithIcu) {
    for (char32_t c = 0; c < 0x3100; ++c) {
        const auto u = static_cast<UChar32>(c);
        // ICU's general category decides what is numeric: decimal digits, letter numbers such as
        // U+2167 and other numbers such as U+00B2 all count.
        const auto categoria = u_charType(u);
        ASSERT_EQ(e_alfabetico(c), u_isUAlphabetic(u) != 0) << static_cast<std::uint32_t>(c);
        ASSERT_EQ(e_numerico(c), categoria == U_DECIMAL_DIGIT_NUMBER ||
                                     categoria == U_LETTER_NUMBER || categoria == U_OTHER_NUMBER)
            << static_cast<std::uint32_t>(c);
    }
}

TEST(Unicode, DecodingAgreesWithIcuOnAsciiMultiByteAndIllFormedText) {
    // Some literals are split because a hex escape takes every hex digit that follows it: in one
    // piece, the C of CH would be read as part of the escape before it.
    const std::string testi[] = {
        "",
        "Bahnhofstrasse 12",
        "Z\xC3\xBCrich \xE2\x80\x94 Gen\xC3\xA8ve\xC2\xA0"
        "CH",
        "\xF0\x9F\x98\x80x",
        "a\xFF"
        "b\xC3",
        "\xE2\x80",
        "\xC0\xAF\xED\xA0\x80z",
    };
    for (const auto& testo : testi) {
        const auto* byte = reinterpret_cast<const std::uint8_t*>(testo.data());
        const auto lunghezza = static_cast<std::int32_t>(testo.size());
        std::size_t pos = 0;
        std::int32_t i = 0;
        while (i < lunghezza) {
            UChar32 atteso = 0;
            // U8_NEXT moves i past what it read and yields a negative value for ill-formed input,
            // which is mapped to the replacement character below.
            U8_NEXT(byte, i, lunghezza, atteso);
            ASSERT_EQ(prossimo_carattere(testo, pos),
                      atteso < 0 ? carattere_sostitutivo : static_cast<char32_t>(atteso))
                << testo;
            // Comparing the positions after every step also fixes how many bytes an ill-formed
            // sequence consumes, not just what it decodes to.
            ASSERT_EQ(pos, static_cast<std::size_t>(i)) << testo;
        }
    }
}

TEST(Unicode, MinuscoloAsciiAndFullMapping) {
    EXPECT_EQ(minuscolo("GmbH & Co. KG"), "gmbh & co. kg") << "ASCII";
    EXPECT_EQ(minuscolo("@[`{Z"), "@[`{z") << "only A-Z change";
    EXPECT_EQ(minuscolo("MÜLLER"), "müller");
    EXPECT_EQ(minuscolo("GEN\u00C8VE 1204"), "gen\u00E8ve 1204") << "ASCII before and after";
    EXPECT_EQ(minuscolo("ABC\xFF"), "abc\xFF") << "an ill-formed byte last";
    // A capital sigma at the end of a word becomes U+03C2 instead of the usual U+03C3, so the
    // mapping has to look at the neighbours and cannot go character by character.
    EXPECT_EQ(minuscolo("\u039F\u0394\u039F\u03A3"), "\u03BF\u03B4\u03BF\u03C2") << "final sigma";
    EXPECT_EQ(minuscolo("K"), "k") << "Kelvin sign, three bytes to one";
    EXPECT_EQ(minuscolo(""), "");
}

TEST(Unicode, LowerCasingAgreesWithTheCaseMapOverLatin1) {
    // Every character of U+0000-U+01FF alone, beside ASCII, and after an Ä, against ICU's own
    // full lower-casing of the root locale.
    const auto icu = [](const std::string& testo) {
        // One status runs through both calls: an ICU function handed a failed status does no work,
        // so the single check at the end also covers a failed open.
        UErrorCode errore = U_ZERO_ERROR;
        UCaseMap* mappa = ucasemap_open("", 0, &errore);
        // The buffer leaves room for text that grows: U+0130 takes two bytes and its lower case, i
        // with U+0307, takes three.
        std::string risultato(4 * testo.size() + 8, '\0');
        const auto n = ucasemap_utf8ToLower(
            mappa, risultato.data(), static_cast<std::int32_t>(risultato.size()), testo.data(),
            static_cast<std::int32_t>(testo.size()), &errore);
        ucasemap_close(mappa);
        // n is the length in bytes, so the spare room is cut off here; a failure gives an empty
        // string, which then differs from the expected text.
        risultato.resize(U_SUCCESS(errore) ? static_cast<std::size_t>(n) : 0);
        return risultato;
    };
    for (char32_t c = 0; c < 0x200; ++c) {
        std::string carattere;
        aggiungi_utf8(carattere, c);
        for (const auto& testo : {carattere, "Z" + carattere + "rich", "\u00C4" + carattere}) {
            ASSERT_EQ(minuscolo(testo), icu(testo)) << static_cast<std::uint32_t>(c);
            std::string uno;
            aggiungi_minuscolo(uno, c);
            ASSERT_EQ(uno, icu(carattere)) << static_cast<std::uint32_t>(c);
            // The overload for decoded text must agree with the UTF-8 one. It may append more than
            // one character, as for U+0130, so the result is encoded again before the comparison.
            std::u32string decodificato;
            aggiungi_minuscolo(decodificato, c);
            std::string ricodificato;
            for (const char32_t d : decodificato) aggiungi_utf8(ricodificato, d);
            ASSERT_EQ(ricodificato, uno) << static_cast<std::uint32_t>(c);
        }
    }
    // The expected text is taken from ICU instead of being written out, so minuscolo has to follow
    // ICU's handling of broken sequences.
    EXPECT_EQ(minuscolo("\xC3"), icu("\xC3")) << "a lead byte cut off";
    EXPECT_EQ(minuscolo("\xC3Z"), icu("\xC3Z")) << "a lead byte without its continuation";
}

TEST(Unicode, IllFormedBytesBecomeReplacementCharacters) {
    // The replacement character takes three bytes for the one it replaces, so the result can be
    // longer than the input: 9 bytes become 11 here.
    EXPECT_EQ(utf8_ben_formato("atto\xFF.pdf"), "atto\uFFFD.pdf");
    EXPECT_EQ(utf8_ben_formato("Z\xC3\xBCrich"), "Z\u00FCrich");
    EXPECT_EQ(utf8_ben_formato("\xC3"), "\uFFFD") << "a cut-off sequence";
    EXPECT_EQ(utf8_ben_formato(""), "");
}

TEST(Unicode, AlphanumericShortcutAgreesWithIcuAndNothingLiesBetween0080And00A9) {
    for (char32_t c = 0; c < 0x3100; ++c) {
        // Compared with the two helpers checked against ICU above, not with ICU itself.
        ASSERT_EQ(e_alfanumerico(c), e_alfabetico(c) || e_numerico(c))
            << static_cast<std::uint32_t>(c);
    }
    // U+00AA is the first alphanumeric character past ASCII, so the loop stops just before it.
    for (char32_t c = 0x80; c <= 0xA9; ++c) EXPECT_FALSE(e_alfanumerico(c)) << std::uint32_t(c);
}

TEST(Unicode, AlphanumericKeyKeepsLettersAndDigitsLowerCased) {
    struct Caso {
        std::string testo;
        std::string atteso;
        const char* perche;
    };
    const Caso casi[] = {
        {"Rossi-Bianchi 12, CH", "rossibianchi12ch", "capitals, hyphen, spaces, comma and digits"},
        {"Stra\u00DFe", "stra\u00DFe", "U+00DF stays U+00DF"},
        {"m\u00B2", "m\u00B2", "U+00B2 is numeric"},
        {"N\u00AA 3", "n\u00AA3", "U+00AA is alphabetic"},
        {"\u00A9 2024", "2024", "U+00A9 is a symbol"},
        {"\u00C9COLE", "\u00E9cole", "accented capitals lower-cased"},
        {"\u0130", "i\u0307", "U+0130 maps to two characters"},
        {"\u2167", "\u2177", "a Roman numeral (letter number) lower-cased"},
        {"\u00A7 \u20AC ?!", "", "symbols and punctuation go"},
        {"a\xFF"
         "b",
         "ab", "an ill-formed byte is dropped"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(chiave_alfanumerica(caso.testo), caso.atteso) << caso.perche;
    }
}

TEST(Unicode, CharacterTestsOverAText) {
    struct Caso {
        std::string_view testo;
        bool lettera, alfanumerico, numerico, minuscola;
        // Counted in characters, not bytes: the É of "École 1" takes two bytes, yet the count is
        // 5.
        std::size_t lettere;
        bool inizia_maiuscola, inizia_minuscola;
        std::string_view perche;
    };
    constexpr Caso casi[] = {
        {"", false, false, false, false, 0, false, false, "empty"},
        {"12-3", false, true, true, false, 0, false, false, "ASCII digits only"},
        {"m\u00B2", true, true, true, true, 1, false, true, "U+00B2 is numeric, no letter"},
        {"\u00C9cole 1", true, true, true, true, 5, true, false, "an accented capital first"},
        {"\u00AA", true, true, false, true, 1, false, true, "U+00AA is a lower-case letter"},
        {" Hans", true, true, false, true, 4, false, false, "a blank first"},
        {"\xC3\xC3", false, false, false, false, 0, false, false, "ill-formed bytes pass nothing"},
        {"\u2167", true, true, true, false, 1, true, false,
         "a Roman numeral is an upper-case letter"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(ha_lettera(caso.testo), caso.lettera) << caso.perche;
        EXPECT_EQ(ha_alfanumerico(caso.testo), caso.alfanumerico) << caso.perche;
        EXPECT_EQ(ha_numerico(caso.testo), caso.numerico) << caso.perche;
        EXPECT_EQ(ha_minuscola(caso.testo), caso.minuscola) << caso.perche;
        EXPECT_EQ(conta_lettere(caso.testo), caso.lettere) << caso.perche;
        EXPECT_EQ(inizia_maiuscola(caso.testo), caso.inizia_maiuscola) << caso.perche;
        EXPECT_EQ(inizia_minuscola(caso.testo), caso.inizia_minuscola) << caso.perche;
    }
}

}  // namespace
}  // namespace velocarta::testo
