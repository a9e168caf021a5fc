/*
 * Checks three stages of postcode reading: the number taken from one word, the anchors found in
 * one line, and the street or locality that neighbouring cells supply. The first two work on a
 * word or a line alone; the last two tests lay out a small page and pass line indexes into its
 * geometry. Across all of them, a postcode the register can confirm is accepted on little
 * evidence, while a nominal or year-like one needs a street, a house number or a known name beside
 * it.
 */
#include "indirizzi/ancore_npa.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "indirizzi/linea_prova.hpp"
#include "support/pagina_prova.hpp"

namespace velocarta::indirizzi {
namespace {

using prova::PaginaProva;

// A prefix such as "CH-" or "+" and a trailing comma are dropped before the number is read, so
// "CH-8001" gives 8001. What remains must be a four-digit number: "70000" has a digit too many,
// "12a" holds a letter, and a prefix alone leaves nothing to read.
TEST(LeggiNpa, ThePostcodeNumberOfAWord) {
    struct Caso {
        std::string_view parola;
        std::optional<std::uint16_t> numero;
    };
    constexpr Caso casi[] = {
        {"CH-8001", 8001},       {"8001,", 8001},       {"+3000", 3000},     {"CH-", std::nullopt},
        {"70000", std::nullopt}, {"12a", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt},
    };
    for (const auto& caso : casi) EXPECT_EQ(leggi_npa(caso.parola), caso.numero) << caso.parola;
}

TEST(NpaNelRegistro, PostcodesWithTheirLocality) {
    struct Caso {
        std::string_view riga;
        std::vector<AncoraNpa> ancore;
        std::string_view perche;
    };
    // An anchor holds the token index of the postcode, the number of locality tokens after it, and
    // whether the locality was accepted by shape alone. In "Via Cantonale 2, 6900 Lugano TI" the
    // postcode is token 3 and "Lugano TI" makes two tokens, hence {3, 2, false}. A line without an
    // anchor must give an empty list.
    const Caso casi[] = {
        {"1000 Lausanne 25", {{0, 1, false}}, "the district number is no locality word"},
        {"8001 Zürich - 3. Stock", {{0, 1, false}}, "nor are a dash and a floor number"},
        {"Via Cantonale 2, 6900 Lugano TI", {{3, 2, false}}, "the canton code is included"},
        {"CH-3000 Bern", {{0, 1, false}}, "register and name"},
        {"2019 Musterdorf", {}, "a year at the line start"},
        {"à 1950 Musterdorf", {{1, 1, true}}, "a year-like postcode after à, a locality by shape"},
        {"1001 Musterdorf", {}, "a nominal postcode only"},
        {"Rue du Lac 5 1001 Musterdorf", {{4, 1, true}}, "a nominal one after street and number"},
        {"März 2019 Zürich", {}, "a date"},
        {"8001 Zürich und 3000 Bern", {{0, 1, false}, {3, 1, false}}, "two anchors"},
        {"Postfach 8001", {}, "nothing after the postcode"},
    };
    for (const auto& caso : casi) {
        const LineaProva riga(caso.riga);
        EXPECT_EQ(npa_nel_registro(riga.parole(), riga.token()), caso.ancore) << caso.perche;
    }
}

TEST(PosizioneNpaRiga, TheStreetInTheCellToTheLeft) {
    PaginaProva p;
    p.riga("Bahnhofstrasse 12").cella("8000 Zürich", 250);
    p.riga("Postfach 8000").cella("8000 Zürich", 250);
    const auto righe = p.righe();
    ASSERT_EQ(righe.size(), 4U);
    EXPECT_EQ(posizione_npa_riga(testo::GeometriaRighe(righe), 1), (PosizioneRiga{0, 0}));
    EXPECT_EQ(posizione_npa_riga(testo::GeometriaRighe(righe), 3), std::nullopt)
        << "the cell ends in a postcode";
    EXPECT_EQ(posizione_npa_riga(testo::GeometriaRighe(righe), 0), std::nullopt)
        << "nothing to the left";
}

// The expected triple is the line of the locality, its length in tokens, and whether the register
// confirmed it for this postcode.
TEST(LocalitaRegistro, TheLocalityInTheNextCellOrOnTheLineBelow) {
    {
        PaginaProva p;
        p.riga("8001").cella("Zürich", 250);
        const auto righe = p.righe();
        EXPECT_EQ(localita_registro(testo::GeometriaRighe(righe), 0, 8001, CivicoPrima::no,
                                    VirgolaDopo::no),
                  (LocalitaCella{1, 1, true}));
        EXPECT_EQ(localita_registro(testo::GeometriaRighe(righe), 0, 8001, CivicoPrima::no,
                                    VirgolaDopo::si),
                  (LocalitaCella{1, 1, true}))
            << "a comma still lets the register answer";
        EXPECT_EQ(localita_registro(testo::GeometriaRighe(righe), 0, 8000, CivicoPrima::no,
                                    VirgolaDopo::no),
                  (LocalitaCella{1, 1, false}))
            << "a nominal postcode: a known locality by name";
        EXPECT_EQ(localita_registro(testo::GeometriaRighe(righe), 0, 8000, CivicoPrima::no,
                                    VirgolaDopo::si),
                  std::nullopt)
            << "with a comma only the register is asked";
        // Differs from 8000 above: 1000 has localities of its own in the register and Zürich is
        // not one of them, so the lookup by name is not tried.
        EXPECT_EQ(localita_registro(testo::GeometriaRighe(righe), 0, 1000, CivicoPrima::no,
                                    VirgolaDopo::no),
                  std::nullopt)
            << "a registered postcode whose localities are not there";
    }
    {
        PaginaProva p;
        p.riga("Rue du Lac 5 1001").riga("Morges");
        const auto righe = p.righe();
        EXPECT_EQ(localita_registro(testo::GeometriaRighe(righe), 0, 1001, CivicoPrima::si,
                                    VirgolaDopo::no),
                  (LocalitaCella{1, 1, false}))
            << "a known locality below a nominal postcode after a house number";
        EXPECT_EQ(localita_registro(testo::GeometriaRighe(righe), 0, 1001, CivicoPrima::si,
                                    VirgolaDopo::si),
                  std::nullopt)
            << "with a comma only the register is asked";
        EXPECT_EQ(localita_registro(testo::GeometriaRighe(righe), 0, 1001, CivicoPrima::no,
                                    VirgolaDopo::no),
                  std::nullopt)
            << "below, by name only after a house number";
    }
    {
        PaginaProva p;
        p.riga("Bahnhofstrasse 12").cella("1001", 250).cella("Unterdorf Nord", 300);
        const auto righe = p.righe();
        ASSERT_EQ(righe.size(), 3U);
        EXPECT_EQ(localita_registro(testo::GeometriaRighe(righe), 1, 1001, CivicoPrima::no,
                                    VirgolaDopo::no),
                  (LocalitaCella{2, 2, false}))
            << "with a street to the left the cell is read as a run";
    }
}

}  // namespace
}  // namespace velocarta::indirizzi
