/*
 * Checks how the raw bytes of a ZIP entry's name become UTF-8 text. A Unicode path field in the
 * extra data is taken only if it is whole, of a known version and still matches the raw name; its
 * text is then one of the inputs of the final choice, beside the UTF-8 flag and the bytes
 * themselves. Code page 850 is the fallback.
 */
#include "ingresso/nome_zip.hpp"

#include <gtest/gtest.h>

#include <string>

#include "prova_ingresso.hpp"
#include "zip_grezzo.hpp"

namespace velocarta::ingresso {
namespace {

using namespace std::string_literals;

// Keeps the converted bytes in a local, so they stay alive while nome_unicode reads them.
std::optional<std::string> unicode_in(const std::string& extra, std::string_view grezzo) {
    const auto byte = prova::byte_di(extra);
    return nome_unicode(byte, grezzo);
}

TEST(NomeUnicode, OnlyAFieldThatStillBelongsToItsNameCounts) {
    const std::string cp850 = "B\x81rgi.pdf";
    const std::string utf8 = "B\u00FCrgi.pdf";
    // A field of another kind, put first so that the search has to step over it to reach the path
    // field.
    const std::string tempo = prova::campo_extra(0x5455, "\x03\x01\x02\x03\x04");
    EXPECT_EQ(unicode_in(tempo + prova::campo_unicode(cp850, utf8), cp850), utf8)
        << "found among other fields";
    EXPECT_EQ(unicode_in(prova::campo_unicode("Buergi.pdf", utf8), cp850), std::nullopt)
        << "its CRC is that of another name: the entry was renamed";
    std::string versione_2 = prova::campo_unicode(cp850, utf8);
    // Offset 4 is the version byte: two bytes of field id and two of size come before it.
    versione_2[4] = '\x02';
    EXPECT_EQ(unicode_in(versione_2, cp850), std::nullopt) << "only version 1 is known";
    EXPECT_EQ(unicode_in(prova::campo_unicode(cp850, "B\xFCrgi.pdf"), cp850), std::nullopt)
        << "its name is no UTF-8";
    const std::string intero = prova::campo_unicode(cp850, utf8);
    // The size in the field's header still counts the three bytes cut off, so reading by it would
    // run past the end.
    EXPECT_EQ(unicode_in(intero.substr(0, intero.size() - 3), cp850), std::nullopt)
        << "the field runs past the extra data";
    EXPECT_EQ(unicode_in(tempo, cp850), std::nullopt);
}

TEST(TestoNomeVoce, Utf8WheneverItCanOnlyBeThatCodePage850Otherwise) {
    struct Caso {
        std::string grezzo;
        std::uint16_t flag;
        // Stands for the text of a path field already found valid; empty when the entry has none.
        std::optional<std::string> unicode;
        std::string atteso;
        std::string_view perche;
    };
    const Caso casi[] = {
        {"Verbale Citt\u00E0.pdf", BIT_NOME_UTF8, {}, "Verbale Citt\u00E0.pdf", "marked"},
        {"Verbale Citt\u00E0.pdf", 0, {}, "Verbale Citt\u00E0.pdf", "unmarked, valid UTF-8"},
        {"Verbale Citt\x85.pdf", 0, {}, "Verbale Citt\u00E0.pdf", "code page 850"},
        {"\xB7 propos.pdf", 0, {}, "\u00C0 propos.pdf", "code page 850, not 437's \u2556"},
        {"\xD4 arrivato.pdf", 0, {}, "\u00C8 arrivato.pdf", "code page 850, not 437's \u2558"},
        {"\x90tat civil.pdf", 0, {}, "\u00C9tat civil.pdf", "the two agree on \u00C9"},
        {"Verbale Citt\x85.pdf", 0, "Verbale Citt\u00E0.pdf", "Verbale Citt\u00E0.pdf",
         "the Unicode path field"},
        {"Verbale Citt\x85.pdf",
         BIT_NOME_UTF8,
         {},
         "Verbale Citt\u00E0.pdf",
         "marked but no UTF-8: code page 850"},
        {"Zeugnis Bu\u0308rgi.pdf", 0, {}, "Zeugnis B\u00FCrgi.pdf", "decomposed: composed"},
        {"Proce\u0300s.pdf", BIT_NOME_UTF8, {}, "Proc\u00E8s.pdf", "decomposed, marked"},
        {"a\xC0\xAF..\xC0\xAF"
         "b.pdf",
         0,
         {},
         "a\u2514\u00BB..\u2514\u00BBb.pdf",
         "an overlong \"/\" is no UTF-8"},
        {"\xED\xA0\x80.pdf", 0, {}, "\u00DD\u00E1\u00C7.pdf", "a surrogate is no UTF-8"},
        {"a\x7F\x1A.pdf", 0, {}, "a\x7F\x1A.pdf", "the lower half is ASCII"},
        {"docs/a.pdf", 0, {}, "docs/a.pdf", "ASCII"},
        {"a.pdf\0.exe"s, BIT_NOME_UTF8, {}, "a.pdf\uFFFD.exe", "a NUL hides nothing"},
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(testo_nome_voce(caso.grezzo, caso.flag, caso.unicode), caso.atteso)
            << caso.perche;
    }
}

}  // namespace
}  // namespace velocarta::ingresso
