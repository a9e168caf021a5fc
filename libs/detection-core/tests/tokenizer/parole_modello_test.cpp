/*
 * Checks how parole_modello cuts a text into words and which ranges it reports for them. One test
 * turns the ranges back into text and compares the words, the other compares the numbers
 * themselves, once in bytes and once in characters.
 */
#include "tokenizer/tokenizer.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace velocarta::tokenizer {

// Declared beside ParolaModello and outside the unnamed namespace, because GoogleTest finds it by
// argument-dependent lookup, which does not look into an unnamed namespace nested there.
void PrintTo(const ParolaModello& parola, std::ostream* uscita) {
    *uscita << "{byte " << parola.inizio_byte << "-" << parola.fine_byte << ", char "
            << parola.inizio_carattere << "-" << parola.fine_carattere << "}";
}

// Needed to compare whole vectors in EXPECT_EQ, and placed here for the same lookup reason as
// PrintTo.
bool operator==(const ParolaModello& a, const ParolaModello& b) {
    return a.inizio_byte == b.inizio_byte && a.fine_byte == b.fine_byte &&
           a.inizio_carattere == b.inizio_carattere && a.fine_carattere == b.fine_carattere;
}

namespace {

// Cuts the words out by their byte ranges, whose ends are exclusive, so a wrong byte offset shows
// up as a wrong word.
std::vector<std::string> testi(std::string_view testo) {
    std::vector<std::string> risultato;
    for (const auto& parola : parole_modello(testo))
        risultato.emplace_back(
            testo.substr(parola.inizio_byte, parola.fine_byte - parola.inizio_byte));
    return risultato;
}

TEST(ParoleModello, ComeSiDividonoLeParole) {
    struct Caso {
        std::string_view testo;
        std::vector<std::string> parole;
        std::string_view perche;
    };
    const Caso casi[] = {
        {"", {}, "no text, no word"},
        {" \t\n\u00a0\u2003", {}, "only white space"},
        {"Anna Müller-Stäheli", {"Anna", "Müller-Stäheli"}, "a hyphen joins two runs"},
        {"a--b", {"a", "-", "-", "b"}, "two hyphens do not join"},
        {"-a a-", {"-", "a", "a", "-"}, "a hyphen at an edge is a word of its own"},
        {"foo_bar_ baz", {"foo_bar_", "baz"}, "underscores belong to the run"},
        {"x_-y", {"x_-y"}, "an underscore ends the run, the hyphen joins the next"},
        {"Dr. Rossi, 6900", {"Dr", ".", "Rossi", ",", "6900"}, "punctuation is one word per mark"},
        {"a\x1c b\x1d\x1e\x1f", {"a", "b"}, "the separators U+001C-U+001F are no word"},
        {"«città»", {"«", "città", "»"}, "two-byte letters are letters"},
        {"x²", {"x²"}, "a superscript digit is a number"},
        {"😀!", {"😀", "!"}, "a symbol outside words is a word of its own"},
    };
    for (const auto& caso : casi) EXPECT_EQ(testi(caso.testo), caso.parole) << caso.perche;
}

TEST(ParoleModello, PosizioniInByteEInCaratteri) {
    // "Müller" has six letters, one of them written with two bytes.
    const auto parole = parole_modello("Müller ist-da \u00e0");
    // The ü makes "Müller" 7 bytes but 6 characters, so "ist-da" starts at byte 8 and character 7.
    // The final à takes two bytes and one character: 15-17 against 14-15.
    const std::vector<ParolaModello> attese = {
        {0, 7, 0, 6},
        {8, 14, 7, 13},
        {15, 17, 14, 15},
    };
    EXPECT_EQ(parole, attese);
}

}  // namespace
}  // namespace velocarta::tokenizer
