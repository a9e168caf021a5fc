// The street lexicon and cited streets, through the page walk.
#include <gtest/gtest.h>

#include "indirizzi/rileva_prova.hpp"
#include "testo/motivi.hpp"

namespace velocarta::indirizzi {
namespace {

using prova::PaginaProva;
using prova::Parola;

// No postcode is needed here: a street word and a house number are enough, but only for 0.45. The
// words before the street word that are not part of its name, such as "an der", stay outside the
// marked text.
TEST(LessicoVie, AStreetWordWithItsHouseNumber) {
    PaginaProva p;
    p.riga("Die Parteien treffen sich an der Bahnhofstrasse 12 in Bern.");
    const auto entita = rileva(p);
    EXPECT_EQ(riassunto(entita), (Attesi{"ch_via_lessico Bahnhofstrasse 12"}));
    EXPECT_FLOAT_EQ(entita[0].confidence, 0.45F);
    EXPECT_EQ(entita[0].reason, testo::testo_motivo("via_lessico"));

    // The number may stand on either side of the name, and a single letter or a slash part after
    // it is taken along. Where the number is refused, as in "Kirchgasse 12345", the street is not
    // lost but falls back to the doubtful rule for streets without a number, and the digits stay
    // out of the text.
    const CasoRiga casi[] = {
        {"Im Oberen Bahnhofweg 4 B",
         {"ch_via_lessico Im Oberen Bahnhofweg 4 B"},
         "a particle and a capitalised word before it, a letter after the number"},
        {"Rue de la Gare 12", {"ch_via_lessico Rue de la Gare 12"}, "French, number last"},
        {"12 rue de la Gare", {"ch_via_lessico 12 rue de la Gare"}, "French, number first"},
        {"Via San Gottardo 14/120", {"ch_via_lessico Via San Gottardo 14/120"}, "a slash number"},
        {"12 Abbey Road", {"ch_via_lessico 12 Abbey Road"}, "English"},
        {"Kirchgasse 12345", {"ch_via_citata Kirchgasse ?"}, "five digits are no house number"},
        {"Kirchgasse (12)", {"ch_via_citata Kirchgasse ?"}, "nor is a bracketed number"},
    };
    for (const auto& caso : casi) EXPECT_EQ(rileva_riga(caso.riga), caso.attesi) << caso.perche;
}

// The four digits after the street word are read as the postcode of Zürich, which rules out both
// the numbered and the cited street.
TEST(LessicoVie, APostcodeIsNoHouseNumber) {
    EXPECT_EQ(rileva_riga("Bahnhofstrasse 8001 Zürich"), (Attesi{"ch_localita_dopo_npa Zürich"}))
        << "nor is a street word before a postcode a cited street";
}

// The full stop belongs to the same page word as the street and therefore appears in the marked
// text.
TEST(ViaCitata, AStreetNamedWithoutANumberIsDoubtful) {
    const auto entita = [] {
        PaginaProva p;
        p.riga("Er wohnte früher an der Bahnhofstrasse.");
        return rileva(p);
    }();
    EXPECT_EQ(riassunto(entita), (Attesi{"ch_via_citata Bahnhofstrasse. ?"}));
    // Confidence and reason equal those of a numbered street, so only the rule code and the
    // question mark tell the two apart.
    EXPECT_FLOAT_EQ(entita[0].confidence, 0.45F);
    EXPECT_EQ(entita[0].reason, testo::testo_motivo("via_lessico"));

    // The limits are tested from both sides: "Kirchweg" with eight characters passes, "Dorfweg"
    // with seven does not. A lower-case "via" counts when a name follows, as in "via della Posta",
    // but not before "SMS" or "E-Mail". Beyond four name words the text is cut, not rejected, so
    // "Henri" is left out.
    const CasoRiga casi[] = {
        {"am Kirchweg vorbei", {"ch_via_citata Kirchweg ?"}, "eight characters"},
        {"am Dorfweg vorbei", {}, "seven characters"},
        {"über den Wanderweg", {}, "a path, not a street"},
        {"den Verbindungsweg", {}, "a path, not a street"},
        {"an der Bahnhofstrasse 12", {"ch_via_lessico Bahnhofstrasse 12"}, "with a number"},
        {"in Via G. Motta si trova", {"ch_via_citata Via G. Motta ?"}, "an initial passed over"},
        {"lungo la Via Po", {}, "a name of two letters"},
        {"in via della Posta", {"ch_via_citata via della Posta ?"}, "a lower-case head"},
        {"inviato via SMS", {}, "the means, not a street"},
        {"inviato via E-Mail", {}, "the means, not a street"},
        {"Via dell'Acqua", {}, "an elided preposition written with the name"},
        {"Rue Jean Pierre Paul Jacques",
         {"ch_via_citata Rue Jean Pierre Paul Jacques ?"},
         "four name words after the head"},
        {"Rue Jean Pierre Paul Jacques Henri",
         {"ch_via_citata Rue Jean Pierre Paul Jacques ?"},
         "at most four"},
    };
    for (const auto& caso : casi) EXPECT_EQ(rileva_riga(caso.riga), caso.attesi) << caso.perche;
}

}  // namespace
}  // namespace velocarta::indirizzi
