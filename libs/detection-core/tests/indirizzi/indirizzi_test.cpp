/*
 * Lays out small pages by hand, runs the address detector on them through rileva or rileva_riga,
 * and compares what it found with an expected list. Each entry of that list, as riassunto writes
 * it, is the rule code followed by the marked text, with a trailing question mark on streets found
 * only with doubt. The lists are compared in order, so the position of an entity matters as much
 * as its text. Confidence and reason are not part of the entry and are checked separately by
 * index. Passing RigheAllineate::si lets the detector use the line above a postcode.
 */
#include "indirizzi/indirizzi.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "indirizzi/rileva_prova.hpp"
#include "support/pagina_prova.hpp"
#include "testo/motivi.hpp"

namespace velocarta::indirizzi {
namespace {

using prova::PaginaProva;
using prova::Parola;

// The postcode separates the two finds: what stands before it becomes the street, what follows
// becomes the locality, and 8001 itself is in neither text. The comma after the house number stays
// with the street because it belongs to the same page word.
TEST(RilevaIndirizzi, StreetAndLocalityOnThePostcodeLine) {
    PaginaProva p;
    p.riga("Bahnhofstrasse 12, 8001 Zürich");
    const auto entita = rileva(p);
    EXPECT_EQ(riassunto(entita),
              (Attesi{"ch_localita_dopo_npa Zürich", "ch_via_riga_npa Bahnhofstrasse 12,"}));
    // An ordinary postcode gives both sides the full 0.6; the weaker cases further down get 0.45.
    for (const auto& e : entita) EXPECT_FLOAT_EQ(e.confidence, 0.6F);
    EXPECT_EQ(entita[0].reason, testo::testo_motivo("loc_dopo_npa"));
    EXPECT_EQ(entita[1].reason, testo::testo_motivo("via_riga_npa"));

    EXPECT_EQ(rileva_riga("Via Cantonale 2, 6900 Lugano TI"),
              (Attesi{"ch_localita_dopo_npa Lugano TI", "ch_via_riga_npa Via Cantonale 2,"}))
        << "the canton code belongs to the locality";
    EXPECT_TRUE(rileva(PaginaProva()).empty()) << "a page without lines";
}

// The postcode 1001 is not accepted by itself here. In the first line "Rue du Lac 5" before it
// supplies a street word and a number, so the locality is kept at the lower confidence and under
// its own rule code. Without a street, or with a number after a word like "Seite", the whole line
// yields nothing.
TEST(RilevaIndirizzi, ANominalPostcodeOnlyAfterAStreetAndNumber) {
    const auto entita = [] {
        PaginaProva p;
        p.riga("Rue du Lac 5 1001 Musterdorf");
        return rileva(p);
    }();
    EXPECT_EQ(riassunto(entita),
              (Attesi{"ch_localita_variante_npa Musterdorf", "ch_via_riga_npa Rue du Lac 5"}));
    EXPECT_FLOAT_EQ(entita[0].confidence, 0.45F);
    EXPECT_EQ(entita[0].reason, testo::testo_motivo("loc_variante"));
    EXPECT_TRUE(rileva_riga("1001 Musterdorf").empty());
    EXPECT_TRUE(rileva_riga("Seite 5 1001 Musterdorf").empty()) << "no street word";
}

// 1950 can be read as a year, so the line needs support from the line above: an address label or a
// street with its number. A comma straight after the number cancels that support even under a
// label.
TEST(RilevaIndirizzi, AYearLikePostcodeIsRescuedUnderAnAddressLabel) {
    {
        PaginaProva p;
        p.riga("Domicilio").riga("1950 Musterdorf");
        const auto entita = rileva(p);
        EXPECT_EQ(riassunto(entita), (Attesi{"ch_localita_variante_npa Musterdorf"}));
        EXPECT_FLOAT_EQ(entita[0].confidence, 0.45F);
    }
    {
        PaginaProva p;
        // The street above serves only as evidence for the postcode; the expected list holds the
        // locality alone.
        p.riga("Grossacker 12").riga("1950 Musterdorf");
        EXPECT_EQ(riassunto(rileva(p)), (Attesi{"ch_localita_variante_npa Musterdorf"}))
            << "a street with its number above";
    }
    PaginaProva virgola;
    virgola.riga("Domicilio").riga("1950, Musterdorf");
    EXPECT_TRUE(rileva(virgola).empty()) << "a year in an enumeration";
    PaginaProva senza;
    senza.riga("Im Jahr").riga("1950 Musterdorf");
    EXPECT_TRUE(rileva(senza).empty()) << "nothing above shows an address";
}

// A complement is looked for on both sides of the address. After the locality the dash is dropped
// and "3. Stock" is kept; before the street, the c/o text runs up to the first token of the
// street, here the leading number 12.
TEST(RilevaIndirizzi, AddressComplements) {
    EXPECT_EQ(rileva_riga("Bahnhofstrasse 12 8001 Zürich - 3. Stock"),
              (Attesi{"ch_localita_dopo_npa Zürich", "ch_via_riga_npa Bahnhofstrasse 12",
                      "ch_complemento_indirizzo 3. Stock"}));
    EXPECT_EQ(rileva_riga("c/o Hans Muster 12 rue du Lac 1003 Lausanne"),
              (Attesi{"ch_localita_dopo_npa Lausanne", "ch_via_riga_npa 12 rue du Lac",
                      "ch_complemento_indirizzo c/o Hans Muster"}));
    EXPECT_EQ(rileva_riga("c/o 12 rue du Lac 1003 Lausanne"),
              (Attesi{"ch_localita_dopo_npa Lausanne", "ch_via_riga_npa 12 rue du Lac"}))
        << "c/o right before the street names nobody";
    PaginaProva lontano;
    // The wide gap stands before "Hans", so c/o is cut off from the name it introduces and no
    // complement is marked, while the rest of the address is unaffected.
    lontano.riga({"c/o", Parola("Hans").spazio(1.5), "Muster", "12", "rue", "du", "Lac", "1003",
                  "Lausanne"});
    EXPECT_EQ(riassunto(rileva(lontano)),
              (Attesi{"ch_localita_dopo_npa Lausanne", "ch_via_riga_npa 12 rue du Lac"}))
        << "c/o in another cell";
}

// With nothing after the postcode on its line, the locality is taken from the line below. The two
// halves differ only in the postcode: 8001 gives the locality 0.6, 8000 gives it 0.45 under
// another rule code and reason. The street is found the same way in both.
TEST(RilevaIndirizzi, APostcodeClosingItsLine) {
    {
        PaginaProva p;
        p.riga("Grossacker 12, 8001").riga("Zürich");
        const auto entita = rileva(p);
        // The street before the postcode is anchored by the locality below it.
        EXPECT_EQ(riassunto(entita),
                  (Attesi{"ch_localita_cella_npa Zürich", "ch_via_ancorata Grossacker 12,"}));
        EXPECT_FLOAT_EQ(entita[0].confidence, 0.6F);
        EXPECT_EQ(entita[0].reason, testo::testo_motivo("loc_registro_cella"));
    }
    PaginaProva p;
    p.riga("Grossacker 12, 8000").riga("Zürich");
    const auto entita = rileva(p);
    EXPECT_EQ(riassunto(entita),
              (Attesi{"ch_localita_a_capo_npa Zürich", "ch_via_ancorata Grossacker 12,"}))
        << "a nominal postcode: a known locality";
    EXPECT_FLOAT_EQ(entita[0].confidence, 0.45F);
    EXPECT_EQ(entita[0].reason, testo::testo_motivo("loc_bassa_destra"));
}

// A table of parties: street cells at x 72, postcode cells at x 250.
PaginaProva tabella(std::vector<std::string_view> vie) {
    // Each row repeats the same postcode cell, so results can differ only through the street
    // cells.
    PaginaProva p;
    for (const auto via : vie) p.riga(via).cella("8001 Zürich", 250);
    return p;
}

// Keeps the entries in order and drops those whose rule code starts with ch_localita. This works
// because the rule code comes first in each entry.
std::vector<std::string> vie_di(const std::vector<testo::Entita>& entita) {
    std::vector<std::string> vie;
    for (const auto& riga : riassunto(entita)) {
        if (!riga.starts_with("ch_localita")) vie.push_back(riga);
    }
    return vie;
}

// A cell with its own house number is marked by the row rule whatever its neighbours hold. Cells
// without a number, such as "Hinterhof", are marked only when the column as a whole counts as a
// street column. The messages count ten per street-like row: three of five give 30 and reach the
// limit, two give 20 and leave the numberless cells unmarked.
TEST(RilevaIndirizzi, StreetCellsAndStreetColumns) {
    const auto tre =
        rileva(tabella({"Grossacker 12", "Hinterhof", "Seeblick 3", "Oberdorf", "Sonnenberg 7"}));
    EXPECT_EQ(vie_di(tre), (Attesi{"ch_via_riga_logica Grossacker 12", "ch_via_colonna Hinterhof",
                                   "ch_via_riga_logica Seeblick 3", "ch_via_colonna Oberdorf",
                                   "ch_via_riga_logica Sonnenberg 7"}))
        << "3 of 5 rows street-like: 30 >= 30";
    // The street column must not cost any row its locality, so all five are still expected.
    EXPECT_EQ(
        std::ranges::count_if(
            tre, [](const testo::Entita& e) { return e.rule_code == "ch_localita_dopo_npa"; }),
        5);
    // The column rule has a code of its own but shares its reason text with the row rule.
    for (const auto& e : tre) {
        if (e.rule_code == "ch_via_colonna") {
            EXPECT_EQ(e.reason, testo::testo_motivo("via_riga_logica"));
        }
    }

    const auto due =
        rileva(tabella({"Grossacker 12", "Hinterhof", "Seeblick 3", "Oberdorf", "Unterdorf"}));
    EXPECT_EQ(vie_di(due),
              (Attesi{"ch_via_riga_logica Grossacker 12", "ch_via_riga_logica Seeblick 3"}))
        << "2 of 5: 20 < 30";
    const auto poche = rileva(tabella({"Grossacker 12", "Hinterhof", "Seeblick 3"}));
    EXPECT_EQ(vie_di(poche),
              (Attesi{"ch_via_riga_logica Grossacker 12", "ch_via_riga_logica Seeblick 3"}))
        << "three rows are no column";
    // Three numbered cells still reach the limit, so "Oberdorf" is taken by the column. That makes
    // four streets out of five cells, the e-mail cell being the one left out.
    const auto posta = rileva(
        tabella({"Grossacker 12", "info@muster.ch", "Seeblick 3", "Oberdorf", "Sonnenberg 7"}));
    EXPECT_EQ(vie_di(posta).size(), 4U) << "an e-mail cell is never a street";
    const auto nome =
        rileva(tabella({"Grossacker 12", "Hans Muster", "Seeblick 3", "Oberdorf", "Sonnenberg 7"}));
    EXPECT_EQ(vie_di(nome).size(), 4U) << "nor is a person's name";
}

TEST(RilevaIndirizzi, ALonePostcodeCellTakesTheStreetToItsLeft) {
    PaginaProva p;
    // This street sits at x 250, right above the postcode cell, and competes with the one on the
    // postcode's own row. The expected list contains only the street to the left.
    p.riga({Parola("Seeblick").a(250), "3"});
    p.riga("Grossacker 12").cella("8001", 250).cella("Zürich", 300);
    EXPECT_EQ(riassunto(rileva(p, RigheAllineate::si)),
              (Attesi{"ch_localita_cella_npa Zürich", "ch_via_riga_logica Grossacker 12"}));
}

// The line above is a fallback: it needs aligned lines, and it is used only when the postcode line
// has no street of its own.
TEST(RilevaIndirizzi, TheLineAbove) {
    PaginaProva con_civico;
    con_civico.riga("Grossacker 12").riga("8001 Zürich");
    EXPECT_EQ(riassunto(rileva(con_civico, RigheAllineate::si)),
              (Attesi{"ch_localita_dopo_npa Zürich", "ch_via_sopra_npa Grossacker 12"}));
    EXPECT_EQ(riassunto(rileva(con_civico, RigheAllineate::no)),
              (Attesi{"ch_localita_dopo_npa Zürich"}))
        << "no line pitch, no line above";

    PaginaProva stessa;
    stessa.riga("Grossacker 12").riga("Seestrasse 3 8001 Zürich");
    EXPECT_EQ(riassunto(rileva(stessa, RigheAllineate::si)),
              (Attesi{"ch_localita_dopo_npa Zürich", "ch_via_riga_npa Seestrasse 3"}))
        << "a street on the postcode line: the line above is not asked";

    // The text up to the comma is cut from the street. Its "Lugano," is then marked separately as
    // a recurrence, because 6900 Lugano below makes that locality a known one for the page.
    PaginaProva prefisso;
    prefisso.riga("Comune di Lugano, Palazzo Civico 1").riga("6900 Lugano");
    EXPECT_EQ(riassunto(rileva(prefisso, RigheAllineate::si)),
              (Attesi{"ch_localita_dopo_npa Lugano", "ch_via_sopra_npa Palazzo Civico 1",
                      "ch_localita_ripetuta Lugano,"}));
    PaginaProva persona;
    persona.riga("Mario Rossi, Palazzo Civico 1").riga("6900 Lugano");
    EXPECT_EQ(
        riassunto(rileva(persona, RigheAllineate::si)),
        (Attesi{"ch_localita_dopo_npa Lugano", "ch_via_sopra_npa Mario Rossi, Palazzo Civico 1"}))
        << "a person's name in the prefix stays in the street";
}

// "Im Grund" has no house number, so the line above it decides. "Qwert Zuiop" is not recognised as
// a name and the street stays doubtful at 0.45; with "Hans Muster" there the question mark goes
// away.
TEST(RilevaIndirizzi, AStreetWithoutNumberIsDoubtfulUnlessANameIsAbove) {
    PaginaProva p;
    p.riga("Qwert Zuiop").riga("Im Grund").riga("8001 Zürich");
    const auto dubbia = rileva(p, RigheAllineate::si);
    EXPECT_EQ(riassunto(dubbia),
              (Attesi{"ch_localita_dopo_npa Zürich", "ch_via_sopra_npa_senza_civico Im Grund ?"}));
    EXPECT_FLOAT_EQ(dubbia[1].confidence, 0.45F);

    PaginaProva nome_sopra;
    nome_sopra.riga("Hans Muster").riga("Im Grund").riga("8001 Zürich");
    EXPECT_EQ(riassunto(rileva(nome_sopra, RigheAllineate::si)),
              (Attesi{"ch_localita_dopo_npa Zürich", "ch_via_sopra_npa_senza_civico Im Grund"}))
        << "a person's name on the line above";

    // A name already found on the line above.
    const auto& nome = p.parole()[0];
    // Builds a name by hand over the first word only. Covering "Qwert" is enough to remove the
    // doubt, although the second word remains unknown.
    auto trovato = testo::nuova_entita(testo::Tipo::nome_persona, 0, {nome.riquadro}, nome.testo,
                                       nome.testo, "ch_nome", "", 0.6F, true);
    // The name passed in stays at the front of the result, so the locality and the street move
    // back by one place.
    const auto certa = rileva(p, RigheAllineate::si, {trovato});
    EXPECT_EQ(riassunto(certa), (Attesi{"ch_nome Qwert", "ch_localita_dopo_npa Zürich",
                                        "ch_via_sopra_npa_senza_civico Im Grund"}));

    // Each variant adds one thing to the accepted "Im Grund": three more words, a five-digit
    // number or an at sign. Any one of them is enough to lose the street, while the locality
    // stays.
    for (const std::string_view riga : {"Im Grund Nord Ost West", "Im Grund 12345", "Im Grund@"}) {
        PaginaProva altra;
        altra.riga("Qwert Zuiop").riga(riga).riga("8001 Zürich");
        EXPECT_EQ(riassunto(rileva(altra, RigheAllineate::si)),
                  (Attesi{"ch_localita_dopo_npa Zürich"}))
            << riga;
    }
    PaginaProva chez;
    chez.riga("Qwert Zuiop").riga("Chez Muster").riga("1003 Lausanne");
    EXPECT_EQ(
        riassunto(rileva(chez, RigheAllineate::si)),
        (Attesi{"ch_localita_dopo_npa Lausanne", "ch_via_sopra_npa_senza_civico Chez Muster ?"}))
        << "chez needs no street word";
    PaginaProva via;
    via.riga("Qwert Zuiop").riga("Hofweg").riga("1003 Lausanne");
    EXPECT_EQ(riassunto(rileva(via, RigheAllineate::si)),
              (Attesi{"ch_localita_dopo_npa Lausanne", "ch_via_sopra_npa_senza_civico Hofweg ?"}))
        << "a street word";
    // Contrast with "Hofweg" above: a single capitalised word over the postcode line is not enough
    // by itself, so only the locality is left.
    PaginaProva senza_parola;
    senza_parola.riga("Qwert Zuiop").riga("Hinterhaus").riga("1003 Lausanne");
    EXPECT_EQ(riassunto(rileva(senza_parola, RigheAllineate::si)),
              (Attesi{"ch_localita_dopo_npa Lausanne"}))
        << "neither a street word nor a place word first";
}

}  // namespace
}  // namespace velocarta::indirizzi
