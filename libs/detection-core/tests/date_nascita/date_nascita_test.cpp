/*
 * Runs the date-of-birth detector on small pages built for the purpose and checks which dates it
 * reports, in which order and with what data. rileva passes the lines of a page to
 * rileva_date_nascita, and testi reduces the entities found to their texts; testi_riga does both
 * for a page of one line. Several tests depend on layout, with gaps, cells and skipped lines on
 * either side of a limit. The last test compares whole pages in three languages with stored lists
 * that include the rectangles.
 */
#include "date_nascita/date_nascita.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/golden.hpp"
#include "support/pagina_prova.hpp"
#include "testo/motivi.hpp"

namespace velocarta::date_nascita {
namespace {

using prova::PaginaProva;
using prova::Parola;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<testo::Entita> rileva(const PaginaProva& pagina) {
    const auto righe = pagina.righe();
    std::vector<testo::Entita> entita;
    // The second argument is the number of lines to read; here it covers the whole page.
    rileva_date_nascita(righe, righe.size(), entita);
    return entita;
}

// Keeps the order of the entities, so the comparisons below also check the order in which dates
// are reported.
std::vector<std::string> testi(const std::vector<testo::Entita>& entita) {
    std::vector<std::string> risultato;
    for (const auto& e : entita) risultato.push_back(e.text);
    return risultato;
}

// With a single line there is no line below that could supply a date, so the result depends on
// this text alone.
std::vector<std::string> testi_riga(std::string_view riga) {
    PaginaProva pagina;
    pagina.riga(riga);
    return testi(rileva(pagina));
}

TEST(RilevaDateNascita, TriggersAndDateFormsInTheThreeLanguages) {
    struct Caso {
        std::string_view riga;
        // The texts expected in order; an empty list means that the line must give no date.
        std::vector<std::string> attese;
    };
    // The reported text is the date as printed, without the article or the punctuation after it:
    // "am 12. März 1980" gives "12. März 1980". An elided article is the exception and stays, as
    // in "l'8 marzo 1990". Up to four lone hyphens between trigger and date are passed over, a
    // fifth puts the date out of reach, and a word such as "unbekannt" cuts the link at once.
    // Years run from 1850 to 2099, both included.
    const Caso casi[] = {
        {"Geburtsdatum: 12.03.1980", {"12.03.1980"}},
        {"geboren am 12. März 1980", {"12. März 1980"}},
        {"geboren in Bern am 12. März 1980", {"12. März 1980"}},
        {"Jahrgang 1975", {"1975"}},
        {"née le 1er mai 1960", {"1er mai 1960"}},
        {"née le 1 er mai 1960", {"1 er mai 1960"}},
        {"née le 12.03.1980", {"12.03.1980"}},
        {"née en 1980", {"1980"}},
        {"nato il 12 marzo 1980", {"12 marzo 1980"}},
        {"nato a Lugano il 3 aprile 1955", {"3 aprile 1955"}},
        {"nato a Roma l'8 marzo 1990", {"l'8 marzo 1990"}},
        {"geb. 03.04.1972", {"03.04.1972"}},
        {"Geburtsdatum/-ort: 12.03.1980, Bern", {"12.03.1980"}},
        {"Geburtsdatum und -ort: 12.03.1980 in Bern", {"12.03.1980"}},
        {"Geburtsdatum: 12. 03. 1980", {"12. 03. 1980"}},
        {"Geburtsdatum 12. März", {"12. März"}},
        {"date et lieu de naissance: 06.07.1970, Lausanne", {"06.07.1970"}},
        {"Né(e) le 3 mai 1945", {"3 mai 1945"}},
        {"data di nascita: 12.03.80", {"12.03.80"}},
        {"date of birth 1980-03-12", {"1980-03-12"}},
        {"Date of birth: March 12, 1980", {"March 12, 1980"}},
        {"Geburtsdatum: 12.03.1980.", {"12.03.1980"}},
        {"Geburtsdatum - - - - 12.03.1980", {"12.03.1980"}},
        // Not dates of birth.
        {"Geburtsdatum - - - - - 12.03.1980", {}},
        {"Geburtsdatum unbekannt, 12.03.1980", {}},
        {"Bern, 12. März 1980", {}},
        {"Geburtsdatum 12.03.1849", {}},
        {"Jahrgang 1849", {}},
        {"Geburtsdatum 12.03.1850", {"12.03.1850"}},
        {"Geburtsdatum 12.03.2100", {}},
    };
    for (const auto& caso : casi) EXPECT_EQ(testi_riga(caso.riga), caso.attese) << caso.riga;
}

TEST(RilevaDateNascita, ABirthWordAloneNeedsAPlaceAndAnArticle) {
    // "née le" is a trigger by itself, but "née" without its article is not: it needs a place and
    // then an article before the date. "nato l'8" has the article but no place, so it fails too.
    EXPECT_THAT(testi_riga("née 12.03.1980"), IsEmpty());
    EXPECT_THAT(testi_riga("nato l'8 marzo 1980"), IsEmpty());
    EXPECT_THAT(testi_riga("nata a Bellinzona 1980"), IsEmpty()) << "a place but no article";
    EXPECT_THAT(testi_riga("née à Genève le 4 mai 1961"), ElementsAre("4 mai 1961"));
    // Counting from "San" as 1, "il" is word 8 and still within reach. The added "alta" in the
    // next case moves it to 9, which is too far.
    EXPECT_THAT(testi_riga("nato a San Vittore di Mesolcina in Val Mesolcina il 2 maggio 1950"),
                ElementsAre("2 maggio 1950"))
        << "the article is the eighth word after the place";
    EXPECT_THAT(
        testi_riga("nato a San Vittore di Mesolcina in alta Val Mesolcina il 2 maggio 1950"),
        IsEmpty())
        << "the article is the ninth word after the place";
}

TEST(RilevaDateNascita, MaskedDates) {
    EXPECT_THAT(testi_riga("Geburtsdatum: tt.mm.jjjj"), IsEmpty());
    // A partly masked year is not enough by itself. In "12.03.19xx" below, the real day and month
    // carry the date, and the mask is reported as part of its text.
    EXPECT_THAT(testi_riga("Jahrgang 19xx"), IsEmpty());
    EXPECT_THAT(testi_riga("Geburtsdatum (tt.mm.jjjj): 12.03.1980"), ElementsAre("12.03.1980"))
        << "the printed mask is passed over";
    EXPECT_THAT(testi_riga("Geburtsdatum: 12.03.19xx"), ElementsAre("12.03.19xx"));
    EXPECT_THAT(testi_riga("Geburtsdatum: 12. März 19xx"), ElementsAre("12. März 19xx"));
    EXPECT_THAT(testi_riga("Geburtsdatum: xx März 1980"), ElementsAre("März 1980"))
        << "the masked day is not part of the date";
    // The run of dots is passed over like the hyphens in the first table, so the year behind it is
    // still reached.
    EXPECT_THAT(testi_riga("Geburtsjahr: .... 1980"), ElementsAre("1980"));
}

TEST(RilevaDateNascita, UpToThreeFurtherNumericDates) {
    EXPECT_THAT(testi_riga("Geburtsdatum: 12.03.2001, 04.05.2003"),
                ElementsAre("12.03.2001", "04.05.2003"));
    // The trigger gives the first date and the list after it at most three more, so the fifth,
    // 10.11.2009, is left out.
    EXPECT_THAT(testi_riga("Geburtsdaten: geb. 12.03.2001, 04.05.2003, 06.07.2005, 08.09.2007, "
                           "10.11.2009"),
                ElementsAre("12.03.2001", "04.05.2003", "06.07.2005", "08.09.2007"));
    EXPECT_THAT(testi_riga("geb. 12.03.2001, Bern, 04.05.2003"), ElementsAre("12.03.2001"))
        << "the first word that is no date ends the list";
}

TEST(RilevaDateNascita, ADateReachedTwiceIsReportedOnce) {
    // Both "date of birth" and "dob" are triggers and lead to the same date, which must appear
    // once.
    EXPECT_THAT(testi_riga("date of birth (dob) 12.03.1980"), ElementsAre("12.03.1980"));

    // Line 0 reaches the date on the line below; line 1 finds it again after its own trigger.
    PaginaProva pagina;
    pagina.riga("Geburtsdatum:").riga("Jahrgang 12.03.1980");
    const auto entita = rileva(pagina);
    ASSERT_THAT(testi(entita), ElementsAre("12.03.1980"));
    EXPECT_FALSE(entita[0].needs_confirmation) << "the first trigger that reached it counts";
}

TEST(RilevaDateNascita, TheEntity) {
    // The argument is the page number, which has to come back in the entity.
    PaginaProva pagina(3);
    // The label of the second line is visible and the date alone is hidden, so the hidden state
    // reported below must come from the word of the date.
    pagina.riga("Jahrgang 1975").riga({Parola("Geburtsdatum"), Parola("12.03.1980").nascosta()});
    const auto entita = rileva(pagina);
    ASSERT_EQ(entita.size(), 2U);
    // Both expected reasons are built on the registered text, so rewording that text does not
    // break this test; the additions after the dash are compared literally.
    const std::string base(testo::testo_motivo("data_nascita"));

    const auto& annata = entita[0];
    EXPECT_EQ(annata.kind, testo::Tipo::data_nascita);
    EXPECT_EQ(annata.rule_code, "ch_data_di_nascita");
    EXPECT_FLOAT_EQ(annata.confidence, 0.85F);
    EXPECT_EQ(annata.page, 3U);
    EXPECT_EQ(annata.text, "1975");
    EXPECT_EQ(annata.normalized_value, "1975");
    EXPECT_EQ(annata.reason,
              base + " — «Jahrgang» puo' essere l'annata di un vino o di una rivista");
    EXPECT_TRUE(annata.needs_confirmation);
    EXPECT_TRUE(annata.visible);
    // The rectangle covers the year without its trigger: four characters of 5 points make the
    // width of 20, just as the ten characters of "12.03.1980" make 50 in the cell test below.
    EXPECT_THAT(annata.rects, ElementsAre(testo::DocumentRect{115, 72, 135, 82}));

    const auto& nascosta = entita[1];
    EXPECT_EQ(nascosta.reason, base + " — testo invisibile nella pagina (layer nascosto)");
    EXPECT_FALSE(nascosta.visible);
    // Hidden text is flagged through visible and the reason; it does not ask for confirmation by
    // itself.
    EXPECT_FALSE(nascosta.needs_confirmation);
}

TEST(RilevaDateNascita, PiecesTouchingOnTheLineAreOneWord) {
    struct Caso {
        std::vector<Parola> parole;
        std::vector<std::string> attese;
        std::string_view perche;
    };
    // The permitted gap depends on the characters that meet: letters are joined at 0.1 heights but
    // not at 0.2, digits at 0.4 but not at 0.5. Without the join "Geburts" and "datum" are two
    // words and no trigger. The date in two pieces is matched as 04.05.2003, yet its reported text
    // keeps a blank between the pieces: "04.05.200 3".
    const Caso casi[] = {
        {{"Geburts", Parola("datum").spazio(0), "12.03.1980"}, {"12.03.1980"}, "touching pieces"},
        {{"Geburts", Parola("datum").spazio(0.1), "12.03.1980"},
         {"12.03.1980"},
         "0.1 heights between letters"},
        {{"Geburts", Parola("datum").spazio(0.2), "12.03.1980"}, {}, "0.2 heights between letters"},
        {{"Geburts ", Parola("datum").spazio(0), "12.03.1980"}, {}, "a blank ends the first piece"},
        {{"Geburts", Parola("datum").spazio(-0.06), "12.03.1980"}, {}, "overlapping by 0.6 points"},
        // The further dates are read one word at a time, so a date in two pieces counts only
        // when the pieces are glued.
        {{"geb.", "12.03.2001,", "04.05.200", Parola("3").spazio(0.4)},
         {"12.03.2001", "04.05.200 3"},
         "0.4 heights between digits"},
        {{"geb.", "12.03.2001,", "04.05.200", Parola("3").spazio(0.5)},
         {"12.03.2001"},
         "0.5 heights between digits"},
    };
    for (const auto& caso : casi) {
        PaginaProva pagina;
        pagina.riga(caso.parole);
        EXPECT_EQ(testi(rileva(pagina)), caso.attese) << caso.perche;
    }
}

TEST(RilevaDateNascita, ADayWithANumericMonth) {
    PaginaProva una_parola;
    // The date is a single page word with blanks inside it, so there are no separate pieces to
    // glue.
    una_parola.riga({Parola("Geburtsdatum:"), Parola("12. 3 1980")});
    EXPECT_THAT(testi(rileva(una_parola)), ElementsAre("12. 3 1980"));

    // Drawn as three words a blank apart, 3 and 1980 are digits close enough to be glued.
    PaginaProva tre_parole;
    tre_parole.riga("Geburtsdatum: 12. 3 1980");
    // Glued, the last two words read 31980, which is neither a month nor a year, and "12." by
    // itself is no date.
    EXPECT_THAT(testi(rileva(tre_parole)), IsEmpty());

    PaginaProva senza_punto;
    senza_punto.riga({Parola("Geburtsdatum:"), Parola("12 3 1980")});
    EXPECT_THAT(testi(rileva(senza_punto)), IsEmpty()) << "the day must end with a period";
}

TEST(RilevaDateNascita, TheValueInTheNeighbouringCellOrLine) {
    PaginaProva cella;
    cella.riga("Geburtsdatum").cella("12.03.1980", 300);
    const auto in_cella = rileva(cella);
    ASSERT_THAT(testi(in_cella), ElementsAre("12.03.1980"));
    // The rectangle is that of the cell at 300, not of the label that led to it.
    EXPECT_THAT(in_cella[0].rects, ElementsAre(testo::DocumentRect{300, 72, 350, 82}));

    PaginaProva sotto;
    sotto.riga("Geburtsdatum:").riga("12. März 1980");
    EXPECT_THAT(testi(rileva(sotto)), ElementsAre("12. März 1980"));

    // One line step is 14 points and the text is 10 high, so the limit of three heights is 30.
    // Skipping 1.1 lines puts the date 2.1 steps down, at 29.4 points; skipping 1.2 lines makes it
    // 30.8.
    PaginaProva tre_altezze;
    tre_altezze.riga("Geburtsdatum:").salta(1.1).riga("12.03.1980");
    EXPECT_THAT(testi(rileva(tre_altezze)), ElementsAre("12.03.1980")) << "29.4 points below";
    PaginaProva lontana;
    lontana.riga("Geburtsdatum:").salta(1.2).riga("12.03.1980");
    EXPECT_THAT(testi(rileva(lontana)), IsEmpty()) << "30.8 points below: over three heights";

    PaginaProva divisa;
    // Day and month already count as a date without a year, so the year on the next line is added
    // as an entity of its own.
    divisa.riga("geboren am 12. März").riga("1980");
    EXPECT_THAT(testi(rileva(divisa)), ElementsAre("12. März", "1980"))
        << "a date running onto the next line gives one entity per line";
}

TEST(RilevaDateNascita, OnlyTheGivenNumberOfLines) {
    PaginaProva pagina;
    pagina.riga("Geburtsdatum:").riga("12.03.1980").salta(2).riga("geb. 04.05.1982");
    const auto righe = pagina.righe();
    std::vector<testo::Entita> entita;
    rileva_date_nascita(righe, 1, entita);
    EXPECT_THAT(testi(entita), IsEmpty()) << "the line below is not read";
    // A count larger than the page means all its lines. The same list can be used again because
    // the first call left it empty.
    rileva_date_nascita(righe, 99, entita);
    EXPECT_THAT(testi(entita), ElementsAre("12.03.1980", "04.05.1982"));
}

TEST(RilevaDateNascita, AppendsToTheList) {
    PaginaProva pagina;
    pagina.riga("geb. 12.03.1980");
    const auto righe = pagina.righe();
    // The list starts with one entry of its own, which must stay first and unchanged: the detector
    // adds to the list and does not clear it.
    std::vector<testo::Entita> entita(1);
    entita[0].text = "già qui";
    rileva_date_nascita(righe, righe.size(), entita);
    EXPECT_THAT(testi(entita), ElementsAre("già qui", "12.03.1980"));
}

TEST(RilevaDateNascita, GoldenPages) {
    // Labels with values in cells, then running text. The text also holds 12. März 2020, the day
    // of a hearing, and ends a line with "geb. am" so that its dates follow on the next one.
    PaginaProva tedesco;
    tedesco.riga("Personalien").salta(0.5);
    tedesco.riga("Name:").cella("Muster Hans", 200);
    tedesco.riga("Geburtsdatum:").cella("12.03.1980", 200);
    tedesco.riga("Heimatort:").cella("Bern", 200).salta();
    tedesco.riga("Der Beschuldigte, geboren in Thun am 1. April 1950, Jahrgang 1950, wohnhaft");
    tedesco.riga("in Bern, wurde am 12. März 2020 einvernommen. Kinder, geb. am");
    tedesco.riga("04.05.2003, 06.07.2005");

    // Puts the year of "6 juillet 1970" on the following line and ends with a hidden date after a
    // visible trigger.
    PaginaProva francese(1);
    francese.riga("Madame Dupont, née le 1er mars 1960 à Genève, domiciliée à Lausanne.");
    francese.riga("Date de naissance : 04.05.1982").riga("date et lieu de naissance: 6 juillet");
    francese.riga("1970, Lausanne");
    francese.riga({"Né(e) le", Parola("3 mai 1945").nascosta()});

    // Separates "nata a" from its place and date by a line break, and closes with a year that is
    // partly masked and has no day or month.
    PaginaProva italiano(2);
    italiano.riga("Il signor Rossi, nato a Lugano il 3 aprile 1955, e la signora Bianchi, nata a");
    italiano.riga("Roma l'8 marzo 1990, hanno dichiarato quanto segue.");
    italiano.riga("Data di nascita: 12.03.80").riga("Anno di nascita: 19xx");

    // The first element names std::pair because the type of the list is deduced from it; the two
    // bare braces then take the same type. Pointers avoid copying the pages.
    for (const auto& [pagina, nome] :
         {std::pair{&tedesco, "tedesco"}, {&francese, "francese"}, {&italiano, "italiano"}}) {
        // The stored lists include the rectangles, so a change to how PaginaProva places words
        // alters them even when the same dates are found. A mismatch does not stop the other
        // languages from being compared.
        EXPECT_TRUE(
            prova::uguale_al_golden(std::string("date_nascita/golden/") + nome + ".txt",
                                    prova::elenco_entita(rileva(*pagina), prova::Riquadri::con)));
    }
}

}  // namespace
}  // namespace velocarta::date_nascita
