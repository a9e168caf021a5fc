// Streets without a street word, anchored by a postcode or a strong trigger.
#include <gtest/gtest.h>

#include "indirizzi/rileva_prova.hpp"
#include "testo/motivi.hpp"

namespace velocarta::indirizzi {
namespace {

using prova::PaginaProva;
using prova::Parola;

TEST(VieAncorate, ANameAndNumberBeforeAPostcodeInTheSameCell) {
    PaginaProva p;
    p.riga("Grossacker 5 in 8001 Zürich");
    const auto entita = rileva(p);
    EXPECT_EQ(riassunto(entita),
              (Attesi{"ch_localita_dopo_npa Zürich", "ch_via_ancorata Grossacker 5"}));
    // Index 1 is the street, since the list above fixes the order with the locality first.
    EXPECT_FLOAT_EQ(entita[1].confidence, 0.45F);
    EXPECT_EQ(entita[1].reason, testo::testo_motivo("via_ancorata"));

    PaginaProva cella;
    // The wider blank before "8001" starts a new cell. The street loses its anchor, while the
    // locality rule needs just the postcode and the name after it and still fires.
    cella.riga({"Grossacker", "5", "in", Parola("8001").spazio(1.5), "Zürich"});
    EXPECT_EQ(riassunto(rileva(cella)), (Attesi{"ch_localita_dopo_npa Zürich"}))
        << "the postcode in another cell";
    EXPECT_EQ(rileva_riga("Grossacker 5 8001 Zürich"),
              (Attesi{"ch_localita_dopo_npa Zürich", "ch_via_riga_npa Grossacker 5"}))
        << "one street: the postcode rule's, the anchored one folded into it";
    // Counting back from "3" takes West, Ost, Nord and Sonnenrain; "Alt" is the fifth word and
    // stays out of the text.
    EXPECT_EQ(rileva_riga("Alt Sonnenrain Nord Ost West 3 in 8001 Zürich"),
              (Attesi{"ch_localita_dopo_npa Zürich", "ch_via_ancorata Sonnenrain Nord Ost West 3"}))
        << "of five capitalised words the four nearest to the number";
}

TEST(VieAncorate, AStrongTriggerBeforeTheName) {
    // Two rules fire on the same words: the locality rule takes "Grossacker" alone and marks it
    // doubtful, the street rule adds the number and keeps its trailing comma.
    EXPECT_EQ(rileva_riga("Der Gesuchsteller, wohnhaft in Grossacker 5, beantragt"),
              (Attesi{"ch_localita_dopo_domicilio Grossacker ?", "ch_via_ancorata Grossacker 5,"}));
    EXPECT_EQ(rileva_riga("Baugesuch: Nord Ost 3"), (Attesi{"ch_via_ancorata Nord Ost 3"}));
    // The four nearest words are Alt, Nord, Ost and West, so the word in front of them is
    // "Sonnenrain" and not the trigger.
    EXPECT_EQ(rileva_riga("Baugesuch Sonnenrain Alt Nord Ost West 3"), Attesi{})
        << "the four nearest words, and no trigger before them";
    EXPECT_TRUE(rileva_riga("Der Gesuchsteller, wohnhaft in Grossacker (5)").size() == 1)
        << "a bracketed number is no house number";
}

}  // namespace
}  // namespace velocarta::indirizzi
