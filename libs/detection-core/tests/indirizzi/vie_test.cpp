/*
 * Tests how a street is located backwards from a given token and how a floor or flat detail is
 * read forwards. Each case is turned into a LineaProva, which supplies the words and tokens that
 * both functions take side by side. A word with a wider blank before it starts a new cell, and
 * neither function reads across that boundary.
 */
#include "indirizzi/vie.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "indirizzi/linea_prova.hpp"

namespace velocarta::indirizzi {
namespace {

using prova::Parola;

TEST(InizioVia, WhereTheStreetBeforeAToken) {
    struct Caso {
        std::vector<Parola> riga;
        std::size_t fine;
        std::optional<std::size_t> inizio;
        std::string_view perche;
    };
    // The field fine is an exclusive end and inizio the index of the first street token. In the
    // second row fine is 4, so "8000" is outside, "12" at index 3 is the house number, and the
    // walk back stops at the comma of "AG,", leaving 2. A street word narrows the start to itself
    // or to a preposition before it; without one the walk keeps going, so "Peter Muster Im Grund
    // 5" starts at 0.
    const Caso casi[] = {
        {{"Bahnhofstrasse", "12", "8000"}, 2, 0, "house number last"},
        {{"Muster", "AG,", "Bahnhofstrasse", "12", "8000"}, 4, 2, "the comma ends the walk"},
        {{"Peter", "Muster", "Im", "Grund", "5"}, 5, 0, "no street word: the first full word"},
        {{"Hotel", "am", "Bahnhofplatz", "3"}, 4, 1, "a preposition before the street word"},
        {{"Muster", "Hotel", "Bahnhofplatz", "3"}, 4, 2, "the words before the street word go"},
        {{"12", "rue", "du", "Lac", "1003"}, 4, 0, "house number first with a street word"},
        {{"12", "Lac", "Léman"}, 3, std::nullopt, "house number first without a street word"},
        {{"Peter", "Muster", Parola("Im").spazio(1.5), "Grund", "5"}, 5, 2, "a cell boundary"},
        {{"Bahnhofstrasse,", "12"}, 2, 0, "a comma before the house number stops nothing"},
        {{"Bahnhofstrasse", "(12)"}, 2, std::nullopt, "a bracketed number"},
        {{"Tel", "12"}, 2, std::nullopt, "no full word before the number"},
        {{"Bahnhofstrasse", "12"}, 0, std::nullopt, "nothing before the end"},
        {{"A", "B", "C", "D", "E", "F", "G", "1"}, 8, 2, "at most six words before the number"},
        {{"Muster", "AG", "Gasse", "1"}, 4, 2, "the street word starts the street"},
    };
    for (const auto& caso : casi) {
        const LineaProva riga(caso.riga);
        EXPECT_EQ(inizio_via(riga.parole(), riga.token(), caso.fine), caso.inizio) << caso.perche;
    }
}

TEST(LeggiComplemento, AComplementWordWithItsValueOrAFloorOrdinal) {
    struct Caso {
        std::vector<Parola> riga;
        bool complemento;
        std::string_view perche;
    };
    // Two shapes are accepted: a complement word followed by its value, or an ordinal followed by
    // a floor word. The order matters, so "2 app" fails although "app 12a," passes.
    const Caso casi[] = {
        {{"piano", "3"}, true, "floor"},
        {{"Whg.", "12"}, true, "abbreviation with a period"},
        {{"scala", "B"}, true, "one capital"},
        {{"app", "12a,"}, true, "digits and a letter, a trailing comma"},
        {{"piano", "1234"}, false, "four digits"},
        {{"scala", "b"}, false, "one lower-case letter"},
        {{"2e", "étage"}, true, "ordinal and floor word"},
        {{"3.", "Stock"}, true, "German ordinal"},
        {{"2nd", "floor"}, false, "no ordinal here"},
        {{"2", "app"}, false, "an ordinal only goes with a floor word"},
        {{"piano", Parola("3").spazio(1.5)}, false, "the value in another cell"},
        {{"piano"}, false, "no value"},
    };
    for (const auto& caso : casi) {
        const LineaProva riga(caso.riga);
        const auto fine = leggi_complemento(riga.parole(), riga.token(), 0);
        EXPECT_EQ(fine.has_value(), caso.complemento) << caso.perche;
        if (fine) {
            // The result is the index after the last token read. Both shapes take two tokens from
            // index 0, hence 2 in each accepted case.
            EXPECT_EQ(*fine, 2U) << caso.perche;
        }
    }
    // The ordinal check is tested by itself because leggi_complemento also demands a floor word
    // after it: a bare "2" is an ordinal here. "123" has too many digits, and "2ee" shows that the
    // ending must match as a whole.
    for (const std::string_view ordinale : {"2", "3.", "1er", "2e", "3°", "4ème", "12re,"})
        EXPECT_TRUE(ordinale_piano(ordinale)) << ordinale;
    for (const std::string_view altro : {"123", "2nd", "e", "2ee"})
        EXPECT_FALSE(ordinale_piano(altro)) << altro;
}

}  // namespace
}  // namespace velocarta::indirizzi
