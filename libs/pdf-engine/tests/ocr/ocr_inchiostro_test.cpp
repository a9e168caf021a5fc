#include "ocr/ocr_inchiostro.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "ocr/ocr.hpp"
#include "ocr/pagine_prova.hpp"
#include "ocr/righe_tsv.hpp"
#include "ocr/tesseract.hpp"

namespace velocarta::ocr {
namespace {

using prova::ImmagineDisegnata;

constexpr std::string_view intestazione =
    "level\tpage_num\tblock_num\tpar_num\tline_num\tword_num\tleft\ttop\twidth\theight\tconf\ttext\n";

// Letters as bars 7 px wide with 3 px between them.
void lettere(ImmagineDisegnata& immagine, std::uint64_t x0, std::uint64_t x1, std::uint64_t y, std::uint64_t h) {
    for (std::uint64_t x = x0; x < x1; x += 10) immagine.rettangolo(x, y, std::min<std::uint64_t>(7, x1 - x), h, 0);
}

// A small ring: ink enough to count, far from a solid block.
void anello(ImmagineDisegnata& immagine, std::uint64_t x, std::uint64_t y) {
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
    const std::string tsv = std::string("level\tx\r\n") + "4\t1\t1\t1\t1\t0\t100\t100\t90\t30\t-1\t\r\n" +
                            "5\t1\t1\t1\t1\t1\t100\t100\t90\t30\t96.5\tMuster\r\n";
    const auto esito = analizza_inchiostro(tsv, immagine.vista(), 300);
    EXPECT_EQ(esito.tsv, "level\tx\n4\t1\t1\t1\t1\t0\t100\t100\t90\t30\t-1\t\n5\t1\t1\t1\t1\t1\t100\t100\t90\t30\t96.5\tMuster\n")
        << "CR LF lines come out ending in LF";
    EXPECT_EQ(esito.inchiostro_non_letto, 0);
}

TEST(AnalizzaInchiostro, RiquadriAdattatiRiscrittiNelTsv) {
    ImmagineDisegnata immagine(400, 300);
    lettere(immagine, 100, 190, 100, 30);
    immagine.rettangolo(193, 100, 7, 30, 0);  // a last letter the reading missed
    const std::string tsv = std::string(intestazione) + "5\t1\t1\t1\t1\t1\t100\t100\t87\t30\t96\tMuste\n";
    const auto esito = analizza_inchiostro(tsv, immagine.vista(), 300);
    EXPECT_EQ(esito.tsv, std::string(intestazione) + "5\t1\t1\t1\t1\t1\t100\t100\t100\t30\t96\tMuste\n");
    EXPECT_EQ(esito.inchiostro_non_letto, 0);
}

TEST(AnalizzaInchiostro, BloccoPienoEAreaDaPaginaNonSonoRegioni) {
    ImmagineDisegnata immagine(1000, 1000);
    immagine.rettangolo(100, 100, 200, 100, 0);  // a black bar: more than 80% dark
    for (std::uint64_t x = 400; x < 1000; x += 30) immagine.rettangolo(x, 300, 2, 600, 0);  // a grid > 10% of the page
    immagine.rettangolo(400, 300, 600, 2, 0);
    const auto esito = analizza_inchiostro(std::string(intestazione), immagine.vista(), 300);
    EXPECT_EQ(esito.tsv, intestazione);
    EXPECT_EQ(esito.inchiostro_non_letto, 0);
}

TEST(AnalizzaInchiostro, RisoluzioneDellaRiletturaFuoriIntervallo) {
    ImmagineDisegnata immagine(400, 300);
    anello(immagine, 100, 100);
    anello(immagine, 115, 100);
    for (const std::uint32_t dpi : {35u, 601u}) {
        const auto esito = analizza_inchiostro(std::string(intestazione), immagine.vista(), dpi);
        EXPECT_EQ(esito.tsv, intestazione) << dpi;
        EXPECT_EQ(esito.inchiostro_non_letto, 1) << dpi;
    }
    EXPECT_EQ(analizza_inchiostro(std::string(intestazione), immagine.vista(), 36).inchiostro_non_letto, 0);
}

TEST(AnalizzaInchiostro, RiletturaFallitaAlzaIlFlag) {
    ImmagineDisegnata immagine(400, 300);
    anello(immagine, 100, 100);
    prova::VariabileAmbiente programma("VELOCARTA_TESSERACT", "/non/esiste/tesseract");
    const auto esito = analizza_inchiostro(std::string(intestazione), immagine.vista(), 300);
    EXPECT_EQ(esito.tsv, intestazione);
    EXPECT_EQ(esito.inchiostro_non_letto, 1);
}

TEST(AnalizzaInchiostro, QuarantaRegioniSiQuarantunoNo) {
    for (const std::size_t quante : {40u, 41u}) {
        ImmagineDisegnata immagine(1200, 600);
        for (std::size_t i = 0; i < quante; ++i) anello(immagine, 40 + (i % 10) * 100, 40 + (i / 10) * 100);
        const auto esito = analizza_inchiostro(std::string(intestazione), immagine.vista(), 300);
        EXPECT_TRUE(esito.tsv.starts_with(intestazione));
        EXPECT_EQ(esito.inchiostro_non_letto, quante > 40 ? 1 : 0) << quante;
    }
}

TEST(OrdinaParoleOcr, RegionepoiCentro) {
    std::vector<ParolaRiletta> parole{
        {"c", 90, {0, 50, 10, 10}, 1, 0, 0}, {"b", 90, {0, 30, 10, 10}, 0, 0, 0}, {"a", 90, {0, 10, 10, 10}, 0, 0, 0}};
    ordina_parole_ocr(parole);
    EXPECT_EQ(parole[0].testo, "a");
    EXPECT_EQ(parole[1].testo, "b");
    EXPECT_EQ(parole[2].testo, "c");
}

TEST(TsvWordLine, RigaSintetica) {
    EXPECT_EQ(tsv_word_line({"10003", "1", "2", "1", 10.5, 20.4, 30.2, 0.4, 88.6, " Muster "}),
              "5\t1\t10003\t1\t2\t1\t11\t20\t30\t1\t89\tMuster");
}

// A word printed small and light beside the text: the whole-page reading misses it, the
// montage of the uncovered ink reads it.
TEST(OcrPage, ParolaPiccolaEChiaraRilettaDalMontaggio) {
    const std::string contenuto = prova::riga_testo(72, 760, "Der Kläger wohnt in Zürich an der Straße.", 14) +
                                  prova::riga_testo(72, 730, "Die Beklagte ist in Bern zu Hause.", 14) +
                                  prova::riga_testo(400, 500, "Mustermann", 5, 0.8);
    const auto raster = prova::rendi_con_pdftoppm(prova::pdf_pagina(contenuto), 150);
    const auto input = pgm_from_rgb(raster.pixel, raster.larghezza, raster.altezza, 0, 150, 595, 842);

    const auto intera = run_tesseract(input.pgm, 150, psm_pagina);
    ASSERT_TRUE(intera.has_value());
    ASSERT_EQ(intera->find("Mustermann"), std::string::npos) << "the fixture must be missed by the first reading";

    const auto esito = ocr_page(input);
    ASSERT_TRUE(esito.has_value()) << pdf::pdf_engine_error_display(esito.error());
    const auto trovata = std::find_if(esito->parole.begin(), esito->parole.end(),
                                      [](const testo::ParolaPagina& p) { return p.testo == "Mustermann"; });
    ASSERT_NE(trovata, esito->parole.end());
    // Baseline 342 points from the top, 5-point type: the box lies around it.
    EXPECT_NEAR(trovata->riquadro.x0, 400, 3);
    EXPECT_NEAR(trovata->riquadro.y1, 342, 2);
    EXPECT_EQ(esito->inchiostro_non_letto, 0);
}

}  // namespace
}  // namespace velocarta::ocr
