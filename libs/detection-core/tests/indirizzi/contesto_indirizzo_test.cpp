/*
 * Covers the small predicates that decide whether a number, word or line belongs to an address:
 * years against postcodes, the cell to the left, personal names, locality and street words, and
 * house numbers with what follows them. Most take a single word or token, so they are tested on
 * bare strings; those that depend on spacing or position get a LineaProva or a laid-out page. The
 * search for the left cell exists twice, as a plain walk and inside GeometriaRighe, and a random
 * test holds the two to the same answer.
 */
#include "indirizzi/contesto_indirizzo.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "indirizzi/linea_prova.hpp"
#include "support/pagina_prova.hpp"
#include "testo/geometria_righe.hpp"

namespace velocarta::indirizzi {
namespace {

using prova::PaginaProva;
using prova::Parola;

TEST(ContestoNonIndirizzo, YearsAndDatesAreNoPostcodes) {
    struct Caso {
        std::optional<std::string_view> precedente;
        std::string_view token;
        std::vector<std::string_view> seguenti;
        bool non_indirizzo;
        std::string_view perche;
    };
    // The word before, the punctuation on the token and the words after are weighed together.
    // "1950," followed by "Bern" stays a possible postcode after "12" or "Muster", but after
    // "Muster," the earlier comma makes it one item of a list of years. "bis" rules out a postcode
    // even before a locality, whereas "zwischen" does so only when nothing follows.
    const Caso casi[] = {
        {"März", "2019", {}, true, "a month before"},
        {std::nullopt, "8001", {"Zürich"}, false, "no year"},
        {std::nullopt, "2019", {"wurde"}, true, "a year in running text"},
        {std::nullopt, "2019", {"Zürich"}, false, "a capitalised word counts as a locality"},
        {"seit", "1998", {}, true, "since"},
        {"bis", "2005", {"Bern"}, true, "until, even before a locality"},
        {"zwischen", "2000", {"Bern"}, false, "between, before a locality"},
        {"zwischen", "2000", {}, true, "between, nothing after it"},
        {std::nullopt, "80011", {"wurde"}, false, "five digits are left to the postcode rules"},
        {"Strasse", "1950.", {"Bern"}, true, "a full stop closes a sentence"},
        {"12", "1950,", {"Bern"}, false, "a comma after a year-like postcode after a number"},
        {"Muster", "1950,", {"Bern"}, false, "a comma after a word that closes nothing"},
        {"Muster,", "1950,", {"Bern"}, true, "an enumeration of years"},
        {std::nullopt, "1950", {"-"}, false, "a sign after it is no locality, no year either"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(contesto_non_indirizzo(caso.precedente, caso.token, caso.seguenti),
                  caso.non_indirizzo)
            << caso.perche;
}

TEST(CellaASinistra, TheCellEndingLeftOfTheLineOnItsRow) {
    PaginaProva p;
    p.riga("Bahnhofstrasse 12");
    // The second cell starts at exactly the x where the first one ends, so the comparison has to
    // accept equality.
    const double destra = p.parole().back().riquadro.x1;
    p.cella("8000 Zürich", destra);
    // Words are 10 pt high, so half a height is 5 pt; a centre 5.5 pt lower lies just past that
    // limit and the line counts as another row.
    p.riga({Parola("Bern").a(300).giu(-8.5)});  // centre 5.5 pt below the first row's
    PaginaProva altra(1);
    altra.riga("Bahnhofstrasse 12");
    // Lines are built from pointers to words, so both pages are filled before the first pointer is
    // taken, and they must outlive the lines.
    const auto& w = p.parole();
    const std::vector<testo::RigaTesto> righe{
        testo::nuova_riga({&w[0], &w[1]}),
        testo::nuova_riga({&w[2], &w[3]}),
        testo::nuova_riga({&w[4]}),
        testo::nuova_riga({&altra.parole()[0], &altra.parole()[1]}),
    };
    EXPECT_EQ(cella_a_sinistra(righe, 1), 0U) << "ends exactly at the left edge";
    EXPECT_EQ(cella_a_sinistra(righe, 2), std::nullopt) << "more than half a height lower";
    EXPECT_EQ(cella_a_sinistra(righe, 3), std::nullopt) << "another page";
    EXPECT_EQ(cella_a_sinistra(righe, 0), std::nullopt) << "nothing to the left";
}

// The page's line index finds the same cell as the walk over every line, on rows of cells set
// close, with ties and rows of another page.
TEST(CellaASinistra, TheLineIndexAgrees) {
    // The fixed seed repeats the same 40 layouts on each run, so a failure can be reproduced from
    // the line and round it prints.
    std::mt19937 caso(3);
    for (int prova = 0; prova < 40; ++prova) {
        std::deque<testo::ParolaPagina> parole;
        std::vector<testo::RigaTesto> righe;
        const int quante = 20 + static_cast<int>(caso() % 50);
        for (int r = 0; r < quante; ++r) {
            std::vector<const testo::ParolaPagina*> riga;
            // Left edges fall on a 15 pt grid and tops on a 5 pt grid, while words are 10 pt wide
            // and 4, 7 or 10 pt high. With 20 to 69 lines on so few positions, equal edges and
            // overlapping rows are frequent, and there the two searches could differ.
            double x = static_cast<double>(caso() % 10) * 15;
            const double y = static_cast<double>(caso() % 12) * 5;
            // The condition draws a new number at each check: the first word is certain, the
            // second comes half the time, and a third is impossible because 2 is never below 1 or
            // 2.
            for (int w = 0; w < 1 + static_cast<int>(caso() % 2); ++w) {
                testo::ParolaPagina parola;
                parola.testo = "Wert";
                // The page is drawn per word, so a line of two words may even mix pages.
                parola.pagina = caso() % 6 == 0 ? 1 : 0;
                const double h = 4 + static_cast<double>(caso() % 3) * 3;
                parola.riquadro = {x, y, x + 10, y + h};
                // A deque keeps its elements in place when it grows at the end. With a vector, the
                // pointers already stored in riga would dangle after a reallocation.
                parole.push_back(std::move(parola));
                riga.push_back(&parole.back());
                x += 12;
            }
            righe.push_back(testo::nuova_riga(std::move(riga)));
        }
        const testo::GeometriaRighe geometria(righe);
        for (std::size_t i = 0; i < righe.size(); ++i)
            EXPECT_EQ(geometria.a_sinistra(i), cella_a_sinistra(righe, i)) << i << " of " << prova;
    }
}

// A title such as "Herr" makes up for a missing first name, while a company form after a full name
// rules the line out. An empty line must give false, not read past its end.
TEST(RigaConNome, APersonsNameThatIsNoOrganisation) {
    EXPECT_TRUE(riga_con_nome(LineaProva("Hans Muster").parole()));
    EXPECT_TRUE(riga_con_nome(LineaProva("Herr Muster").parole()));
    EXPECT_FALSE(riga_con_nome(LineaProva("Hans Muster AG").parole())) << "a company";
    EXPECT_FALSE(riga_con_nome(LineaProva("Bahnhofstrasse 12").parole()));
    EXPECT_FALSE(riga_con_nome(LineaProva("Muster").parole())) << "one word, no first name";
    EXPECT_FALSE(riga_con_nome({}));
}

// A comma or an abbreviating full stop may close a locality word, but a colon marks a label and
// brackets are refused. After a slash the second part needs its own capital: "Biel/Bienne" passes,
// "Biel/bienne" does not. Street names also accept small linking words such as "della", yet not an
// ordinary lower-case word such as "gare".
TEST(TokenTests, LocalityStreetNameAndOriginWords) {
    for (const std::string_view vero :
         {"Zürich", "Zürich,", "St.", "Buchs/SG", "Biel/Bienne", "L'Isle", "Chavannes-le-Veyron"})
        EXPECT_TRUE(candidata_localita(vero)) << vero;
    for (const std::string_view falso :
         {"Schweiz", "Datum", "zürich", "Tel", "Zürich:", "(Bern)", "Biel/bienne", "8000"})
        EXPECT_FALSE(candidata_localita(falso)) << falso;

    for (const std::string_view vero : {"Gare", "della", "dell'Acqua", "l'Orbe", "d'Italia"})
        EXPECT_TRUE(parola_nome_via(vero)) << vero;
    for (const std::string_view falso : {"gare", "12", "(Gare)", "Tel."})
        EXPECT_FALSE(parola_nome_via(falso)) << falso;

    // Puts a neutral word in front, so the origin word has to be found in second place and not
    // just at the start of the list.
    const auto origine = [](std::string parola) {
        return parola_origine(std::vector<std::string>{"di", std::move(parola)});
    };
    EXPECT_TRUE(origine("heimatort"));
    EXPECT_TRUE(origine("attinente"));
    EXPECT_TRUE(origine("ressortissante"));
    EXPECT_TRUE(origine("bürgerin"));
    EXPECT_FALSE(origine("domicile"));
}

TEST(TokenTests, WordsAndNumbersAroundAHouseNumber) {
    for (const std::string_view vero : {"wurde", "l'avvocato", "l’ufficio", "12.5", "1/2"})
        EXPECT_TRUE(parola_minuscola_o_cifre(vero)) << vero;
    for (const std::string_view falso : {"Zürich", "12a", "", "-"})
        EXPECT_FALSE(parola_minuscola_o_cifre(falso)) << falso;

    // The word arrives in lower case and the flag says whether it was capitalised in the text, so
    // the same spelling can pass or fail by the flag alone.
    EXPECT_TRUE(parola_corpo_nazionalita("italienischer", false));
    EXPECT_TRUE(parola_corpo_nazionalita("schweizer", true)) << "the one capitalised body word";
    EXPECT_FALSE(parola_corpo_nazionalita("italienischer", true));
    EXPECT_FALSE(parola_corpo_nazionalita("della", false));
    EXPECT_FALSE(parola_corpo_nazionalita("ita", false)) << "three letters";

    // Both sides of the slash are bounded: two digits before and three after are enough, two after
    // are too few and five before too many. A trailing comma is tolerated, brackets are not.
    EXPECT_TRUE(numero_con_barra("12/345"));
    EXPECT_TRUE(numero_con_barra("1234/5678,"));
    EXPECT_FALSE(numero_con_barra("12/34"));
    EXPECT_FALSE(numero_con_barra("12345/678"));
    EXPECT_FALSE(numero_con_barra("(12/345)"));
}

TEST(TokenTests, HouseNumbersAndWhatFollowsThem) {
    EXPECT_TRUE(ha_civico(LineaProva("Bahnhofstrasse 12").token()));
    EXPECT_FALSE(ha_civico(LineaProva("12 Bahnhofstrasse").token())) << "no word before it";
    EXPECT_FALSE(ha_civico(LineaProva("Bahnhofstrasse (12)").token())) << "in brackets";

    // The index names the house number and the letter is looked for in the token after it. Index 2
    // is the last token here, so the function must stop there without reading further.
    const LineaProva lettera("Bahnhofstrasse 12 B");
    EXPECT_TRUE(lettera_dopo_civico(lettera.parole(), lettera.token(), 1));
    EXPECT_FALSE(lettera_dopo_civico(lettera.parole(), lettera.token(), 2)) << "nothing after";
    const LineaProva virgola("Bahnhofstrasse 12, B");
    EXPECT_FALSE(lettera_dopo_civico(virgola.parole(), virgola.token(), 1));
    const LineaProva parola("Bahnhofstrasse 12 Bern");
    EXPECT_FALSE(lettera_dopo_civico(parola.parole(), parola.token(), 1));
    // A space of 1.5 before the "B" is wide enough to count as a cell border, so a letter from the
    // next column is not joined to the number.
    const LineaProva lontana({"Bahnhofstrasse", "12", Parola("B").spazio(1.5)});
    EXPECT_FALSE(lettera_dopo_civico(lontana.parole(), lontana.token(), 1)) << "another cell";

    // Here the index names the token being judged and the gap that counts is the one to its left,
    // unlike lettera_dopo_civico, which looks to the right of its index. Token 3 is a plain number
    // but fails because of the wide gap before it.
    const LineaProva numeri({"Bahnhofstrasse", "12", "14/120", Parola("16").spazio(1.5)});
    EXPECT_TRUE(seguito_civico(numeri.parole(), numeri.token(), 1, "12"));
    EXPECT_TRUE(seguito_civico(numeri.parole(), numeri.token(), 2, "14/120"));
    EXPECT_FALSE(seguito_civico(numeri.parole(), numeri.token(), 3, "16")) << "another cell";
    EXPECT_FALSE(seguito_civico(numeri.parole(), numeri.token(), 1, "(12)"));
}

}  // namespace
}  // namespace velocarta::indirizzi
