/*
 * Tests the repair of words that a page delivers in pieces. unisci_pezzi works in two steps: it
 * first drops a lone capital that the next piece repeats, as judged by pezzi_contigui, and then
 * joins neighbouring pieces that continue one word, as judged by prosegue_parola. Boxes are
 * rebuilt along with the text, so that positions still cover what was printed. If nothing needs
 * repair, the result refers to the caller's own list instead of a copy. The tables probe both
 * sides of the distance limits.
 */
#include "nomi/nomi_testo.hpp"

#include <gtest/gtest.h>

namespace velocarta::nomi {
namespace {

using testo::DocumentRect;
using testo::ParolaPagina;

// A piece on line y 0..10 from x0 to x1.
ParolaPagina pezzo(std::string t, double x0, double x1, double y0 = 0.0, double y1 = 10.0) {
    // The default height of 10 makes the limits easy to read: 0.3 of the height is 3 points, 0.15
    // is 1.5.
    ParolaPagina p;
    p.testo = std::move(t);
    p.riquadro = {x0, y0, x1, y1};
    return p;
}

std::vector<std::string> testi(const std::vector<ParolaPagina>& parole) {
    std::vector<std::string> t;
    for (const auto& p : parole) t.push_back(p.testo);
    return t;
}

TEST(UnisciPezzi, ShortOrUntouchedListIsReturnedItself) {
    const std::vector<ParolaPagina> vuota;
    EXPECT_TRUE(unisci_pezzi(vuota).invariata());
    // Comparing addresses proves that nothing was copied. It follows that the input list has to
    // outlive a result that reports invariata().
    EXPECT_EQ(&unisci_pezzi(vuota).parole(), &vuota);

    const std::vector<ParolaPagina> una{pezzo("Mül", 0, 15)};
    EXPECT_EQ(&unisci_pezzi(una).parole(), &una);

    // Two words a normal blank apart: nothing to repair.
    const std::vector<ParolaPagina> due{pezzo("Hans", 0, 20), pezzo("Muster", 23, 50)};
    // Lower case before a capital calls for the strict limit of 1.5 points, and the blank here is
    // 3 wide.
    const auto r = unisci_pezzi(due);
    EXPECT_TRUE(r.invariata());
    EXPECT_EQ(&r.parole(), &due);
}

struct CasoIniziale {
    std::string_view a;
    std::string_view b;
    // Points between the end of the first piece at x 30 and the start of the second; a negative
    // value means that they overlap.
    double gap;
    bool rimossa;
    std::string_view perche;
};

TEST(UnisciPezzi, DoubledCapitalInitial) {
    // The capital is removed when it is a single letter after another token and the next word
    // starts with the same capital and has more than two letters. The distance must also fit: from
    // 2 points of overlap to a gap of 0.2 points.
    constexpr CasoIniziale casi[] = {
        {"Herr D", " Dürrenmatt", 0.1, true, "lone capital repeated by the next word"},
        {"Herr D", " Dürrenmatt", 0.2, true, "gap at the upper limit"},
        {"Herr D", " Dürrenmatt", 0.25, false, "gap too wide"},
        {"Herr D", " Dürrenmatt", -2.0, true, "overlap at the limit"},
        {"Herr D", " Dürrenmatt", -2.1, false, "overlap too deep"},
        {"Herr D", " Do", 0.1, false, "following word has only two letters"},
        {"Herr d", " dürrenmatt", 0.1, false, "lower-case letter"},
        {"D", " Dürrenmatt", 0.1, false, "no token before the capital"},
        {"Herr D", " Keller", 0.1, false, "following word begins with another letter"},
        {"Herr DE", " DEnnis", 0.1, false, "last token is two characters"},
    };
    for (const auto& caso : casi) {
        const std::vector<ParolaPagina> parole{pezzo(std::string(caso.a), 0, 30),
                                               pezzo(std::string(caso.b), 30 + caso.gap, 90)};
        // The pair test and the whole pass are checked on the same input, so that the two cannot
        // drift apart unnoticed.
        EXPECT_EQ(pezzi_contigui(parole[0], parole[1]), caso.rimossa) << caso.perche;
        const auto r = unisci_pezzi(parole);
        if (caso.rimossa) {
            ASSERT_FALSE(r.invariata()) << caso.perche;
            // The blank before the letter stays, the next piece keeps its own blank and is not
            // joined to the rebuilt piece.
            EXPECT_EQ(testi(r.parole()), (std::vector<std::string>{"Herr ", std::string(caso.b)}))
                << caso.perche;
            EXPECT_EQ(r.parole()[0].riquadro, parole[0].riquadro)
                << "the box still covers the letter";
        } else {
            EXPECT_TRUE(r.invariata()) << caso.perche;
        }
    }
}

TEST(UnisciPezzi, DoubledInitialKeepsItsAreaInThePieceBoxBefore) {
    ParolaPagina a = pezzo("Herr Dr D", 0, 40);
    // One box for each token, Herr, Dr and D. With D gone its box may not remain as a third entry,
    // so the box of Dr grows from 30 to 40 and still covers the letter.
    a.riquadri_pezzi = {{0, 0, 18, 10}, {20, 0, 30, 10}, {33, 0, 40, 10}};
    a.pezzi_ocr = true;
    const std::vector<ParolaPagina> parole{a, pezzo(" Dürrenmatt", 40.1, 90)};
    const auto r = unisci_pezzi(parole);
    ASSERT_EQ(r.parole().size(), 2U);
    const auto& ricostruita = r.parole()[0];
    EXPECT_EQ(ricostruita.testo, "Herr Dr ");
    EXPECT_EQ(ricostruita.riquadri_pezzi,
              (std::vector<DocumentRect>{{0, 0, 18, 10}, {20, 0, 40, 10}}));
    // The source had this flag set; a rebuilt piece no longer carries it.
    EXPECT_FALSE(ricostruita.pezzi_ocr);
    EXPECT_FALSE(ricostruita.verticale);
    EXPECT_EQ(r.parole()[1], parole[1]) << "the following piece is copied unchanged";
}

struct CasoGiunzione {
    std::string_view a;
    std::string_view b;
    // A full box, because height counts too. A comma on y 8 to 13 shares 2 of its 5 points with
    // the line, 0.4, and passes; on 9.5 to 13 it shares 0.5 of 3.5, about 0.14, and fails. Letters
    // need half: 5 to 15 gives exactly 0.5, 5.5 to 15.5 only 0.45.
    DocumentRect riquadro_b;
    bool unisce;
    std::string_view perche;
};

// The gap is the left edge of the second box minus 15. A short piece gets the lenient limit of 3
// points, so 17.9 joins and 18.1 does not. Two long pieces, or lower case before a capital, get
// the strict 1.5: 16.4 joins, 17.0 does not. Boxes may overlap by up to half a point.
TEST(UnisciPezzi, ProsegueParola) {
    // A is always on x 0..15, y 0..10.
    constexpr CasoGiunzione casi[] = {
        {"Mül", "ler", {15.2, 0, 30, 10}, true, "syllables that almost touch"},
        {"Mül", "ler", {17.9, 0, 30, 10}, true, "lenient: within 0.3 of the height"},
        {"Mül", "ler", {18.1, 0, 30, 10}, false, "lenient: beyond 0.3 of the height"},
        {"Mül", "ler", {14.5, 0, 30, 10}, true, "overlap of half a point"},
        {"Mül", "ler", {14.4, 0, 30, 10}, false, "overlap beyond half a point"},
        {"Müller", "straße", {17.0, 0, 40, 10}, false, "strict: two long pieces 2 points apart"},
        {"Müller", "straße", {16.4, 0, 40, 10}, true, "strict: within 0.15 of the height"},
        {"ab", "Cd", {17.0, 0, 30, 10}, false, "strict: lower case before a capital"},
        {"Ab", "cd", {17.0, 0, 30, 10}, true, "lenient: capital not after lower case"},
        {"Mül",
         ",",
         {15.1, 8, 17, 13},
         true,
         "comma drawn low: 0.4 of its height overlapping is enough"},
        {"Mül", ", ", {15.1, 8, 17, 13}, true, "trailing blank after the comma"},
        {"Mül",
         ",",
         {15.1, 9.5, 17, 13},
         false,
         "comma below the line: under 0.3 of its height overlapping"},
        {"Mül", ";", {15.1, 0, 17, 10}, true, "semicolon"},
        {"Mül", "!", {15.1, 0, 17, 10}, false, "exclamation mark is not a joining punctuation"},
        {"l", "'", {15.1, 0, 17, 10}, true, "apostrophe after a letter"},
        {"l", "\u2019", {15.1, 0, 17, 10}, true, "typographic apostrophe after a letter"},
        {"'", "avvocato", {15.1, 0, 50, 10}, true, "apostrophe before a word"},
        {"l'", "avvocato", {15.1, 0, 50, 10}, false, "apostrophe is not a joining character"},
        {"Mül", "-ler", {15.1, 0, 30, 10}, true, "hyphen joins a letter"},
        {"Mül-", "-ler", {15.1, 0, 30, 10}, false, "two hyphens"},
        {"12", "34", {15.1, 0, 30, 10}, false, "digits are no joining characters"},
        {"Mül ", "ler", {15.1, 0, 30, 10}, false, "A ends with a blank"},
        {"Mül", " ler", {15.1, 0, 30, 10}, false, "B begins with a blank"},
        {"Mül", "ler", {15.1, 5, 30, 15}, true, "plain joint with half the height overlapping"},
        {"Mül", "ler", {15.1, 5.5, 30, 15.5}, false, "plain joint with less than half overlapping"},
    };
    // What the texts allow is checked apart from the distance. Comma, semicolon, apostrophe and a
    // hyphen can continue a letter, while digits, an exclamation mark or a blank at the joint
    // prevent it. An apostrophe opens a word only when it is a piece of its own, so l' followed by
    // avvocato stays apart.
    for (const auto& caso : casi) {
        ParolaPagina a = pezzo(std::string(caso.a), 0, 15);
        ParolaPagina b;
        b.testo = std::string(caso.b);
        b.riquadro = caso.riquadro_b;
        EXPECT_EQ(prosegue_parola(a, b), caso.unisce)
            << caso.a << "|" << caso.b << ": " << caso.perche;
    }
}

TEST(UnisciPezzi, LenientTestMeasuresBetweenPieceBoxes) {
    // The word boxes are 4 points apart, the piece boxes only 1: the lenient test accepts.
    ParolaPagina a = pezzo("Mül", 0, 15);
    // The piece box reaches to 18, beyond the word box ending at 15. The next piece starts at 19,
    // which leaves 1 point instead of 4, against a limit of 3.
    a.riquadri_pezzi = {{0, 0, 18, 10}};
    ParolaPagina b = pezzo("ler", 19, 30);
    EXPECT_TRUE(prosegue_parola(a, b));
    // Without piece boxes the word box is measured again, and 4 points are too many.
    a.riquadri_pezzi.clear();
    EXPECT_FALSE(prosegue_parola(a, b));
}

TEST(UnisciPezzi, FlatPiecesNeverJoin) {
    // The pieces touch exactly, so the gap cannot be the reason; with a height of zero there is no
    // line to measure against.
    EXPECT_FALSE(prosegue_parola(pezzo("Mül", 0, 15, 5, 5), pezzo("ler", 15, 30, 5, 5)));
    EXPECT_FALSE(pezzi_contigui(pezzo("Herr D", 0, 15, 5, 5), pezzo(" Dürrenmatt", 15, 30, 5, 5)));
}

TEST(UnisciPezzi, FormFieldsPagesAndLayersNeverJoin) {
    // The pairs below are 0.1 apart and would join by text and distance. Each variant changes one
    // property, which is then the cause of the refusal.
    const ParolaPagina a = pezzo("Mül", 0, 15);
    ParolaPagina campo = pezzo("ler", 15.1, 30);
    campo.nome_campo = "Cognome";
    EXPECT_FALSE(prosegue_parola(a, campo));
    // The field name blocks the join from either side, so both orders are tried.
    EXPECT_FALSE(prosegue_parola(campo, a));
    ParolaPagina altra_pagina = pezzo("ler", 15.1, 30);
    altra_pagina.pagina = 1;
    EXPECT_FALSE(prosegue_parola(a, altra_pagina));
    ParolaPagina nascosta = pezzo("ler", 15.1, 30);
    nascosta.visibile = false;
    EXPECT_FALSE(prosegue_parola(a, nascosta));

    ParolaPagina iniziale = pezzo("Herr D", 0, 30);
    ParolaPagina seguito = pezzo(" Dürrenmatt", 30.1, 90);
    seguito.nome_campo = "Nome";
    EXPECT_FALSE(pezzi_contigui(iniziale, seguito));
    // The field name is cleared first, so that visibility is the only difference left.
    seguito.nome_campo.reset();
    seguito.visibile = false;
    EXPECT_FALSE(pezzi_contigui(iniziale, seguito));
}

TEST(UnisciPezzi, LinesOfTextRunningDownThePageNeverJoin) {
    // A page turned a quarter: each line is one word, 8 points wide and as tall as the line is
    // long, and the next line starts 30 points further right. Measured as if written across,
    // the second line would continue the first within 0.15 of its height.
    ParolaPagina riga = pezzo("2. Audition de Madame Isabelle Morand", 752, 760, 71, 261);
    // This line is 311 points tall, and 0.15 of that is 46.65, more than the 30 points between 760
    // and 790.
    ParolaPagina testata = pezzo("Tribunal cantonal du canton de Vaud", 790, 797, 71, 382);
    ParolaPagina iniziale = pezzo("Audition de D", 752, 760, 71, 140);
    ParolaPagina seguito = pezzo(" Dufour", 760.1, 768, 71, 140);
    // These two checks keep the test meaningful: if the boxes did not join when written across,
    // the refusals below would say nothing about verticale.
    ASSERT_TRUE(prosegue_parola(riga, testata)) << "the same boxes written across would join";
    ASSERT_TRUE(pezzi_contigui(iniziale, seguito));
    // The flag is set on the originals, and has to be set before they are copied into pagina.
    for (auto* p : {&riga, &testata, &iniziale, &seguito}) p->verticale = true;
    EXPECT_FALSE(prosegue_parola(riga, testata));
    EXPECT_FALSE(pezzi_contigui(iniziale, seguito));
    const std::vector<ParolaPagina> pagina{riga, testata};
    EXPECT_TRUE(unisci_pezzi(pagina).invariata());
}

TEST(UnisciPezzi, MergedWordHasOnePieceBoxAcrossTheJoint) {
    ParolaPagina a = pezzo("Mül", 0, 15);
    a.pezzi_ocr = true;
    a.pagina = 3;
    ParolaPagina b = pezzo("ler", 15.2, 30, 1, 9);
    // Both pieces need the same page, otherwise they would not join and there would be no merged
    // word to look at.
    b.pagina = 3;
    const std::vector<ParolaPagina> parole{a, b};
    const auto r = unisci_pezzi(parole);
    ASSERT_EQ(r.parole().size(), 1U);
    const auto& unita = r.parole()[0];
    EXPECT_EQ(unita.testo, "Müller");
    // The second piece is lower in height, y 1 to 9, so the union keeps 0 to 10 from the first and
    // takes just the right edge from the second.
    EXPECT_EQ(unita.riquadro, (DocumentRect{0, 0, 30, 10}));
    EXPECT_EQ(unita.riquadri_pezzi, (std::vector<DocumentRect>{{0, 0, 30, 10}}));
    EXPECT_EQ(unita.pagina, 3U);
    EXPECT_FALSE(unita.pezzi_ocr);
}

TEST(UnisciPezzi, PiecesOfSeveralTokensCarryTheirBoxes) {
    // "Hans Mül" + "ler," : tokens Hans and Müller, ; the joint continues the second token.
    ParolaPagina a = pezzo("Hans Mül", 0, 40);
    // Only the first piece has a box for each token. The later pieces have none, so their word
    // boxes are used to extend the box of the token they continue.
    a.riquadri_pezzi = {{0, 0, 20, 10}, {24, 0, 40, 10}};
    ParolaPagina b = pezzo("ler", 40.1, 55);
    ParolaPagina c = pezzo(",", 55.1, 57, 7, 11);
    const std::vector<ParolaPagina> parole{a, b, c};
    const auto r = unisci_pezzi(parole);
    ASSERT_EQ(r.parole().size(), 1U);
    EXPECT_EQ(r.parole()[0].testo, "Hans Müller,");
    // Hans keeps its box. The second runs from 24 to the comma's right edge at 57, and down to 11
    // because the comma hangs below the line.
    EXPECT_EQ(r.parole()[0].riquadri_pezzi,
              (std::vector<DocumentRect>{{0, 0, 20, 10}, {24, 0, 57, 11}}));
}

TEST(UnisciPezzi, RunsStopWhereAPairFails) {
    {
        const std::vector<ParolaPagina> parole{pezzo("Ber", 0, 15), pezzo("na", 15.1, 25),
                                               pezzo("sconi", 25.1, 45)};
        // Joining is not limited to pairs: each piece is 0.1 from the one before, and the three
        // become one word.
        EXPECT_EQ(testi(unisci_pezzi(parole).parole()), (std::vector<std::string>{"Bernasconi"}));
    }
    {
        // The gap of 5 points before sconi exceeds even the lenient 3, so the run ends after na
        // and a new one starts.
        const std::vector<ParolaPagina> parole{pezzo("Ber", 0, 15), pezzo("na", 15.1, 25),
                                               pezzo("sconi", 30, 50)};
        EXPECT_EQ(testi(unisci_pezzi(parole).parole()),
                  (std::vector<std::string>{"Berna", "sconi"}));
    }
    {
        // l, a lone apostrophe and a word make one run.
        const std::vector<ParolaPagina> parole{pezzo("l", 0, 3), pezzo("'", 3.1, 4),
                                               pezzo("avvocato", 4.1, 40), pezzo("Rossi", 43, 65)};
        // Each piece is tested against its direct neighbour as it came, not against the text
        // merged so far; l' and avvocato as two pieces would be refused.
        EXPECT_EQ(testi(unisci_pezzi(parole).parole()),
                  (std::vector<std::string>{"l'avvocato", "Rossi"}));
    }
}

TEST(UnisciPezzi, InitialRemovedThenPiecesJoined) {
    // Step 1 drops the D; step 2 joins the syllables of the following word.
    const std::vector<ParolaPagina> parole{pezzo("Herr D", 0, 30), pezzo(" Dür", 30.1, 50),
                                           pezzo("renmatt", 50.1, 90)};
    // Herr keeps its trailing blank, and that blank stops step 2 from joining it to the word that
    // follows.
    EXPECT_EQ(testi(unisci_pezzi(parole).parole()),
              (std::vector<std::string>{"Herr ", " Dürrenmatt"}));
}

}  // namespace
}  // namespace velocarta::nomi
