/*
 * Checks the classifiers that tell whether a text looks like a first name, an authority or a
 * street. They differ in how they treat capitals, accents, punctuation and length, and the rows
 * sit on those borders, often as pairs in which one small change turns the answer. Each row
 * carries its reason, which is printed when the row fails.
 */
#include "testo/classi_parole.hpp"

#include <gtest/gtest.h>

namespace velocarta::testo {
namespace {

// Shared by the tests whose function takes just a word; ParolaAutorita has its own row type
// because it also passes a maximum.
struct Caso {
    std::string_view parola;
    bool atteso;
    std::string_view perche;
};

// A word may match as spelled or through its fold, which is lower-cased and without accents:
// "héléne" and "hélène" both fold to "helene", so a wrong accent still matches.
TEST(ClassiParole, ENomeBattesimo) {
    constexpr Caso casi[] = {
        {"jürg", true, "in the list unchanged"},
        {"jurg", true, "through the folded list"},
        {"francois", true, "fold of françois"},
        {"héléne", true, "wrong accent, same fold as hélène"},
        {"hans peter", true, "entry with a blank, asked whole"},
        {"Jürg", true, "the fold lower-cases as well"},
        {"xyzzy", false, "not a name"},
        {"", false, "empty"},
    };
    // All rows fail at the same source line, so the word and the reason in the message tell them
    // apart.
    for (const auto& caso : casi)
        EXPECT_EQ(e_nome_battesimo(caso.parola), caso.atteso) << caso.parola << ": " << caso.perche;
}

// Characters that are not alphanumeric are trimmed from both ends, and the core that remains is
// tested. A hyphenated core also passes through one part that is a name, if that part has more
// than 2 characters: "Ueli-Xyz" passes through ueli, while "Jo-Xyz" fails although "Jo" alone
// passes.
TEST(ClassiParole, NucleoInElenco) {
    constexpr Caso casi[] = {
        {"Mario,", true, "comma trimmed"},
        {"MARIO", false, "all capitals"},
        {"(Anna)", true, "brackets trimmed"},
        {"«Jürg»", true, "guillemets are not alphanumeric"},
        {"Ueli-Xyz", true, "one part is a name of more than 2 characters"},
        {"Jo-Xyz", false, "jo has only 2 characters, xyz is no name"},
        {"Ann-Kathrin", true, "hyphenated name in the list"},
        {"Jo", true, "a short name on its own"},
        {"12345", false, "digits only"},
        {"...", false, "nothing left"},
        {"Mario1", false, "the digit is part of the core"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(nucleo_in_elenco(caso.parola), caso.atteso) << caso.parola << ": " << caso.perche;
}

// massimo limits the content words, and particles do not count: "Comune di Lugano" has three words
// but two of content, so it passes with 2 and fails with 1. A lone comma does count, which takes
// "Gemeinde , Bern" to three. A compound ending needs something before it, so "Steueramt" passes
// and "Amt" does not.
TEST(ClassiParole, ParolaAutorita) {
    struct CasoAutorita {
        std::string_view testo;
        std::size_t massimo;
        bool atteso;
        std::string_view perche;
    };
    constexpr CasoAutorita casi[] = {
        {"Kanton Bern", 2, true, "two content words"},
        {"Kanton Bern AG", 2, false, "three content words"},
        {"Comune di Lugano", 2, true, "di is a particle"},
        {"Comune di Lugano", 1, false, "two content words over a maximum of 1"},
        {"Steueramt", 1, true, "compound ending in amt"},
        {"Amt", 1, false, "not longer than the ending"},
        {"Bezirksgericht Zürich", 2, true, "compound ending in gericht"},
        {"Gericht", 1, false, "the ending alone"},
        {"Verwaltung", 1, false, "the ending alone"},
        {"Stadtverwaltung", 1, true, "compound ending in verwaltung"},
        {"(Città)", 1, true, "trimmed, accented form"},
        {"Gemeinde , Bern", 2, false, "a word that trims to nothing counts"},
        {"Ufficio", 1, false, "not an authority word of this test"},
        {"   ", 3, false, "no word"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(parola_autorita(caso.testo, caso.massimo), caso.atteso)
            << caso.testo << ": " << caso.perche;
    }
}

// The word needs a capital initial and a street ending at its very end, so "Weggis" fails although
// it begins with weg. Unlike the authority endings, these may also stand alone, as in "Weg" and
// "Hof".
TEST(ClassiParole, ParolaStradale) {
    constexpr Caso casi[] = {
        {"Bahnhofstrasse", true, "strasse"},       {"Bahnhofstraße", true, "straße"},
        {"Hauptstr.", true, "abbreviation"},       {"Dorfweg", true, "weg"},
        {"Weg", true, "the word itself"},          {"Hof", true, "the word itself"},
        {"Ring,", true, "comma trimmed"},          {"Allee", true, "allee of 5 bytes"},
        {"Strasse", true, "strasse alone"},        {"Mattenrain", true, "rain"},
        {"weg", false, "lower-case initial"},      {"Weggis", false, "weg inside the word"},
        {"Baumgarten", false, "no street ending"}, {"Ab", false, "fewer than 3 characters"},
        {"Zoo", false, "3 bytes, not weg or hof"}, {"", false, "empty"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(parola_stradale(caso.parola), caso.atteso) << caso.parola << ": " << caso.perche;
}

}  // namespace
}  // namespace velocarta::testo
