/*
 * Reads words from small PDF documents built in memory and checks their text, boxes, direction and
 * visibility against figures worked out from the font and the page. A page word is the text of one
 * PDFium rectangle, often a whole line, and carries one piece box per token when the characters
 * spell its text. The tests go from plain lines to turned pages and text, then to text drawn
 * twice, ligatures and overlapping columns, and end with broken font maps, empty pages and errors.
 * Most go through parole_di, which opens the document and returns its words by value.
 */
#include "estrazione_parole/text_extraction.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "documenti_testo.hpp"
#include "riquadri_vicini.hpp"
#include "support/pdf_fixture.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"

namespace velocarta::estrazione_parole {
namespace {

using fixture::testo_in;
using testo::DocumentRect;
using testo::ParolaPagina;

// The folder is declared before the document, so on return the document is destroyed first and the
// folder after it. The words are returned by value and can be used after both are gone.
std::vector<ParolaPagina> parole_di(const std::string& pdf, std::uint32_t pagina = 0) {
    fixture::CartellaTemporanea cartella;
    const auto documento = prova::apri(cartella, pdf);
    return prova::parole_confrontate(documento, pagina);
}

// Tests the comparison helpers themselves, since the box checks below would mean nothing if they
// accepted everything. A difference of 0.02 is beyond the tolerance of 0.01 and 0.005 is within
// it; lists of different length never match.
TEST(VicinoTest, CanFail) {
    EXPECT_FALSE(prova::vicino({0, 0, 10, 10}, {0, 0, 10, 10.02}));
    EXPECT_FALSE(prova::vicini({{0, 0, 1, 1}}, {}));
    EXPECT_TRUE(prova::vicino({0, 0, 10, 10}, {0, 0, 10, 10.005}));
}

TEST(ExtractPageTextTest, OneWordPerRectangleWithTokenBoxesOnTheDisplayedPage) {
    fixture::PaginaFixture prima;
    fixture::PaginaFixture seconda;
    seconda.contenuto = testo_in(72, 700, "Mario Rossi") + testo_in(72, 680, "Via Roma 3");
    // Page indices count from zero, so 1 reads the second page. The first is left without content,
    // so words read from the wrong page would show at once.
    const auto parole = parole_di(fixture::pdf_semplice({prima, seconda}), 1);

    ASSERT_EQ(prova::testi(parole), (std::vector<std::string>{"Mario Rossi", "Via Roma 3"}));
    const auto& nome = parole[0];
    // The page is 842 points high: 842 - 708.616 = 133.384 at the top and 842 - 699.832 = 142.168
    // at the bottom.
    EXPECT_TRUE(prova::vicino({72.876, 133.384, 134.532, 142.168}, nome.riquadro))
        << "y counted from the top";
    // The two tokens are 3.336 points apart, the width of a 12 point Helvetica space. Together
    // they span 72-135.336, a little more than the word's own box, which follows the ink.
    EXPECT_TRUE(prova::vicini({{72, 130.66, 102, 144.688}, {105.336, 130.66, 135.336, 144.688}},
                              nome.riquadri_pezzi))
        << "token boxes are the characters' loose boxes";
    EXPECT_EQ(nome.pagina, 1u);
    EXPECT_TRUE(nome.visibile);
    EXPECT_FALSE(nome.verticale);
    EXPECT_FALSE(nome.pezzi_ocr);
    EXPECT_FALSE(nome.nome_campo.has_value());
    // "Via", "Roma" and "3" have a box each.
    EXPECT_EQ(parole[1].riquadri_pezzi.size(), 3u);
}

TEST(ExtractPageTextTest, ALineWrittenAsOneKernedRunReadsAsThePlainLine) {
    const std::string riga = "Tel. 044 123 45 67, Frist bis 12. Mai";
    const auto tj = parole_di(prova::pagina_con(fixture::testo_tj(72, 700, riga)));
    const auto semplice = parole_di(prova::pagina_con(testo_in(72, 700, riga)));

    ASSERT_EQ(prova::testi(tj), (std::vector<std::string>{riga})) << "one run, one page word";
    // Nine tokens, with "Tel." and "67," counting their punctuation. The kerned run has to split
    // at its spaces just as the plain line does.
    ASSERT_EQ(tj[0].riquadri_pezzi.size(), 9u) << "a piece box a token";
    EXPECT_LT(tj[0].riquadri_pezzi[1].x0, tj[0].riquadri_pezzi[2].x0);
    // Both bounds matter: the right edge must move, which proves that the kerning was applied, but
    // by less than 6 points, so the line has not been pulled apart.
    EXPECT_GT(tj[0].riquadro.x1, semplice[0].riquadro.x1) << "the kerning moves the glyphs";
    EXPECT_LT(tj[0].riquadro.x1, semplice[0].riquadro.x1 + 6);
}

TEST(ExtractPageTextTest, TextNeverPaintedIsNotVisible) {
    const auto parole =
        parole_di(prova::pagina_con("BT 3 Tr /F1 12 Tf 72 700 Td (Nascosto qui) Tj ET\n"
                                    "BT 7 Tr /F1 12 Tf 72 600 Td (Ritaglio) Tj ET\n"
                                    "BT 1 Tr /F1 12 Tf 72 500 Td (Contorno) Tj ET\n"));
    // All three lines are extracted whatever their render mode; painting decides the visible flag
    // and nothing else. Hidden text must stay in the list for callers that want it.
    ASSERT_EQ(prova::testi(parole),
              (std::vector<std::string>{"Nascosto qui", "Ritaglio", "Contorno"}));
    EXPECT_FALSE(parole[0].visibile) << "render mode 3 draws nothing";
    EXPECT_FALSE(parole[1].visibile) << "render mode 7 only clips";
    EXPECT_TRUE(parole[2].visibile) << "render mode 1 strokes the outlines";
    EXPECT_EQ(parole[0].riquadri_pezzi.size(), 2u) << "hidden text keeps its token boxes";
}

TEST(ExtractPageTextTest, RightToLeftTextIsVisibleWithItsTokenBoxes) {
    // a b c d map to shin, lamed, vav and final mem: PDFium keeps the Hebrew characters in
    // reading order, so the one at the word's left end has the larger index.
    const auto parole =
        parole_di(prova::pagina_con_mappa("<61> <05E9> <62> <05DC> <63> <05D5> <64> <05DD>",
                                          "BT /F9 12 Tf 72 700 Td (dcba) Tj ET\n"
                                          "BT /F9 12 Tf 72 650 Td (ba dcba) Tj ET\n"));
    // The first line is drawn from left to right as final mem, vav, lamed, shin and read from the
    // right as shin, lamed, vav, final mem. In the second line "dcba" stands on the right, so it
    // is read first and "ba" after it.
    ASSERT_EQ(prova::testi(parole), (std::vector<std::string>{"\u05e9\u05dc\u05d5\u05dd",
                                                              "\u05e9\u05dc\u05d5\u05dd "
                                                              "\u05e9\u05dc"}))
        << "the words read right to left";
    EXPECT_TRUE(parole[0].visibile) << "painted in render mode 0";
    EXPECT_TRUE(parole[1].visibile);
    // The characters' order must agree with the text's for the tokens to be found; boxes matched
    // from left to right would miss them here.
    EXPECT_EQ(parole[0].riquadri_pezzi.size(), 1u);
    EXPECT_EQ(parole[1].riquadri_pezzi.size(), 2u);
}

TEST(ExtractPageTextTest, TextRunningAcrossTheDisplayedPage) {
    // The matrix 0 1 -1 0 sends the writing direction to (0, 1), so the line climbs the page from
    // (300, 400).
    const std::string girato = "BT /F1 12 Tf 0 1 -1 0 300 400 Tm (Testo girato) Tj ET\n";
    const std::string diritto = testo_in(72, 700, "Mario Rossi");

    const auto su_pagina_diritta = parole_di(prova::pagina_con(girato));
    ASSERT_EQ(prova::testi(su_pagina_diritta), (std::vector<std::string>{"Testo girato"}));
    EXPECT_TRUE(su_pagina_diritta[0].verticale) << "text at 90 degrees on an upright page";
    EXPECT_EQ(su_pagina_diritta[0].riquadri_pezzi.size(), 2u);

    // The same kind of result from the opposite cause: here the text is straight in user space and
    // the page is turned. What counts is how the line lies on the page as displayed.
    const auto su_pagina_girata = parole_di(prova::pagina_con(diritto, 90));
    ASSERT_EQ(prova::testi(su_pagina_girata), (std::vector<std::string>{"Mario Rossi"}));
    EXPECT_TRUE(su_pagina_girata[0].verticale)
        << "horizontal text on a page shown a quarter turn round";
    EXPECT_TRUE(prova::vicino({699.832, 72.876, 708.616, 134.532}, su_pagina_girata[0].riquadro))
        << "the box turns with the page";
    EXPECT_TRUE(prova::vicini({{697.312, 72, 711.34, 102}, {697.312, 105.336, 711.34, 135.336}},
                              su_pagina_girata[0].riquadri_pezzi));

    // The two turns cancel out: the line climbs in user space, and showing the page a quarter turn
    // clockwise lays it flat again.
    const auto entrambi = parole_di(prova::pagina_con(girato, 90));
    ASSERT_EQ(entrambi.size(), 1u);
    EXPECT_FALSE(entrambi[0].verticale) << "turned text on a turned page reads upright";
}

TEST(ExtractPageTextTest, TurnedTextKnowsWhichWayItRuns) {
    // A payment slip's line set across an upright page by its text matrix, by the /Matrix of a
    // form XObject, or by a cm before the form is drawn.
    enum class Come { matrice_testo, matrice_modulo, cm_prima };
    struct Caso {
        Come come;
        int gradi;
        testo::Verso verso;
        const char* perche;
    };
    // The three ways of turning must give the same answer for the same angle. The half turn
    // matters because the line is then not across the page, so the vertical flag cannot tell it
    // from ordinary text and the direction has to.
    const Caso casi[] = {
        {Come::matrice_testo, 90, testo::Verso::in_su, "Tm turned counter-clockwise: upwards"},
        {Come::matrice_testo, 270, testo::Verso::in_giu, "Tm turned clockwise: downwards"},
        {Come::matrice_testo, 180, testo::Verso::a_sinistra, "Tm upside down"},
        {Come::matrice_modulo, 90, testo::Verso::in_su, "the form's /Matrix"},
        {Come::matrice_modulo, 270, testo::Verso::in_giu, "the form's /Matrix"},
        {Come::cm_prima, 90, testo::Verso::in_su, "a cm before the Do"},
        {Come::cm_prima, 270, testo::Verso::in_giu, "a cm before the Do"},
    };
    const std::string riga = "IBAN CH44 3199 9123 0008 8901 2";
    for (const auto& caso : casi) {
        fixture::CostruttorePdf costruttore;
        costruttore.imposta(1, "null");
        costruttore.imposta(2, "null");
        fixture::PaginaFixture pagina;
        // One matrix serves both form cases; the text matrix case passes the same angle and point
        // to its own helper.
        const auto giro = fixture::matrice_girata(caso.gradi, 300, 400);
        if (caso.come == Come::matrice_testo) {
            pagina.contenuto =
                fixture::testo_girato(300, 400, caso.gradi, riga, fixture::Mostra::tj_crenato);
        } else {
            const auto dritta = fixture::testo_tj(10, 10, riga);
            // Exactly one of the two places gets the turn and the other an angle of 0. If both had
            // it, 90 degrees would become 180 and the case would test another direction.
            const bool nel_modulo = caso.come == Come::matrice_modulo;
            const int modulo =
                fixture::aggiungi_form_xobject(costruttore, dritta, {0, 0, 300, 30},
                                               nel_modulo ? giro : fixture::matrice_girata(0));
            pagina.contenuto =
                fixture::disegna_form_xobject("Fx", nel_modulo ? fixture::matrice_girata(0) : giro);
            // The form's object number is written into the page's resources, so the builder that
            // gave the number must be the one passed to pdf_semplice below.
            pagina.risorse_extra = "/XObject << /Fx " + std::to_string(modulo) + " 0 R >>";
        }
        const auto parole = parole_di(fixture::pdf_semplice({pagina}, "", costruttore));
        ASSERT_EQ(prova::testi(parole), (std::vector<std::string>{riga})) << caso.perche;
        EXPECT_EQ(parole[0].verso, caso.verso) << caso.perche;
        // The flag and the direction describe the same thing and must not disagree: the flag holds
        // exactly when the direction runs across the page.
        EXPECT_EQ(parole[0].verticale, testo::di_traverso(caso.verso)) << caso.perche;
        // The IBAN line has seven tokens, and turning it must not cost it any of its boxes.
        EXPECT_EQ(parole[0].riquadri_pezzi.size(), 7u) << caso.perche;
    }
}

TEST(ExtractPageTextTest, BoxesOnTheDisplayedPageForEveryRotation) {
    // "Mario Rossi" at (72, 700) in user space: rectangle x 72.876-134.532, y 699.832-708.616;
    // loose boxes of its tokens x 72-102 and 105.336-135.336, y 697.312-711.34.
    using Riquadro = std::array<double, 4>;
    struct Caso {
        int rotate;
        std::optional<Riquadro> cropbox;
        DocumentRect riquadro;
        std::vector<DocumentRect> pezzi;
        bool verticale;
        const char* perche;
    };
    // The crop box is 495 points wide and 642 high, and its corner at (50, 100) becomes the origin
    // of the displayed page.
    const Riquadro ritaglio{50, 100, 545, 742};
    // On the 595 by 842 page, a user space point (x, y) is shown at (x, 842 - y) upright, (y, x)
    // at 90, (595 - x, y) at 180 and (842 - y, 595 - x) at 270. With the crop box, 50 and 100 are
    // taken off x and y, and the far edges are 545 and 742: the left edge 72.876 becomes 22.876,
    // and at 180 the right edge 134.532 becomes 545 - 134.532 = 410.468.
    const Caso casi[] = {
        {0,
         std::nullopt,
         {72.876, 133.384, 134.532, 142.168},
         {{72, 130.66, 102, 144.688}, {105.336, 130.66, 135.336, 144.688}},
         false,
         "upright page: y counted from the top"},
        {90,
         std::nullopt,
         {699.832, 72.876, 708.616, 134.532},
         {{697.312, 72, 711.34, 102}, {697.312, 105.336, 711.34, 135.336}},
         true,
         "a quarter turn: x from the bottom of the page, y from its left"},
        {180,
         std::nullopt,
         {460.468, 699.832, 522.124, 708.616},
         {{493, 697.312, 523, 711.34}, {459.664, 697.312, 489.664, 711.34}},
         false,
         "upside down: the first token lies to the right"},
        {270,
         std::nullopt,
         {133.384, 460.468, 142.168, 522.124},
         {{130.66, 493, 144.688, 523}, {130.66, 459.664, 144.688, 489.664}},
         true,
         "three quarters: the first token lies below"},
        {0,
         ritaglio,
         {22.876, 33.384, 84.532, 42.168},
         {{22, 30.66, 52, 44.688}, {55.336, 30.66, 85.336, 44.688}},
         false,
         "the crop box, not the media box, is the displayed page"},
        {90,
         ritaglio,
         {599.832, 22.876, 608.616, 84.532},
         {{597.312, 22, 611.34, 52}, {597.312, 55.336, 611.34, 85.336}},
         true,
         "crop box, a quarter turn"},
        {180,
         ritaglio,
         {410.468, 599.832, 472.124, 608.616},
         {{443, 597.312, 473, 611.34}, {409.664, 597.312, 439.664, 611.34}},
         false,
         "crop box, upside down"},
        {270,
         ritaglio,
         {33.384, 410.468, 42.168, 472.124},
         {{30.66, 443, 44.688, 473}, {30.66, 409.664, 44.688, 439.664}},
         true,
         "crop box, three quarters"},
    };
    for (const auto& caso : casi) {
        fixture::PaginaFixture pagina;
        pagina.contenuto = testo_in(72, 700, "Mario Rossi");
        pagina.rotate = caso.rotate;
        pagina.cropbox = caso.cropbox;
        const auto parole = parole_di(fixture::pdf_semplice({pagina}));
        ASSERT_EQ(prova::testi(parole), (std::vector<std::string>{"Mario Rossi"})) << caso.perche;
        EXPECT_TRUE(prova::vicino(caso.riquadro, parole[0].riquadro)) << caso.perche;
        // The boxes are compared in token order, not by position: at 180 degrees "Mario" comes
        // first although its x, 493, is larger than the 459.664 of "Rossi".
        EXPECT_TRUE(prova::vicini(caso.pezzi, parole[0].riquadri_pezzi)) << caso.perche;
        EXPECT_EQ(parole[0].verticale, caso.verticale) << caso.perche;
        // Indexed by quarter turns, so 270 reads entry 3. The text is straight in user space,
        // which leaves the page's rotation alone to decide the direction; another angle in the
        // cases would need its own entry.
        constexpr testo::Verso per_rotazione[] = {testo::Verso::a_destra, testo::Verso::in_giu,
                                                  testo::Verso::a_sinistra, testo::Verso::in_su};
        EXPECT_EQ(parole[0].verso, per_rotazione[caso.rotate / 90]) << caso.perche;
    }
}

TEST(ExtractPageTextTest, TextDrawnTwice) {
    const auto stesso_posto = parole_di(
        prova::pagina_con(testo_in(72, 700, "Mario Rossi") + testo_in(72, 700, "Mario Rossi")));
    EXPECT_EQ(prova::testi(stesso_posto), (std::vector<std::string>{"Mario Rossi"}))
        << "PDFium itself drops a copy drawn at the same place";

    // The second line overprints "Rossi" a little to the right. PDFium gives its rectangle the
    // characters of both copies; only those outside the first rectangle are kept.
    const auto sovrastampa = parole_di(
        prova::pagina_con(testo_in(72, 700, "Mario Rossi") + testo_in(107.3, 700, "Rossi Verdi")));
    // The first rectangle ends at x = 134.532. The copy's R, o, s, s lie within it and join the
    // first word, while its i has a cell that starts at 134.636, just outside, and stays with
    // "Verdi". No letter is lost and none appears in both words.
    ASSERT_EQ(prova::testi(sovrastampa),
              (std::vector<std::string>{"Mario Rossi Ross", " i Verdi"}));
    EXPECT_TRUE(
        prova::vicini({{134.636, 130.66, 137.3, 144.688}, {140.636, 130.66, 168.644, 144.688}},
                      sovrastampa[1].riquadri_pezzi))
        << "the kept characters give the token boxes";
    // Thinning changes the text and the token boxes, not the word's box: it still starts at
    // 108.356, the ink of the R that went to the first word.
    EXPECT_TRUE(prova::vicino({108.356, 133.384, 167.84, 142.168}, sovrastampa[1].riquadro))
        << "the box stays the rectangle's";
}

TEST(ExtractPageTextTest, ALineDrawnTwiceFarApartInThePageIsReadOnce) {
    // A payment slip printed, then printed again over itself (exactly, or a quarter point to the
    // right and up, a fake bold): PDFium drops a copy only when it follows its line within a few
    // text objects, so here it keeps both, and its rectangle of each drawing holds both copies.
    const std::vector<std::string> righe = {"IBAN CH44 3199 9123 0008 8901 2",
                                            "Referenz 21 00000 00003 13947 14300 09017",
                                            "Zahlbar durch",
                                            "Hans Muster",
                                            "Bahnhofstrasse 12",
                                            "8001 Zurich",
                                            "Mississippi 000 1111",
                                            "Betrag CHF 120.00"};
    // Draws the whole block, so when it is called twice a line and its copy are eight text objects
    // apart. The shift moves x and y alike.
    const auto disegna = [&](double scarto, bool crenato) {
        std::string c;
        for (std::size_t i = 0; i < righe.size(); ++i) {
            const double y = 700 - 14.0 * static_cast<double>(i) + scarto;
            c += crenato ? fixture::testo_tj(72 + scarto, y, righe[i], 10)
                         : testo_in(72 + scarto, y, righe[i], 10);
        }
        return c;
    };
    // Counts the characters without their spaces, as the yardstick for the glyphs read further
    // down.
    std::size_t lettere = 0;
    for (const auto& riga : righe)
        lettere += riga.size() - std::count(riga.begin(), riga.end(), ' ');
    for (const double scarto : {0.0, 0.25}) {
        for (const bool crenato : {false, true}) {
            const auto pdf = prova::pagina_con(disegna(0, crenato) + disegna(scarto, crenato));
            const auto parole = parole_di(pdf);
            const auto caso = "drawn again " + std::to_string(scarto) + " points along, " +
                              (crenato ? "kerned runs" : "one Tj a line");
            // The list must match line by line, so a copy may not leave even an empty word behind.
            // Equal neighbours, such as the ss and pp of "Mississippi" or the zeros of "000", have
            // to survive: the same letter next to itself is not a copy.
            EXPECT_EQ(prova::testi(parole), righe) << caso;
            for (const auto& p : parole) {
                EXPECT_EQ(p.riquadri_pezzi.size(), testo::conta_token(p.testo))
                    << p.testo << ": a box per token, " << caso;
            }
            // The preflight's characters hold one copy too.
            fixture::CartellaTemporanea cartella;
            // The document is a temporary that is gone at the end of this statement, so what is
            // kept here must not depend on it.
            const auto testo_e_glifi = extract_page_text_and_glyphs(prova::apri(cartella, pdf), 0);
            ASSERT_TRUE(testo_e_glifi.has_value());
            // If both copies came through, the count would be twice as large. Blank characters are
            // skipped on both sides, so spaces and line breaks that PDFium adds cannot shift it.
            EXPECT_EQ(
                std::count_if(testo_e_glifi->glyphs.begin(), testo_e_glifi->glyphs.end(),
                              [](const PageGlyph& g) {
                                  return !testo::e_spazio_bianco(static_cast<char32_t>(g.code));
                              }),
                static_cast<std::ptrdiff_t>(lettere))
                << caso;
        }
    }
}

TEST(ExtractPageTextTest, EveryLetterALigatureStandsFor) {
    // A font set with ligatures: each ff, ffi, ffl, fi and fl is one glyph, and PDFium hands out
    // each of its letters with the glyph's box. Drawn once, or the whole block again over itself
    // (exactly, or a quarter point along and up), every letter stays and the copy goes.
    const std::vector<std::string> righe = {"Steffen Keller",
                                            "Jeffrey Brunner",
                                            "Steffen Hoffmann",
                                            "max.hoffmann@example.ch",
                                            "Pfeifferstrasse 14",
                                            "IBAN CH44 3199 9123 0008 8901 2 Treffler",
                                            "Griffin Schaffhausen official fluffy offline",
                                            "42@chaostreff.at"};
    const auto disegna = [&](double scarto) {
        std::string c;
        for (std::size_t i = 0; i < righe.size(); ++i) {
            const double y = 700 - 18.0 * static_cast<double>(i) + scarto;
            c += fixture::testo_tj_legature(72 + scarto, y, righe[i], 10);
        }
        return c;
    };
    // Counts letters, not glyphs: "Steffen" adds 7, though its ff is drawn as one glyph.
    std::size_t lettere = 0;
    for (const auto& riga : righe)
        lettere += riga.size() - std::count(riga.begin(), riga.end(), ' ');
    // The block drawn once is the control. The two letters of an ff share one code and one box,
    // just like a letter printed twice in the same place, so a test for copies that looked no
    // further would already lose letters here.
    const std::vector<std::pair<std::string, std::string>> disegni = {
        {"drawn once", disegna(0)},
        {"drawn again over itself", disegna(0) + disegna(0)},
        {"drawn again a quarter point along", disegna(0) + disegna(0.25)}};
    // A rectangle thinned of its copies may end in the line break PDFium generates after it.
    const auto senza_a_capo = [](const std::vector<ParolaPagina>& parole) {
        std::vector<std::string> testi;
        for (const auto& p : parole) testi.emplace_back(testo::senza_spazi_finali(p.testo));
        return testi;
    };
    for (const auto& [caso, contenuto] : disegni) {
        const auto pdf = prova::pagina_con(contenuto);
        const auto parole = parole_di(pdf);
        EXPECT_EQ(senza_a_capo(parole), righe) << caso;
        // The untrimmed text is used on purpose: a line break at its end adds no token, so the
        // number of boxes must hold with it too.
        for (const auto& p : parole) {
            EXPECT_EQ(p.riquadri_pezzi.size(), testo::conta_token(p.testo))
                << p.testo << ": a box per token, " << caso;
        }
        fixture::CartellaTemporanea cartella;
        const auto testo_e_glifi = extract_page_text_and_glyphs(prova::apri(cartella, pdf), 0);
        ASSERT_TRUE(testo_e_glifi.has_value());
        // The words that come with the glyphs must be thinned in the same way as those read on
        // their own.
        EXPECT_EQ(senza_a_capo(testo_e_glifi->words), righe) << caso;
        EXPECT_EQ(std::count_if(testo_e_glifi->glyphs.begin(), testo_e_glifi->glyphs.end(),
                                [](const PageGlyph& g) {
                                    return !testo::e_spazio_bianco(static_cast<char32_t>(g.code));
                                }),
                  static_cast<std::ptrdiff_t>(lettere))
            << "the preflight has every letter once, " << caso;
    }
}

TEST(ExtractPageTextTest, AWordRunningIntoTheNextColumn) {
    // A register extract: "Baar" runs into "Gesellschafterin" of the next column, which is drawn
    // after one more line of the first. PDFium's rectangle of the first line reaches over "Ge"
    // and hands it out with the line's text; the second column's rectangle reaches back over
    // "aar" and over the line break PDFium puts, with no width, at the first line's end.
    const auto parole = parole_di(prova::pagina_con(
        testo_in(72, 700, "Aktiengesellschaft in Baar", 10) + testo_in(72, 686, "Zug", 10) +
        testo_in(175, 700, "Gesellschafterin", 10)));
    // The first line runs to about x = 187 and the second column starts at 175, so the two
    // rectangles share that strip. The first one read keeps "Baar" and "Ge" with the line break
    // between them; the second keeps what is left, which begins with the same line break.
    ASSERT_EQ(prova::testi(parole), (std::vector<std::string>{"Aktiengesellschaft in Baar\r\nGe",
                                                              "Zug", "\r\nsellschafterin"}))
        << "the repeated \"aar\" leaves the second column's word";
    // The line break separates tokens like a space does, which makes four of them. The boxes of
    // "Baar" and "Ge" overlap between 175 and 187.05, so position alone could not tell the two
    // apart.
    EXPECT_TRUE(prova::vicini({{72.0, 132.55, 152.59, 144.24},
                               {155.37, 132.55, 163.15, 144.24},
                               {165.93, 132.55, 187.05, 144.24},
                               {175.0, 132.55, 188.34, 144.24}},
                              parole[0].riquadri_pezzi))
        << "the first line keeps a box per token: \"Baar\" is not joined to \"Ge\"";
    // The box starts at 188.34, where that of "Ge" ends: it covers "sellschafterin" and not the
    // letters given to the first line.
    EXPECT_TRUE(prova::vicini({{188.34, 132.55, 246.69, 144.24}}, parole[2].riquadri_pezzi));
}

TEST(ExtractPageTextTest, BrokenFontMapLettersRepaired) {
    // The font map gives f, i and l with their two bytes swapped, U+6600 in place of U+0066. In
    // "office" the run ffi stands between o and c, which read as Latin, and is put right. In "fil"
    // all three letters are affected, nothing beside them shows what they should be, and they stay
    // as they came.
    const auto parole = parole_di(prova::pagina_con_mappa(
        "<66> <6600> <69> <6900> <6C> <6C00>", "BT /F9 12 Tf 72 700 Td (office fil) Tj ET\n"));
    ASSERT_EQ(parole.size(), 1u);
    EXPECT_EQ(parole[0].testo, "office \u6600\u6900\u6C00")
        << "a run with no Latin neighbour stays";
    // The repair has to reach the characters as well as the text; if only one were changed, they
    // would no longer spell the same tokens and the boxes would be dropped.
    EXPECT_EQ(parole[0].riquadri_pezzi.size(), 2u) << "the repaired characters spell the tokens";
}

TEST(ExtractPageTextTest, UnreadableCharactersNeverFailThePage) {
    // x maps to a lone surrogate, y to a control character, z to the two halves of U+10FFFF and
    // q to U+0000.
    const auto parole =
        parole_di(prova::pagina_con_mappa("<78> <D800> <79> <0007> <7A> <DBFFDFFF> <71> <0000>",
                                          "BT /F9 12 Tf 72 700 Td (axb) Tj ET\n"
                                          "BT /F9 12 Tf 72 650 Td (ayb c) Tj ET\n"
                                          "BT /F9 12 Tf 72 600 Td (azb) Tj ET\n"
                                          "BT /F9 12 Tf 72 550 Td (aqb) Tj ET\n"));
    // Four lines are drawn and three words come back, so parole[0] is the second line. The literal
    // "a\x07" is cut before the b because b is a hexadecimal digit and would be read as part of
    // the escape.
    ASSERT_EQ(prova::testi(parole), (std::vector<std::string>{"a\x07"
                                                              "b c",
                                                              "a\U0010FFFF"
                                                              "b",
                                                              "ab"}))
        << "a text with a lone surrogate does not decode and makes no word";
    EXPECT_EQ(parole[0].riquadri_pezzi.size(), 2u)
        << "the control character widens its token's box";
    // When the characters cannot be matched to the text, the word keeps its text and goes without
    // piece boxes, which is better than boxes that belong to other tokens.
    EXPECT_TRUE(parole[1].riquadri_pezzi.empty())
        << "halves of a pair are characters without a code";
    EXPECT_TRUE(parole[2].riquadri_pezzi.empty())
        << "U+0000 splits the characters but not the text";
}

TEST(ExtractPageTextTest, ALineLongerThanAnyOrdinaryRectangleKeepsAllItsText) {
    std::string riga = "Mario";
    while (riga.size() < 1200) riga += " Rossi Mario";
    fixture::PaginaFixture larga;
    // At 4 points the line is about 2230 wide and starts at x = 20; a page of ordinary width could
    // not hold it.
    larga.larghezza = 3000;
    larga.contenuto = testo_in(20, 700, riga, 4);
    const auto parole = parole_di(fixture::pdf_semplice({larga}));
    ASSERT_EQ(prova::testi(parole), (std::vector<std::string>{riga}));
    EXPECT_EQ(parole[0].riquadri_pezzi.size(), testo::conta_token(riga));
}

TEST(ExtractPageTextTest, PageWithoutTextGivesNoWords) {
    fixture::CartellaTemporanea cartella;
    // The page paints one filled rectangle and no text. It calls the extraction directly, because
    // the point is that the result is a success with an empty list and not an error.
    const auto documento = prova::apri(cartella, prova::pagina_con("0 g 100 100 200 200 re f\n"));
    const auto parole = extract_page_text(documento, 0);
    ASSERT_TRUE(parole.has_value());
    EXPECT_TRUE(parole->empty());
}

TEST(ExtractPageTextTest, PageErrorsAsTheEngineGivesThem) {
    fixture::CartellaTemporanea cartella;
    auto documento = prova::apri(cartella, prova::pagina_con(testo_in(72, 700, "Uno")));
    // The document has a single page, index 0, so 1 is the first index out of range.
    const auto fuori = extract_page_text(documento, 1);
    ASSERT_FALSE(fuori.has_value());
    EXPECT_EQ(pdf::messaggio(fuori.error()),
              "pagina PageIndex(1) fuori intervallo: il documento ne ha 1");

    // The document object stays in scope after the close. Page 0 exists and could be read before,
    // so the error below comes from the close and not from the index.
    pdf::close_pdf_document(documento);
    const auto chiuso = extract_page_text(documento, 0);
    ASSERT_FALSE(chiuso.has_value());
    EXPECT_EQ(pdf::messaggio(chiuso.error()), "errore PDFium: documento PDFium gia' chiuso");
}

}  // namespace
}  // namespace velocarta::estrazione_parole
