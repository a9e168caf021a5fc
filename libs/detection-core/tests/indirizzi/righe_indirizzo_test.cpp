/*
 * Tests the helpers that work on one line or a few neighbouring lines around an address. Some look
 * for a position: the line above, the words after a postcode, capitalised words equal to a
 * locality, the prefix in front of a street. Others judge text: whether a prefix names a person,
 * whether a word names a public body, whether it is a full word. Most tests are tables of input,
 * expected result and a reason that is printed when the case fails.
 */
#include "indirizzi/righe_indirizzo.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "indirizzi/linea_prova.hpp"
#include "support/pagina_prova.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::indirizzi {
namespace {

using prova::PaginaProva;

// One line per word, in the order placed, so lines a few points apart stay apart.
std::vector<testo::RigaTesto> una_riga_per_parola(const PaginaProva& pagina) {
    // Lines are built from the address of a page word, so the page has to stay alive while they
    // are used. Index i is the i-th word placed, which is the index handed to riga_sopra.
    std::vector<testo::RigaTesto> righe;
    for (const auto& parola : pagina.parole()) righe.push_back(testo::nuova_riga({&parola}));
    return righe;
}

TEST(RigaSopra, WithinOneAndAHalfPitchesAndSixPointsOfTheLeftEdge) {
    constexpr double passo = 12.0;  // the walk looks 18 pt up
    {
        PaginaProva p(0, 4.0, 18.0);
        p.riga("Bahnhofstrasse").riga("Zürich");
        EXPECT_EQ(riga_sopra(una_riga_per_parola(p), 1, passo), 0U) << "18 pt above";
    }
    {
        PaginaProva p(0, 4.0, 18.5);
        p.riga("Bahnhofstrasse").riga("Zürich");
        EXPECT_EQ(riga_sopra(una_riga_per_parola(p), 1, passo), std::nullopt)
            << "18.5 pt above ends the walk";
    }
    {
        // An offset of 7 pt is one more than the six allowed, so "Hof" cannot be the answer.
        // Expecting 0 and not nullopt proves that the search continues past it to
        // "Bahnhofstrasse".
        PaginaProva p(0, 4.0, 13.0);
        p.riga("Bahnhofstrasse").passo(5.0).riga("Hof", PaginaProva::margine - 7.0).riga("Zürich");
        EXPECT_EQ(riga_sopra(una_riga_per_parola(p), 2, passo), 0U)
            << "the line 5 pt above starts 7 pt further left: skipped, the walk goes on";
    }
    {
        PaginaProva p(0, 4.0, 18.0);
        p.riga("Bahnhofstrasse").riga("Zürich").cella("CH", PaginaProva::margine + 3.0);
        auto righe = una_riga_per_parola(p);
        // After the swap the order is Bahnhofstrasse, CH, Zürich, so the walk up from index 2
        // meets "CH" first. Its left edge is just 3 pt off and would pass, which leaves the equal
        // height as the one reason to skip it.
        std::swap(righe[1], righe[2]);
        EXPECT_EQ(riga_sopra(righe, 2, passo), 0U) << "a line at the same height is skipped";
    }
    PaginaProva p;
    p.riga("Zürich");
    EXPECT_EQ(riga_sopra(una_riga_per_parola(p), 0, passo), std::nullopt) << "no line above";
    // Index 1 equals the number of lines; the result is nullopt and not a read past the end.
    EXPECT_EQ(riga_sopra(una_riga_per_parola(p), 1, passo), std::nullopt) << "index out of range";
}

// The words come back in lower case, the form in which parole_maiuscole takes its list. An empty
// result covers both a line without a postcode and a postcode with no pure letter word after it,
// so a caller cannot tell the two apart.
TEST(ParoleDopoNpa, LetterWordsAfterTheFirstNominalPostcode) {
    struct Caso {
        std::string_view riga;
        std::vector<std::string> parole;
        std::string_view perche;
    };
    const Caso casi[] = {
        {"Muster AG, CH-8001 Zürich", {"zürich"}, "the prefix goes, the case folds"},
        {"Postfach 3000 Bern 22", {"bern"}, "the first postcode counts, 22 is skipped"},
        {"1000 Lausanne 25", {"lausanne"}, "the district number is skipped"},
        {"6900 Lugano-Paradiso", {}, "a hyphen is no letter"},
        {"Muster AG, Zürich", {}, "no postcode"},
        {"Tel 044 123 45 67", {}, "small numbers are no postcode"},
    };
    for (const auto& caso : casi) EXPECT_EQ(parole_dopo_npa(caso.riga), caso.parole) << caso.perche;
}

TEST(ParoleMaiuscole, CapitalisedWordsOrHyphenPartsEqualToALocality) {
    const std::vector<std::string> lugano{"lugano"};
    // The result holds word indices, and the second argument is an exclusive limit on them.
    // "Lugano-Paradiso" is word 2 and matches through its first hyphen part; with a limit of 2 in
    // the case below, word 2 is no longer looked at.
    EXPECT_EQ(parole_maiuscole("Comune di Lugano-Paradiso", 3, lugano),
              std::vector<std::size_t>{2});
    EXPECT_TRUE(parole_maiuscole("Comune di lugano-paradiso", 3, lugano).empty()) << "lower case";
    EXPECT_TRUE(parole_maiuscole("Comune di Lugano", 2, lugano).empty()) << "past the limit";
    EXPECT_TRUE(parole_maiuscole("Comune di Lugano", 3, {}).empty()) << "no words to look for";
}

TEST(ParoleEscluseIndirizzo, ThePrefixClosedByACommaBeforeTheStreet) {
    struct Caso {
        std::string_view riga;
        std::optional<std::size_t> prefisso;
        std::string_view perche;
    };
    // The result counts leading tokens: "Comune", "di" and "Lugano," make 3, which is also the
    // index of "Piazza", where the street begins.
    const Caso casi[] = {
        {"Comune di Lugano, Piazza Riforma 1", 3, "the comma token is part of the prefix"},
        {"Piazza Riforma 1", std::nullopt, "no comma before the street"},
        {"Tel 091 123", std::nullopt, "the label is no full word"},
        {"Riforma 1", std::nullopt, "the number's word is the first token"},
        {"Muster, Riforma (1)", std::nullopt, "a bracketed number is no house number"},
    };
    for (const auto& caso : casi) {
        const LineaProva riga(caso.riga);
        EXPECT_EQ(parole_escluse_indirizzo(riga.token()), caso.prefisso) << caso.perche;
    }
}

TEST(PrefissoImpersonale, PublicBodiesAndPlacesButNoPersons) {
    struct Caso {
        std::string_view prefisso;
        bool impersonale;
        std::string_view perche;
    };
    // Segments between commas are judged one by one, and a single personal one decides: "Lugano"
    // alone passes, "Lugano, Sig. Rossi" does not. A body word outweighs the rule on adjacent
    // capitals, so "Verwaltung der Stadt Zürich" passes although "Stadt Zürich" has the shape of
    // "Mario Rossi".
    constexpr Caso casi[] = {
        {"Comune di Lugano,", true, "a public body first"},
        {"Mario Rossi,", false, "two adjacent capitalised words"},
        {"Studio 5", false, "a digit"},
        {"c/o Rossi", false, "care of"},
        {"Gemeinde Muster, Bauamt", true, "every segment names a body"},
        {"", true, "empty"},
        {"Lugano", true, "a single word"},
        {"Herr Muster", false, "a form of address"},
        {"Verwaltung der Stadt Zürich", true, "a body word anywhere"},
        {"Lugano, Sig. Rossi", false, "one segment names a person"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(prefisso_impersonale(caso.prefisso), caso.impersonale) << caso.perche;
}

TEST(ParolaEnte, ListedWordsAndOfficeEndings) {
    for (const std::string_view vero :
         {"Bauamt", "Steueramt", "Betreibungsamt", "Baubehörde", "Kantonsgericht",
          "Gemeinde:", "Fachstelle", "Kantonspolizei", "Stadtverwaltung", "Comune"})
        EXPECT_TRUE(parola_ente(vero)) << vero;
    // An office ending needs a stem before it: "Bauamt" and "Kantonsgericht" count, "amt" and
    // "Gericht" alone do not.
    for (const std::string_view falso : {"amt", "behörde", "Gericht", "stelle", "Muster", ""})
        EXPECT_FALSE(parola_ente(falso)) << falso;
}

TEST(ParolaPiena, WordsWithALetterThatAreNoNumberOrLabel) {
    EXPECT_TRUE(parola_piena("Bahnhofstrasse"));
    EXPECT_TRUE(parola_piena("(Lugano)"));
    // "12a" has a letter and still fails because it reads as a number. The label cases matter to
    // parole_escluse_indirizzo, which finds no prefix in "Tel 091 123" for that reason.
    for (const std::string_view falso : {"12a", "Tel.", "42", "Nr.", "--", ""})
        EXPECT_FALSE(parola_piena(falso)) << falso;
}

}  // namespace
}  // namespace velocarta::indirizzi
