// P.O. boxes inside or beside an address block.
#include <gtest/gtest.h>

#include "indirizzi/rileva_prova.hpp"
#include "testo/motivi.hpp"

namespace velocarta::indirizzi {
namespace {

using prova::PaginaProva;

// Runs the whole page detection on one line with an optional postcode line below, and keeps the
// summaries of P.O. box findings. The filter matters because the postcode line yields a locality
// finding of its own. An empty npa adds no second line, which is how a box without a postcode is
// tested.
std::vector<std::string> caselle(std::string_view sopra, std::string_view npa = "8001 Zürich") {
    PaginaProva p;
    p.riga(sopra);
    if (!npa.empty()) p.riga(npa);
    std::vector<std::string> trovate;
    for (const auto& riga : riassunto(rileva(p))) {
        if (riga.starts_with("ch_casella_postale")) trovate.push_back(riga);
    }
    return trovate;
}

TEST(CasellePostali, ABoxWordWithItsNumberBesideAPostcode) {
    PaginaProva p;
    p.riga("Postfach 1234").riga("8001 Zürich");
    const auto entita = rileva(p);
    // ASSERT rather than EXPECT, since the next checks index entita[0] and must not run on an
    // empty list.
    ASSERT_EQ(riassunto(entita),
              (Attesi{"ch_casella_postale Postfach 1234", "ch_localita_dopo_npa Zürich"}));
    EXPECT_FLOAT_EQ(entita[0].confidence, 0.45F);
    EXPECT_EQ(entita[0].reason, testo::testo_motivo("casella_postale"));

    struct Caso {
        std::string_view sopra;
        std::string_view npa;
        Attesi attesi;
        std::string_view perche;
    };
    // The full word "Casella postale" stands without a number, but the abbreviation depends on
    // capitals and on the length of its number: "CP 123" passes, "CP 1234567" does not.
    const Caso casi[] = {
        {"Postfach 1234", "", {}, "no postcode nearby"},
        {"Casella postale", "6900 Lugano", {"ch_casella_postale Casella postale"}, "no number"},
        {"Postfach:", "8001 Zürich", {}, "a label whose value stands elsewhere"},
        {"CP 123", "6900 Lugano", {"ch_casella_postale CP 123"}, "the abbreviation in capitals"},
        {"cp 123", "6900 Lugano", {}, "lower case"},
        {"CP 1234567", "6900 Lugano", {}, "seven digits"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(caselle(caso.sopra, caso.npa), caso.attesi) << caso.perche;
}

}  // namespace
}  // namespace velocarta::indirizzi
