// Whole pages through rileva_indirizzi, compared with checked-in listings so every change to an
// address rule shows as a readable difference.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "indirizzi/indirizzi.hpp"
#include "support/golden.hpp"
#include "support/pagina_prova.hpp"

namespace velocarta::indirizzi {
namespace {

using prova::PaginaProva;

std::string elenco(const PaginaProva& pagina) {
    const auto righe = pagina.righe();
    std::vector<testo::Entita> entita;
    rileva_indirizzi(righe, RigheAllineate::si, entita, 14.0);
    return prova::elenco_entita(entita, prova::Riquadri::con);
}

// A German letter: the sender's line in the letterhead, the recipient's block of title, name,
// street and postcode line, the place and date. Catches the street on the line above the
// postcode line and the date line, whose year must not become a postcode.
TEST(GoldenIndirizzi, LetteraTedesca) {
    PaginaProva p;
    p.riga("Muster Treuhand AG, Seestrasse 3, 8002 Zürich").salta(2);
    p.riga("Einschreiben").riga("Herr").riga("Hans Muster").riga("Bahnhofstrasse 12");
    p.riga("8001 Zürich").salta(2);
    p.riga("Zürich, 3. März 2019").salta(1).riga("Sehr geehrter Herr Muster");
    EXPECT_TRUE(prova::uguale_al_golden("indirizzi/golden/lettera_de.txt", elenco(p)));
}

// A French letter with a care-of line between the name and the street, the street written
// number first, and a date with the year after the month.
TEST(GoldenIndirizzi, LetteraFrancese) {
    PaginaProva p;
    p.riga("Madame").riga("Claire Dubois").riga("c/o Martin").riga("12 chemin des Vignes");
    p.riga("1003 Lausanne").salta(2).riga("Lausanne, le 12 mai 2020");
    EXPECT_TRUE(prova::uguale_al_golden("indirizzi/golden/lettera_fr.txt", elenco(p)));
}

// An Italian letter whose postcode line ends with the canton code, and a street and postcode
// on one line in the letterhead.
TEST(GoldenIndirizzi, LetteraItaliana) {
    PaginaProva p;
    p.riga("Studio legale Bianchi, Piazza Riforma 1, 6900 Lugano").salta(2);
    p.riga("Egregio Signor").riga("Mario Rossi").riga("Via Cantonale 2").riga("6500 Bellinzona TI");
    p.salta(2).riga("Lugano, 5 giugno 2021");
    EXPECT_TRUE(prova::uguale_al_golden("indirizzi/golden/lettera_it.txt", elenco(p)));
}

// A table of parties with a name, a street and a postcode column: the street cells to the left
// of the postcode cells, one of them without a house number (taken by the street column).
TEST(GoldenIndirizzi, TabellaParti) {
    PaginaProva p;
    p.riga("Partei").cella("Adresse", 200).cella("Ort", 330);
    p.riga("Muster Hans").cella("Bahnhofstrasse 12", 200).cella("8001 Zürich", 330);
    p.riga("Beispiel Anna").cella("Hinterhof", 200).cella("3011 Bern", 330);
    p.riga("Probe Peter").cella("Seestrasse 3", 200).cella("6900 Lugano", 330);
    p.riga("Test Eva").cella("Dorfgasse 7", 200).cella("1003 Lausanne", 330);
    EXPECT_TRUE(prova::uguale_al_golden("indirizzi/golden/tabella_parti.txt", elenco(p)));
}

// An address inside a sentence: the street reaches back only to its street word, and the year
// later in the sentence stays a year.
TEST(GoldenIndirizzi, IndirizzoNelTesto) {
    PaginaProva p;
    p.riga("Der Beschwerdeführer wohnt an der Seestrasse 3, 8002 Zürich, und arbeitet seit");
    p.riga("2005 in Bern.");
    EXPECT_TRUE(prova::uguale_al_golden("indirizzi/golden/indirizzo_nel_testo.txt", elenco(p)));
}

}  // namespace
}  // namespace velocarta::indirizzi
