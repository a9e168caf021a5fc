/*
 * Runs the whole reference pass over small built pages and compares its findings with expected
 * text. Each test lays out lines on a page, rileva returns just the entities the pass added, and
 * sintesi prints them one per line, so an empty string means nothing was found. Because the
 * summary keeps the order of the entities, a change in the order of findings fails a test as well.
 * The single-line table covers labels, check digits and shapes; the later tests cover values
 * across lines, overlaps, hidden text and the line limit. Three full documents are compared with
 * golden files.
 */
#include "riferimenti/rileva_riferimenti.hpp"

#include <gtest/gtest.h>

#include "pagina_riferimenti_prova.hpp"
#include "support/golden.hpp"
#include "support/pagina_prova.hpp"
#include "testo/entita.hpp"

namespace velocarta::riferimenti {
namespace {

using prova::PaginaProva;
using prova::Parola;
using testo::Entita;

// One line as the text layer gives it: one page word of blank-separated tokens, each token with
// its own box. Tokens of one word are never glued; pieces in separate words may be.
PaginaProva& riga(PaginaProva& p, std::string_view testo) {
    // Returning the page lets calls nest: in riga(riga(p, "A"), "B") the inner call runs first, so
    // A lies above B.
    return p.riga({Parola(testo).con_pezzi()});
}

// Builds a new page for each call, so no case can see another's lines or claimed positions.
std::string su_una_riga(std::string_view testo) {
    PaginaProva p;
    riga(p, testo);
    return sintesi(rileva(p));
}

// Two digits and five groups of five make the 27 digits of a QR reference, the last being the
// check digit. Replacing the final 7 with 8 is enough to make the unlabelled number worthless.
constexpr std::string_view QR = "21 00000 00003 13947 14300 09017";

TEST(RilevaRiferimenti, OneLineCases) {
    // In the expected text 100 goes with a proven check digit, 90 with a court shape and 85 with a
    // label or a weaker context. "dubbio" marks a finding that needs confirmation, and the codes
    // after the quoted text give the reason, joined by plus signs.
    struct Caso {
        std::string_view riga;
        std::string_view atteso;
        std::string_view perche;
    };
    // The wrong-check rows differ from the right ones in a single digit. For "12-34567-4" the
    // middle is filled to six digits, and 12034567 runs through the recursive modulo 10 carries 9,
    // 9, 5, 3, 1, 7, 6, 6; 10 - 6 gives 4, so "12-34567-8" needs a label to be reported. The same
    // idea separates the AVS, UID and EGRID pairs: with a right check the number is left to its
    // own rule, with a wrong one the label may claim it.
    const Caso casi[] = {
        // Check digits.
        {QR, "riferimento_pagamento 100 \"21 00000 00003 13947 14300 09017\" rif_checksum\n",
         "QR reference in six groups"},
        {"Referenz: 21 00000 00003 13947 14300 09017",
         "riferimento_pagamento 100 \"21 00000 00003 13947 14300 09017\" rif_checksum\n",
         "labelled too: one entity, the unlabelled rule first"},
        {"21 00000 00003 13947 14300 09017 CHF",
         "riferimento_pagamento 100 \"21 00000 00003 13947 14300 09017\" rif_checksum\n",
         "a currency after a proven reference"},
        {"21 00000 00003 13947 14300 09018", "", "wrong check without a label"},
        {"RF18 5390 0754 7034 Zahlbar bis",
         "riferimento_pagamento 100 \"RF18 5390 0754 7034\" rif_checksum\n",
         "creditor reference, a word after it"},
        {"Referenz RF18 5390 0754 7035",
         "riferimento_pagamento 85 \"RF18 5390 0754 7035\" rif_etichetta\n",
         "wrong check after a label"},
        // Postal accounts and bank words.
        {"12-34567-4", "conto_bancario 100 \"12-34567-4\" rif_checksum\n", "postal account"},
        {"12-34567-8", "", "postal account, wrong check"},
        {"Konto 12-34567-8", "conto_bancario 85 \"12-34567-8\" rif_etichetta\n",
         "wrong check after Konto"},
        {"1200.- Konto", "", "an amount before Konto"},
        {"1'200.50 Konto", "", "an amount with a thousands mark"},
        {"30-1234-5 Konto",
         "conto_bancario 85 dubbio \"30-1234-5\" rif_etichetta+senza_etichetta\n",
         "before a bank word, wrong check"},
        {"30-1234-8 Konto", "conto_bancario 100 \"30-1234-8\" rif_checksum\n",
         "before a bank word, right check"},
        {"123.456-7 Depot",
         "conto_bancario 85 dubbio \"123.456-7\" rif_etichetta+senza_etichetta\n", "depot"},
        {"1234567 Konto", "", "a bank number needs a separator"},
        // Dates and currencies.
        {"Rechnung 123456 vom 01.02.2020",
         "numero_pratica 85 dubbio \"123456\" rif_etichetta+senza_etichetta\n",
         "number before a date"},
        {"Rechnung 12345 vom 01.02.2020", "", "five digits"},
        {"Rechnung 123456 vom 01.02.20", "", "no date after the preposition"},
        {"EUR 123456 vom 01.02.2020", "", "currency before"},
        {"Rechnungsnummer 123456 CHF", "", "currency after"},
        {"Rechnungsnummer 123456", "numero_pratica 85 \"123456\" rif_etichetta\n", "labelled"},
        {"Rechnungsnummer 123456: CHF 50", "numero_pratica 85 \"123456\" rif_etichetta\n",
         "a value ending in a colon is not tested against the word after it"},
        // Court shapes and short lines.
        {"4A_123/2020", "numero_pratica 90 \"4A_123/2020\" rif_forma\n", "Federal court"},
        {"(4A_123/2020),", "numero_pratica 90 \"4A_123/2020\" rif_forma\n", "trimmed text"},
        {"LB190012", "numero_pratica 90 dubbio \"LB190012\" rif_forma+senza_etichetta\n",
         "Zurich: the shape alone is in doubt"},
        {"Geschäftsnummer 12.2019.123", "numero_pratica 85 \"12.2019.123\" rif_etichetta\n",
         "a label claims the court shape first"},
        {"Verfahren 12.2019.123",
         "numero_pratica 90 dubbio \"12.2019.123\" rif_forma+senza_etichetta\n",
         "a value without a letter is not this label's, the shape takes it"},
        {"B1 2020 12", "numero_pratica 85 dubbio \"B1 2020 12\" rif_forma+senza_etichetta\n",
         "three records: letter and digit, year, number"},
        {"A 12 3", "numero_pratica 85 dubbio \"A 12 3\" rif_forma+senza_etichetta\n",
         "three records: letter, two digits, number"},
        {"B1 2020 12 x", "", "four records"},
        {"B1 1999 12", "", "not a year of this century"},
        // Labels and their values.
        {"DG 12", "numero_pratica 85 \"DG 12\" rif_etichetta\n", "entity from the label on"},
        {"Dg 12", "", "a capital label in lower case"},
        {"Geschäfts-Nr.: Nr 2020.123", "numero_pratica 85 \"2020.123\" rif_etichetta\n",
         "a filler skipped"},
        {"Parzellen-Nr. 123, 456 und 789",
         "numero_fondo 85 \"123\" rif_etichetta\nnumero_fondo 85 \"456\" rif_etichetta\n"
         "numero_fondo 85 \"789\" rif_etichetta\n",
         "parcel list"},
        {"Parzelle 123 8001 Zürich", "numero_fondo 85 \"123\" rif_etichetta\n",
         "the list stops at a registry postcode with its locality"},
        {"Parzelle 123 8000",
         "numero_fondo 85 \"123\" rif_etichetta\nnumero_fondo 85 \"8000\" rif_etichetta\n",
         "8000 is no registry postcode"},
        {"Parzelle 123 2020", "numero_fondo 85 \"123\" rif_etichetta\n",
         "a year does not continue a parcel list"},
        {"Parzelle RF 123", "numero_fondo 85 \"RF 123\" rif_etichetta\n",
         "the register letters begin the parcel number"},
        {"PART 1. 2.", "", "enumeration numbers after a capital label"},
        // Numbers that other identifier rules own.
        {"Konto CH9300762011623852957", "", "IBAN"},
        {"Konto CH93 0076 2011 6238 5295 7", "", "IBAN in groups"},
        {"Referenz 756.1234.5678.97", "", "AVS"},
        {"Referenz 756.1234.5678.98", "numero_pratica 85 \"756.1234.5678.98\" rif_etichetta\n",
         "AVS shape with a wrong check"},
        {"Referenz CHE-109.179.325", "", "UID"},
        {"Referenz CHE-109.179.326", "numero_pratica 85 \"CHE-109.179.326\" rif_etichetta\n",
         "UID shape with a wrong check"},
        {"Grundstück-Nr. CH707512345690", "", "EGRID"},
        {"Grundstück-Nr. CH707512345691", "numero_fondo 85 \"CH707512345691\" rif_etichetta\n",
         "EGRID shape with a wrong check"},
        {"Referenz 0791234567", "", "Swiss phone number"},
    };
    // The reason is printed on failure because many rows expect the same empty summary, which
    // alone wouldn't tell them apart.
    for (const auto& caso : casi) EXPECT_EQ(su_una_riga(caso.riga), caso.atteso) << caso.perche;
}

// A label that closes its line may take its value from below or from a neighbouring cell, but only
// within a limited distance. The three pages test both directions and the limit.
TEST(RilevaRiferimenti, LabelAtTheEndOfALineValueOnTheNext) {
    PaginaProva p;
    riga(riga(p, "Geschäfts-Nr."), "2020.123");
    const auto entita = rileva(p);
    // The check stops the test on a mismatch, since the next line reads the first entity and would
    // otherwise index an empty list.
    ASSERT_EQ(sintesi(entita), "numero_pratica 85 \"2020.123\" rif_etichetta\n");
    // The box covers the value alone: it starts at the left margin of 72, is as wide as "2020.123"
    // at size 10, and spans one text height from 86 to 96. The label on the line above adds
    // nothing to it.
    EXPECT_EQ(entita[0].rects, (std::vector<testo::DocumentRect>{
                                   {72, 86, 72 + prova::larghezza_testo("2020.123", 10), 96}}));

    // Three line heights and more below is no longer the label's line.
    PaginaProva lontana;
    riga(riga(lontana, "Geschäfts-Nr.").salta(2), "2020.123");
    EXPECT_EQ(sintesi(rileva(lontana)), "");

    // Beside the label at its height, in another cell.
    PaginaProva accanto;
    riga(accanto, "Geschäfts-Nr.").cella("2020.123", 300);
    EXPECT_EQ(sintesi(rileva(accanto)), "numero_pratica 85 \"2020.123\" rif_etichetta\n");
}

// "AZ", "12", "345" form a single value of three records, and a code alone would be refused. The
// value is therefore judged across the line break first and then split, so that each entity keeps
// to one line. Both parts carry the same kind and reason.
TEST(RilevaRiferimenti, ValueOverTwoLinesGivesOneEntityPerLine) {
    PaginaProva p;
    riga(riga(p, "Dossier-Nr. AZ"), "12 345");
    EXPECT_EQ(sintesi(rileva(p)),
              "numero_pratica 85 \"AZ\" rif_etichetta\n"
              "numero_pratica 85 \"12 345\" rif_etichetta\n");
}

// The check digit of 30-1234 would be 8, so this number can't prove itself and is found only
// through the word below it. That is also why it stays in doubt.
TEST(RilevaRiferimenti, BankWordOnTheContinuationLine) {
    PaginaProva p;
    riga(riga(p, "30-1234-5"), "Konto");
    EXPECT_EQ(sintesi(rileva(p)),
              "conto_bancario 85 dubbio \"30-1234-5\" rif_etichetta+senza_etichetta\n");
}

// The label in front makes the number eligible twice, by its check digit and by "Referenz".
// Without it the test couldn't tell whether a refused position is offered to the next rule.
TEST(RilevaRiferimenti, BirthDateOverlapRefusesAndKeepsThePositionClaimed) {
    PaginaProva p;
    riga(p, std::string("Referenz: ") + std::string(QR));
    // A date of birth found earlier over the reference's first group.
    const auto data = [](std::uint32_t pagina) {
        // Only the page and the box matter to the overlap. The box lies on the first line and,
        // after the label, meets the group "21". The text "x" never shows up in a summary, because
        // rileva drops the entities it was given.
        return testo::nuova_entita(testo::Tipo::data_nascita, pagina, {{125, 72, 140, 82}}, "x",
                                   "x", "ch_data_nascita", "", 0.9F, true);
    };
    // The unlabelled rule claims the position and is refused; the labelled finding at the same
    // position is not taken instead.
    EXPECT_EQ(sintesi(rileva(p, {data(0)})), "");
    // Same box, other page: the reference comes back, so boxes may be compared only between
    // entities of the same page.
    EXPECT_EQ(sintesi(rileva(p, {data(1)})),
              "riferimento_pagamento 100 \"21 00000 00003 13947 14300 09017\" rif_checksum\n")
        << "a date on another page";
}

// Hidden text is still reported with its usual confidence of 90. The state appears twice, as a
// reason suffix and in the visible field, and the two have to agree.
TEST(RilevaRiferimenti, HiddenNumberIsMarkedInvisible) {
    PaginaProva p;
    p.riga({Parola("4A_123/2020").nascosta()});
    const auto entita = rileva(p);
    ASSERT_EQ(sintesi(entita), "numero_pratica 90 \"4A_123/2020\" rif_forma+invisibile\n");
    EXPECT_FALSE(entita[0].visible);
    EXPECT_EQ(entita[0].rule_code, "ch_riferimenti");
    // The normalised value keeps its capital A, unlike the lower-cased form that normalizza_token
    // gives for matching labels.
    EXPECT_EQ(entita[0].normalized_value, "4A_123/2020");
}

// The count limits which lines are read, so the number on the second line must not appear when it
// is 1. A count of 5 over two lines must not run past the end.
TEST(RilevaRiferimenti, OnlyTheFirstNLines) {
    PaginaProva p;
    riga(riga(p, "4A_123/2020"), "5P.1234/2006");
    const auto righe = p.righe();
    std::vector<Entita> entita;
    rileva_riferimenti(righe, 1, entita);
    EXPECT_EQ(sintesi(entita), "numero_pratica 90 \"4A_123/2020\" rif_forma\n");
    // The pass appends to the list it is given, so without clearing it the size would also include
    // the finding of the first call.
    entita.clear();
    rileva_riferimenti(righe, 5, entita);
    EXPECT_EQ(entita.size(), 2U) << "a count beyond the lines reads them all";
}

// Whole pages: every reference of a court letter, a payment slip and a land-register extract.
TEST(RilevaRiferimenti, GoldenPages) {
    // The letter puts competing rules side by side: a court number after "Verfahren", a federal
    // one after "Entscheid", an invoice number before a date, and an amount in front of "Konto".
    // Of the two postal accounts, 30-1234-8 has the right check digit and 12-3456-7 doesn't. "N°
    // du cas" ends its line so that the Geneva number has to be reached from the line above.
    PaginaProva lettera;
    for (const auto testo :
         {"Obergericht des Kantons Zürich", "Geschäfts-Nr.: LB190012-O/U",
          "Urteil vom 12. März 2020 in Sachen",
          "Verfahren 12.2019.123 und Entscheid 4A_123/2020 des Bundesgerichts",
          "Ihr Zeichen: AZ 12 345", "Rechnung 654321 vom 01.02.2020, zahlbar auf Konto 30-1234-8",
          "Betrag: CHF 1200.- Konto 12-3456-7", "N° du cas", "C/12345/2019"})
        riga(lettera, testo);
    EXPECT_TRUE(prova::uguale_al_golden("riferimenti/golden/lettera_tribunale.txt",
                                        prova::elenco_entita(rileva(lettera))));

    // This golden file also records the boxes, so a change in how test pages are laid out alters
    // it even when the findings stay the same.
    PaginaProva polizza;
    // The loop needs elements of one type, here plain character pointers, hence QR.data(). That
    // works because QR views a whole literal, which ends in a null character.
    for (const auto testo :
         {"Empfangsschein", "Konto / Zahlbar an", "CH44 3199 9123 0008 8901 2", "Referenz",
          QR.data(), "Zusätzliche Informationen", "Rechnungsnummer 2020-0042 CHF 150.00",
          "Referenz RF18 5390 0754 7034"})
        riga(polizza, testo);
    EXPECT_TRUE(
        prova::uguale_al_golden("riferimenti/golden/polizza_pagamento.txt",
                                prova::elenco_entita(rileva(polizza), prova::Riquadri::con)));

    // Parcel lists appear with commas, "und", "e" and a plus sign. "Parzelle 123 3011 Bern" puts a
    // postcode and locality right behind a parcel number, the place where a list must know when to
    // stop.
    PaginaProva estratto;
    for (const auto testo : {"Grundbuch Bern Nr. 1234", "GB Muri bei Bern Nr. 567, 568 und 570",
                             "Z.G. + Z.L. Nr. 12 + 13", "Parzelle 123 3011 Bern",
                             "particella 45 e 46, fondo base 7", "Kat.-Nr. 99"})
        riga(estratto, testo);
    EXPECT_TRUE(prova::uguale_al_golden("riferimenti/golden/estratto_fondiario.txt",
                                        prova::elenco_entita(rileva(estratto))));
}

}  // namespace
}  // namespace velocarta::riferimenti
