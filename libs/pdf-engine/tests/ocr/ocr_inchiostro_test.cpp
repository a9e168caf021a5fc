/*
 * Checks how ink that the first reading left uncovered is found, re-read from montages and merged
 * into the TSV. Drawn pages and hand-written TSV fix the cases that must leave the text alone or
 * raise the flag for unread ink, while pages rendered from PDF go through a real Tesseract. The
 * helpers are also tested alone: a re-read word is first judged new or not, then sorted, then
 * placed in an existing line or in a block of its own. Block numbers from 10000 up mark the rows
 * that come from re-reading without a neighbour.
 */
#include "ocr/ocr_inchiostro.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "ocr/caratteri.hpp"
#include "ocr/ocr.hpp"
#include "ocr/pagine_prova.hpp"
#include "ocr/righe_tsv.hpp"
#include "ocr/tesseract.hpp"

namespace velocarta::ocr {
namespace {

using prova::ImmagineDisegnata;

// The twelve columns of Tesseract's TSV. The string ends in a newline, so tests that compare or
// build single rows cut off its last character.
constexpr std::string_view intestazione =
    "level\tpage_num\tblock_num\tpar_num\tline_num\tword_"
    "num\tleft\ttop\twidth\theight\tconf\ttext\n";

// Letters as bars 7 px wide with 3 px between them.
void lettere(ImmagineDisegnata& immagine, std::uint64_t x0, std::uint64_t x1, std::uint64_t y,
             std::uint64_t h) {
    // The last bar is clipped at x1. From 100 to 190 this gives nine bars, the last from 180 to
    // 187, so the ink ends 3 px before x1.
    for (std::uint64_t x = x0; x < x1; x += 10)
        immagine.rettangolo(x, y, std::min<std::uint64_t>(7, x1 - x), h, 0);
}

// A small ring: ink enough to count, far from a solid block.
void anello(ImmagineDisegnata& immagine, std::uint64_t x, std::uint64_t y) {
    // The hole leaves 144 - 64 = 80 of 144 pixels dark, about 56%, below the 80% at which a shape
    // counts as a solid block.
    immagine.rettangolo(x, y, 12, 12, 0);
    immagine.rettangolo(x + 2, y + 2, 8, 8, 255);
}

TEST(AnalizzaInchiostro, SoloIntestazioneSuPaginaBianca) {
    const ImmagineDisegnata bianca(400, 300);
    const auto esito = analizza_inchiostro(std::string(intestazione), bianca.vista(), 300);
    EXPECT_EQ(esito.tsv, intestazione);
    EXPECT_EQ(esito.inchiostro_non_letto, 0);
}

TEST(AnalizzaInchiostro, InchiostroTuttoCopertoRestaUguale) {
    ImmagineDisegnata immagine(400, 300);
    lettere(immagine, 100, 190, 100, 30);
    // The word's box covers all the bars, so nothing is left to re-read. The header and the level
    // 4 row, which has no text, must pass through unchanged apart from their line ends.
    const std::string tsv = std::string("level\tx\r\n") +
                            "4\t1\t1\t1\t1\t0\t100\t100\t90\t30\t-1\t\r\n" +
                            "5\t1\t1\t1\t1\t1\t100\t100\t90\t30\t96.5\tMuster\r\n";
    const auto esito = analizza_inchiostro(tsv, immagine.vista(), 300);
    EXPECT_EQ(esito.tsv,
              "level\tx\n4\t1\t1\t1\t1\t0\t100\t100\t90\t30\t-"
              "1\t\n5\t1\t1\t1\t1\t1\t100\t100\t90\t30\t96.5\tMuster\n")
        << "CR LF lines come out ending in LF";
    EXPECT_EQ(esito.inchiostro_non_letto, 0);
}

TEST(AnalizzaInchiostro, RiquadriAdattatiRiscrittiNelTsv) {
    ImmagineDisegnata immagine(400, 300);
    lettere(immagine, 100, 190, 100, 30);
    immagine.rettangolo(193, 100, 7, 30, 0);  // a last letter the reading missed
    // The box ends at 187 and the missed bar stands at 193 to 200. The box is widened to 100 px
    // instead of the bar becoming a region, so the text stays "Muste" and the flag stays down.
    const std::string tsv =
        std::string(intestazione) + "5\t1\t1\t1\t1\t1\t100\t100\t87\t30\t96\tMuste\n";
    const auto esito = analizza_inchiostro(tsv, immagine.vista(), 300);
    EXPECT_EQ(esito.tsv,
              std::string(intestazione) + "5\t1\t1\t1\t1\t1\t100\t100\t100\t30\t96\tMuste\n");
    EXPECT_EQ(esito.inchiostro_non_letto, 0);
}

TEST(AnalizzaInchiostro, BloccoPienoEAreaDaPaginaNonSonoRegioni) {
    ImmagineDisegnata immagine(1000, 1000);
    immagine.rettangolo(100, 100, 200, 100, 0);  // a black bar: more than 80% dark
    for (std::uint64_t x = 400; x < 1000; x += 30)
        immagine.rettangolo(x, 300, 2, 600, 0);  // a grid > 10% of the page
    // This stroke joins the separate bars into one shape. Its box of 600 x 600 is 36% of the page,
    // while each bar alone would be far below the 10% limit.
    immagine.rettangolo(400, 300, 600, 2, 0);
    const auto esito = analizza_inchiostro(std::string(intestazione), immagine.vista(), 300);
    EXPECT_EQ(esito.tsv, intestazione);
    EXPECT_EQ(esito.inchiostro_non_letto, 0);
}

TEST(AnalizzaInchiostro, RisoluzioneDellaRiletturaFuoriIntervallo) {
    ImmagineDisegnata immagine(400, 300);
    anello(immagine, 100, 100);
    anello(immagine, 115, 100);
    // Outside the accepted resolutions the ink is found but not re-read: the text stays as it was
    // and the flag tells the caller that something is missing. 36 is the lowest value tried that
    // is accepted.
    for (const std::uint32_t dpi : {35u, 601u}) {
        const auto esito = analizza_inchiostro(std::string(intestazione), immagine.vista(), dpi);
        EXPECT_EQ(esito.tsv, intestazione) << dpi;
        EXPECT_EQ(esito.inchiostro_non_letto, 1) << dpi;
    }
    EXPECT_EQ(
        analizza_inchiostro(std::string(intestazione), immagine.vista(), 36).inchiostro_non_letto,
        0);
}

TEST(AnalizzaInchiostro, RiletturaFallitaAlzaIlFlag) {
    ImmagineDisegnata immagine(400, 300);
    anello(immagine, 100, 100);
    // A missing program is no error at this stage. The first reading is kept whole, and only the
    // flag shows that the ring was not read.
    prova::VariabileAmbiente programma("VELOCARTA_TESSERACT", "/non/esiste/tesseract");
    const auto esito = analizza_inchiostro(std::string(intestazione), immagine.vista(), 300);
    EXPECT_EQ(esito.tsv, intestazione);
    EXPECT_EQ(esito.inchiostro_non_letto, 1);
}

TEST(AnalizzaInchiostro, QuarantaRegioniSiQuarantunoNo) {
    // Rings 100 px apart stay separate regions. With 41 of them one is dropped by the limit of 40
    // per page, which alone must raise the flag.
    for (const std::size_t quante : {40u, 41u}) {
        ImmagineDisegnata immagine(1200, 600);
        for (std::size_t i = 0; i < quante; ++i)
            anello(immagine, 40 + (i % 10) * 100, 40 + (i / 10) * 100);
        const auto esito = analizza_inchiostro(std::string(intestazione), immagine.vista(), 300);
        // Only the start is compared, because Tesseract may take a ring for a letter and add rows.
        EXPECT_TRUE(esito.tsv.starts_with(intestazione));
        EXPECT_EQ(esito.inchiostro_non_letto, quante > 40 ? 1 : 0) << quante;
    }
}

TEST(OrdinaParoleOcr, RegionepoiCentro) {
    // The fourth field is the region, which is the first sort key. Within region 0 the vertical
    // centres 15 and 35 put "a" before "b"; "c" follows from region 1.
    std::vector<ParolaRiletta> parole{{"c", 90, {0, 50, 10, 10}, 1, 0, 0},
                                      {"b", 90, {0, 30, 10, 10}, 0, 0, 0},
                                      {"a", 90, {0, 10, 10, 10}, 0, 0, 0}};
    ordina_parole_ocr(parole);
    EXPECT_EQ(parole[0].testo, "a");
    EXPECT_EQ(parole[1].testo, "b");
    EXPECT_EQ(parole[2].testo, "c");
}

TEST(TsvWordLine, RigaSintetica) {
    // Numbers are rounded to whole pixels: 10.5 gives 11, 20.4 gives 20 and the confidence 88.6
    // gives 89. The height 0.4 would round to 0 and is raised to 1, so that no box is empty.
    // Spaces around the text are removed.
    EXPECT_EQ(tsv_word_line({"10003", "1", "2", "1", 10.5, 20.4, 30.2, 0.4, 88.6, " Muster "}),
              "5\t1\t10003\t1\t2\t1\t11\t20\t30\t1\t89\tMuster");
}

// A word printed small and light beside the text: the whole-page reading misses it, the
// montage of the uncovered ink reads it.
TEST(OcrPage, ParolaPiccolaEChiaraRilettaDalMontaggio) {
    const std::string contenuto =
        prova::riga_testo(72, 760, "Der Kläger wohnt in Zürich an der Straße.", 14) +
        prova::riga_testo(72, 730, "Die Beklagte ist in Bern zu Hause.", 14) +
        prova::riga_testo(400, 500, "Mustermann", 5, 0.8);
    const auto raster = prova::rendi_con_pdftoppm(prova::pdf_pagina(contenuto), 150);
    const auto input =
        pgm_from_rgb(raster.pixel, raster.larghezza, raster.altezza, 0, 150, 595, 842).value();

    // If the whole-page reading found the word by itself, the checks below would pass without any
    // montage being read.
    const auto intera = run_tesseract(input.pgm, 150, psm_pagina);
    ASSERT_TRUE(intera.has_value());
    ASSERT_EQ(intera->find("Mustermann"), std::string::npos)
        << "the fixture must be missed by the first reading";

    const auto esito = ocr_page(input);
    ASSERT_TRUE(esito.has_value()) << pdf::messaggio(esito.error());
    const auto trovata =
        std::find_if(esito->parole.begin(), esito->parole.end(),
                     [](const testo::ParolaPagina& p) { return p.testo == "Mustermann"; });
    ASSERT_NE(trovata, esito->parole.end());
    // Baseline 342 points from the top, 5-point type: the box lies around it.
    EXPECT_NEAR(trovata->riquadro.x0, 400, 3);
    EXPECT_NEAR(trovata->riquadro.y1, 342, 2);
    EXPECT_EQ(esito->inchiostro_non_letto, 0);
}

}  // namespace
}  // namespace velocarta::ocr

namespace velocarta::ocr {
namespace {

// Builds a read word for parola_nuova, whose cases turn on the box and the key. Both boxes are the
// same, and the TSV position stays empty because nothing is placed in a row here.
ParolaLetta letta(std::string_view testo, Riquadro riquadro) {
    return {1, riquadro, riquadro, chiave_parola(testo), std::nullopt};
}

TEST(ParolaNuova, CompletamentiERipetizioni) {
    // "Muster" spans x from 100 to 160. The second word has no letters or digits, so its key is
    // empty, yet its box still blocks words read over it.
    const ParolaLetta lette[] = {letta("Muster", {100, 100, 60, 20}),
                                 letta("|", {400, 100, 5, 20})};
    struct Caso {
        std::string_view testo;
        Riquadro riquadro;
        bool nuova;
        std::string_view perche;
    };
    // Over a read word, a new one needs a longer key and must also reach past it by at least half
    // its height, here 10 px. A width of 100 ends 40 px beyond "Muster" and passes; a width of 65
    // ends 5 px beyond and does not.
    const Caso casi[] = {
        {"Mustermann", {100, 100, 100, 20}, true, "completes a truncated word"},
        {"Mus", {100, 100, 30, 20}, false, "a fragment"},
        {"Muster", {100, 100, 60, 20}, false, "a repeat, its key no longer"},
        {"Mustermann", {100, 100, 65, 20}, false, "reaches less than half its height beyond"},
        {"Hans", {250, 100, 50, 20}, true, "beside every read word"},
        {"ab", {395, 100, 15, 20}, false, "over a read word without letters or digits"},
        {"Muster", {100, 130, 60, 20}, true, "on the next line"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(parola_nuova(caso.riquadro, chiave_parola(caso.testo), lette), caso.nuova)
            << caso.perche;
    }
}

TEST(CollocaParoleRilette, AncorateNellaRigaLibereInFondo) {
    const std::string a = "5\t1\t1\t1\t1\t1\t100\t100\t60\t20\t96\tHans";
    const std::string b = "5\t1\t1\t1\t1\t2\t300\t100\t60\t20\t96\tMeier";
    const std::string c = "5\t1\t1\t1\t2\t1\t100\t140\t60\t20\t96\tBern";
    std::vector<std::string> righe{std::string(intestazione.substr(0, intestazione.size() - 1)), a,
                                   b, c};
    // The first field is the word's index in righe, where 0 is the header. It must match the row
    // that the position was parsed from, or a new word would be inserted in the wrong place.
    const ParolaLetta lette[] = {
        {1, {100, 100, 60, 20}, {100, 100, 60, 20}, "hans", posizione_tsv(a)},
        {2, {300, 100, 60, 20}, {300, 100, 60, 20}, "meier", posizione_tsv(b)},
        {3, {100, 140, 60, 20}, {100, 140, 60, 20}, "bern", posizione_tsv(c)},
    };
    // "von" lies between "Hans" and "Meier" at the same height, so it takes their block and line
    // and is inserted after "Hans", with word number 100 so that the existing rows keep theirs.
    // "Nota" has no read word beside it and goes to the end, in block 10000 + 3 for its region.
    std::vector<ParolaRiletta> nuove{
        {"Nota", 88.4, {600, 400, 40.4, 0.4}, 3, 0, 0},
        {"von", 91, {200, 100, 50, 20}, 0, 0, 0},
    };
    const ImmagineDisegnata bianca(1000, 1000);
    EXPECT_EQ(colloca_parole_rilette(righe, lette, nuove, bianca.vista()),
              std::string(intestazione) + a + "\n5\t1\t1\t1\t1\t100\t200\t100\t50\t20\t91\tvon\n" +
                  b + "\n" + c + "\n5\t1\t10003\t1\t2\t1\t600\t400\t40\t1\t88\tNota\n");
}

// Re-read words of one region share a line while their vertical centres lie at most 0.6 of the
// smaller height apart; without a read word beside them they number lines and words from 1.
TEST(CollocaParoleRilette, LineeDiUnaRegione) {
    const ImmagineDisegnata bianca(1000, 1000);
    const std::vector<std::string> righe{
        std::string(intestazione.substr(0, intestazione.size() - 1))};
    // The later word is passed first, so the expected order also depends on sorting. Tops of 100
    // and 112 give centres of 110 and 122, exactly 0.6 x 20 apart, which still counts as one line.
    const auto colloca = [&](double alto_seconda) {
        return colloca_parole_rilette(righe, {},
                                      {{"Zweite", 90, {100, alto_seconda, 50, 20}, 0, 0, 0},
                                       {"Erste", 90, {100, 100, 50, 20}, 0, 0, 0}},
                                      bianca.vista());
    };
    EXPECT_EQ(colloca(112), std::string(intestazione) +
                                "5\t1\t10000\t1\t1\t1\t100\t100\t50\t20\t90\tErste\n"
                                "5\t1\t10000\t1\t1\t2\t100\t112\t50\t20\t90\tZweite\n")
        << "centres 12 apart: one line";
    EXPECT_EQ(colloca(112.5), std::string(intestazione) +
                                  "5\t1\t10000\t1\t1\t1\t100\t100\t50\t20\t90\tErste\n"
                                  "5\t1\t10000\t1\t2\t1\t100\t113\t50\t20\t90\tZweite\n")
        << "12.5 apart: two lines";
}

// With a reading that found nothing, all ink is uncovered: the montages read it, and the words
// come back as rows of their own blocks from 10000, numbered by line and word from 1.
TEST(AnalizzaInchiostro, SoloIntestazioneSuPaginaScritta) {
    const std::string contenuto = prova::riga_testo(72, 760, "Gerichtsschreiber Brunner", 12) +
                                  prova::riga_testo(300, 500, "Lausanne", 12);
    const auto raster = prova::rendi_con_pdftoppm(prova::pdf_pagina(contenuto), 150);
    const auto input =
        pgm_from_rgb(raster.pixel, raster.larghezza, raster.altezza, 0, 150, 595, 842).value();
    // The pixels are the last width x height bytes of the PGM, which avoids parsing a header of
    // varying length. The view borrows them, so input must outlive it.
    const VistaGrigia immagine{std::span(input.pgm).last(input.larghezza * input.altezza),
                               input.larghezza, input.altezza};
    prova::VariabileAmbiente programma("VELOCARTA_TESSERACT", std::nullopt);
    prova::VariabileAmbiente dati("VELOCARTA_TESSDATA", std::nullopt);
    const auto esito = analizza_inchiostro(std::string(intestazione), immagine, 150);
    EXPECT_EQ(esito.inchiostro_non_letto, 0);
    const auto righe = dividi_righe(esito.tsv);
    ASSERT_EQ(righe.size(), 4u) << esito.tsv;
    EXPECT_EQ(righe[0], intestazione.substr(0, intestazione.size() - 1));
    std::vector<std::string> posizioni;
    for (std::size_t i = 1; i < righe.size(); ++i) {
        const auto colonne = dividi_campi(righe[i]);
        ASSERT_EQ(colonne.size(), 12u) << righe[i];
        // Block, line, word and text are compared. Boxes and confidences are left out because they
        // come from Tesseract and are not fixed by the fixture.
        posizioni.push_back(std::string(colonne[2]) + " " + std::string(colonne[4]) + " " +
                            std::string(colonne[5]) + " " + std::string(colonne[11]));
    }
    // The two regions by ink: the longer line first (region 0), the single word second.
    EXPECT_EQ(posizioni, (std::vector<std::string>{"10000 1 1 Gerichtsschreiber",
                                                   "10000 1 2 Brunner", "10001 2 1 Lausanne"}));
}

}  // namespace
}  // namespace velocarta::ocr
