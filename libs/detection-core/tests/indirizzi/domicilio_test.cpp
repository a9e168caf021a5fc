// Domicile, birth-place and origin indications, through the page walk.
#include <gtest/gtest.h>

#include "indirizzi/rileva_prova.hpp"
#include "testo/motivi.hpp"

namespace velocarta::indirizzi {
namespace {

using prova::PaginaProva;

// The finding keeps the word as it stands on the page, comma included. An unknown place after the
// same trigger is still reported, but its summary ends in " ?", which the known locality does not
// have.
TEST(Domicilio, ATriggerWithItsLocality) {
    PaginaProva p;
    p.riga("Il ricorrente, domiciliato a Lugano, chiede");
    const auto entita = rileva(p);
    EXPECT_EQ(riassunto(entita), (Attesi{"ch_localita_dopo_domicilio Lugano,"}));
    EXPECT_FLOAT_EQ(entita[0].confidence, 0.45F);
    EXPECT_EQ(entita[0].reason, testo::testo_motivo("loc_dopo_domicilio"));

    EXPECT_EQ(rileva_riga("Il ricorrente, domiciliato a Musterdorf, chiede"),
              (Attesi{"ch_localita_dopo_domicilio Musterdorf, ?"}))
        << "a single word that is no known locality";
    EXPECT_EQ(rileva_riga("née à Neuchâtel le 3 mai"),
              (Attesi{"ch_localita_dopo_domicilio Neuchâtel"}));
    EXPECT_EQ(rileva_riga("wohnhaft seit 2010 in Affoltern am Albis"),
              (Attesi{"ch_localita_dopo_domicilio Affoltern am Albis"}))
        << "words and numbers between the trigger and the place are stepped over";
    EXPECT_TRUE(rileva_riga("Die Parteien einigten sich in Bern").empty())
        << "neither a trigger nor a clause";
}

// The rule code is the same as for a trigger within the line; only the reason tells that the place
// came from a neighbouring cell.
TEST(Domicilio, ALabelCellAndTheLocalityBesideIt) {
    PaginaProva p;
    p.riga("Wohnort:").cella("Bern", 200);
    const auto entita = rileva(p);
    EXPECT_EQ(riassunto(entita), (Attesi{"ch_localita_dopo_domicilio Bern"}));
    EXPECT_EQ(entita[0].reason, testo::testo_motivo("loc_dopo_domicilio_cella"));
}

// A person may have several places of origin, so the list is followed past "und" or a comma after
// "Heimatort" but not after "Wohnort". The expected order is part of the check: within a line the
// places come in reading order, beside a label the first place comes last.
TEST(Domicilio, AnOriginListGivesOneFindingAPlace) {
    EXPECT_EQ(rileva_riga("Heimatort: Basel und Zürich"),
              (Attesi{"ch_localita_dopo_domicilio Basel", "ch_localita_dopo_domicilio Zürich"}));
    PaginaProva cella;
    cella.riga("Heimatort:").cella("Basel, Zürich", 200);
    EXPECT_EQ(riassunto(rileva(cella)),
              (Attesi{"ch_localita_dopo_domicilio Zürich", "ch_localita_dopo_domicilio Basel,"}))
        << "in the cell beside the label the further places come first";
    EXPECT_EQ(rileva_riga("Wohnort: Basel und Zürich"),
              (Attesi{"ch_localita_dopo_domicilio Basel"}))
        << "a domicile is one place";
}

TEST(Domicilio, NationalityAndOriginClauses) {
    // With no trigger word, "in" gives a domicile only after a short clause that describes a
    // person. "deutscher Staatsangehöriger," has two tokens and passes, the same noun with five
    // tokens does not, and the noun alone says too little. In the clause with a name, Basel is the
    // place of origin and must not be reported itself.
    const CasoRiga casi[] = {
        {"deutscher Staatsangehöriger, in Zürich (ZH)",
         {"ch_localita_dopo_domicilio Zürich (ZH)"},
         "the canton code in brackets"},
        {"cittadino italiano, in Lugano", {"ch_localita_dopo_domicilio Lugano"}, "noun first"},
        {"Staatsangehöriger, in Zürich", {}, "a nationality noun alone"},
        {"ein sehr alter deutscher Staatsangehöriger, in Zürich", {}, "a clause of five tokens"},
        {"Hans Muster, von Basel, in Zürich",
         {"ch_localita_dopo_domicilio Zürich"},
         "a name, a place of origin, the domicile"},
        {"Hans Peter Muster Meier, von Basel, in Zürich", {}, "a name of four words"},
        {"Hans Muster, von basel, in Zürich", {}, "the place of origin in lower case"},
    };
    for (const auto& caso : casi) EXPECT_EQ(rileva_riga(caso.riga), caso.attesi) << caso.perche;

    // The second line holds nothing but "in Zürich", so the result depends on the clause being
    // carried over from the line before.
    PaginaProva due_righe;
    due_righe.riga("deutscher Staatsangehöriger,").riga("in Zürich");
    EXPECT_EQ(riassunto(rileva(due_righe)), (Attesi{"ch_localita_dopo_domicilio Zürich"}))
        << "the clause on the line above";
    // The place stands alone on the third line; the middle line supplies both the clause and the
    // closing "in".
    PaginaProva segnata;
    segnata.riga("Hans Muster, von Basel,").riga("deutscher Staatsangehöriger, in").riga("Zürich");
    EXPECT_EQ(riassunto(rileva(segnata)), (Attesi{"ch_localita_dopo_domicilio Zürich"}))
        << "a line that closes with \", in\" hands its place to the line below";
}

}  // namespace
}  // namespace velocarta::indirizzi
