/*
 * Checks the two string helpers that shape file names. split_extension parts a name into stem and
 * extension without losing a byte, and sanitize_output_stem turns a stem into one that can be
 * written as a file name. The second must apply its rules in a fixed order (cut, trim, then look
 * for an empty or reserved result), and the length cases fail if that order changes.
 */
#include "blocco/nomi_file.hpp"

#include <gtest/gtest.h>

#include <string>

#include "testo/unicode.hpp"

namespace velocarta::blocco {
namespace {

TEST(SplitExtensionTest, KeepsOnlyAShortAsciiExtensionWithALetter) {
    struct Caso {
        std::string_view nome, stem, estensione, perche;
    };
    // The letter is required so that the end of a date stays in the stem: in "Brief 01.02.1980"
    // the part after the last dot is all digits. A refused extension comes back empty and the stem
    // keeps the whole name.
    constexpr Caso casi[] = {
        {"Vertrag.pdf", "Vertrag", ".pdf", "plain"},
        {"a.tar.gz", "a.tar", ".gz", "the last dot"},
        {"Foto.JPEG", "Foto", ".JPEG", "capitals"},
        {"Lied.mp3", "Lied", ".mp3", "letter and digit"},
        {"a.abcde", "a", ".abcde", "six with the dot"},
        {"a.abcdef", "a.abcdef", "", "seven with the dot"},
        {"Brief 01.02.1980", "Brief 01.02.1980", "", "digits only"},
        {"Scan.2024", "Scan.2024", "", "a dot and four digits"},
        {".pdf", ".pdf", "", "the dot comes first"},
        {"Akte.", "Akte.", "", "nothing after the dot"},
        {"a.p-f", "a.p-f", "", "not letters and digits"},
        {"a.pdé", "a.pdé", "", "not ASCII"},
        {"", "", "", "empty"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.perche);
        const auto diviso = split_extension(caso.nome);
        EXPECT_EQ(diviso.stem, caso.stem);
        EXPECT_EQ(diviso.estensione, caso.estensione);
    }
}

TEST(SanitizeOutputStemTest, ReservedCharactersEdgesAndDeviceNames) {
    struct Caso {
        std::string_view stem, atteso, perche;
    };
    // The literal with \x7F is split in two because a hex escape takes in all hex digits that
    // follow, and the c would become part of it. U+0085 is two bytes in UTF-8 yet gives a single
    // underscore.
    constexpr Caso casi[] = {
        {"a:b", "a_b", "colon"},
        {"a/b\\c|d?e*f<g>h\"i", "a_b_c_d_e_f_g_h_i", "the other reserved characters"},
        {"a\tb\x7F"
         "c\u0085d",
         "a_b_c_d", "control characters, C1 included"},
        {"  Akte. . ", "Akte", "trailing dots and blanks, leading blanks"},
        {".versteckt", ".versteckt", "a leading dot stays"},
        {" . . ", "documento", "only dots and blanks"},
        {"", "documento", "empty"},
        {"CON", "_CON", "device name"},
        {"com1.txt", "_com1.txt", "device name before a dot, any case"},
        {"con .txt", "_con .txt", "blanks before the dot"},
        {"LPT9 ", "_LPT9", "trailing blank removed first"},
        {"COM0", "COM0", "no device 0"},
        {"CONSOLE", "CONSOLE", "longer word"},
        {"Müller – Vertrag", "Müller – Vertrag", "other characters pass"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.perche);
        EXPECT_EQ(sanitize_output_stem(caso.stem), caso.atteso);
    }
}

TEST(SanitizeOutputStemTest, CutsAt120CharactersWithoutSplittingOne) {
    std::string umlaute;
    for (int i = 0; i < 130; ++i) umlaute += "ä";
    const auto tagliato = sanitize_output_stem(umlaute);
    EXPECT_EQ(testo::conta_caratteri(tagliato), 120U);
    // The limit counts characters, not bytes: each ä takes two bytes, so 120 of them fill the
    // first 240.
    EXPECT_EQ(tagliato, umlaute.substr(0, 240));

    // The cut ends on a blank, which goes as well.
    EXPECT_EQ(sanitize_output_stem(std::string(119, 'a') + " bcd"), std::string(119, 'a'));
    // What the cut leaves obeys the same rules as any stem: never empty, never a device name.
    EXPECT_EQ(sanitize_output_stem(std::string(130, '.') + "x"), "documento");
    // The cut leaves CON and 117 blanks, and trimming leaves CON. A check for device names made
    // before these two steps would miss it.
    EXPECT_EQ(sanitize_output_stem("CON" + std::string(130, ' ') + "x"), "_CON");
}

}  // namespace
}  // namespace velocarta::blocco
