/*
 * Checks page OCR from the RGB raster to words in page points. pgm_from_rgb turns a raster into a
 * grey PGM with its scales, and ocr_page reads that input, re-reads uncovered ink and returns the
 * words with a flag for ink left unread. The tests cover refused and empty rasters, Tesseract's
 * errors, a page rendered through PDFium, and parallel reading, which must give the same result as
 * reading in sequence while keeping to the limit on processes. The last two deal with word lists
 * after OCR and run no process.
 */
#include "ocr/ocr.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ranges>
#include <thread>
#include <vector>

#include "ocr/errore_motore.hpp"
#include "ocr/pagine_prova.hpp"
#include "ocr/posti_tesseract.hpp"
#include "pdfium/document.hpp"
#include "pdfium/library.hpp"
#include "pdfium/page.hpp"
#include "pdfium/render.hpp"
#include "support/limite_tesseract.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::ocr {
namespace {

using testo::DocumentRect;
using testo::ParolaPagina;

// One ParolaPagina can hold several OCR pieces joined by spaces, so single words are compared only
// after splitting. The pieces are copied and may outlive parole.
std::vector<std::string> testi(const std::vector<ParolaPagina>& parole) {
    std::vector<std::string> uscita;
    for (const auto& parola : parole) {
        for (const auto pezzo : std::views::split(std::string_view(parola.testo), ' ')) {
            uscita.emplace_back(pezzo.begin(), pezzo.end());
        }
    }
    return uscita;
}

// The match is exact, punctuation included: "Straße" would not be found where the page has
// "Straße.".
bool contiene(const std::vector<std::string>& parole, std::string_view parola) {
    return std::find(parole.begin(), parole.end(), parola) != parole.end();
}

TEST(PgmFromRgb, IntestazioneGrigiEScale) {
    const std::vector<std::uint8_t> rgb{255, 255, 255, 0, 0, 0};
    const auto input = pgm_from_rgb(rgb, 2, 1, 4, 150, 595.0, 842.0).value();
    const std::string atteso = "P5\n2 1\n255\n\xff";
    std::vector<std::uint8_t> pgm(atteso.begin(), atteso.end());
    // The black pixel is added apart because a string built from a literal ends at its first zero
    // byte.
    pgm.push_back(0);
    EXPECT_EQ(input.pgm, pgm);
    EXPECT_FALSE(input.skip);
    EXPECT_EQ(input.pagina, 4u);
    EXPECT_EQ(input.dpi, 150u);
    // Points per pixel: 595 / 2 across and 842 / 1 down.
    EXPECT_DOUBLE_EQ(input.scala_x, 297.5);
    EXPECT_DOUBLE_EQ(input.scala_y, 842.0);

    const std::vector<std::uint8_t> rosso{255, 0, 0};
    EXPECT_EQ(pgm_from_rgb(rosso, 1, 1, 0, 72, 1, 1).value().pgm.back(), 76)
        << "299 x 255 / 1000, truncated";

    const auto largo =
        pgm_from_rgb(std::vector<std::uint8_t>(1240 * 3, 255), 1240, 1, 0, 150, 595.0, 1).value();
    // The scale is the page width over the pixel width, not 72 / dpi, so the raster's right edge
    // falls exactly on the page's edge even when the pixel count was rounded.
    EXPECT_DOUBLE_EQ(1240 * largo.scala_x, 595.0);
}

TEST(PgmFromRgb, UnRasterCheNonCorrispondeAiLatiVieneRifiutato) {
    struct Caso {
        std::size_t byte;
        std::uint32_t larghezza, altezza;
        const char* testo;
    };
    // The length must be exactly width x height x 3; both a short and a long raster are refused. A
    // zero side expects 0 bytes, so 3 bytes are an error there too. The page index 3 appears as
    // page 4 in the message, which counts from 1.
    const Caso casi[] = {
        {5, 2, 1, "la pagina 4 ha un raster di 5 byte invece dei 6 attesi per 2x1 pixel RGB8"},
        {9, 2, 1, "la pagina 4 ha un raster di 9 byte invece dei 6 attesi per 2x1 pixel RGB8"},
        {3, 0, 1, "la pagina 4 ha un raster di 3 byte invece dei 0 attesi per 0x1 pixel RGB8"},
    };
    for (const auto& caso : casi) {
        const auto esito = pgm_from_rgb(std::vector<std::uint8_t>(caso.byte, 255), caso.larghezza,
                                        caso.altezza, 3, 150, 595.0, 842.0);
        ASSERT_FALSE(esito.has_value()) << caso.testo;
        EXPECT_EQ(esito.error(), pdf::text_error(pdf::PdfEngineErrorKind::OcrFailed, caso.testo));
    }
}

TEST(OcrPage, RasterVuotoSenzaTesseract) {
    // The path leads nowhere, so the test would fail if an empty page started a process. Empty
    // rasters must return early, with no words and the flag down.
    prova::VariabileAmbiente programma("VELOCARTA_TESSERACT", "/non/esiste");
    for (const auto& [w, h] : {std::pair{0u, 10u}, std::pair{10u, 0u}}) {
        const auto input = pgm_from_rgb({}, w, h, 0, 300, 595, 842).value();
        EXPECT_TRUE(input.skip);
        EXPECT_TRUE(input.pgm.empty());
        const auto esito = ocr_page(input);
        ASSERT_TRUE(esito.has_value());
        EXPECT_TRUE(esito->parole.empty());
        EXPECT_EQ(esito->inchiostro_non_letto, 0);
    }
}

TEST(OcrPage, ErroriDiTesseractInvariati) {
    fixture::CartellaTemporanea cartella;
    const auto input =
        pgm_from_rgb(std::vector<std::uint8_t>(30 * 20 * 3, 255), 30, 20, 0, 300, 10, 10).value();
    {
        // Each override sits in its own block so that it ends before the next case; otherwise the
        // missing program would hide the error about missing language data.
        prova::VariabileAmbiente programma("VELOCARTA_TESSERACT", (cartella / "manca").string());
        const auto esito = ocr_page(input);
        ASSERT_FALSE(esito.has_value());
        EXPECT_EQ(esito.error(),
                  pdf::text_error(pdf::PdfEngineErrorKind::OcrUnavailable,
                                  "eseguibile non trovato: " + (cartella / "manca").string()));
        EXPECT_EQ(pdf::messaggio(esito.error()),
                  "OCR non disponibile: eseguibile non trovato: " + (cartella / "manca").string());
    }
    {
        // The folder exists but is empty. The error must list all three languages, in the text and
        // as separate values, and not stop at the first one missing.
        prova::VariabileAmbiente dati("VELOCARTA_TESSDATA", cartella.percorso().string());
        const auto esito = ocr_page(input);
        ASSERT_FALSE(esito.has_value());
        EXPECT_EQ(esito.error(), pdf::text_error(pdf::PdfEngineErrorKind::OcrUnavailable,
                                                 "dati delle lingue mancanti: deu, fra, ita",
                                                 {"deu", "fra", "ita"}));
    }
    // A child that answers garbage with success: no TSV header.
    prova::scrivi_script(cartella / "tesseract",
                         "#!/bin/sh\ncat >/dev/null\nprintf '\\377garbage\\n'\n");
    prova::VariabileAmbiente programma("VELOCARTA_TESSERACT", (cartella / "tesseract").string());
    const auto esito = ocr_page(input);
    ASSERT_FALSE(esito.has_value());
    EXPECT_EQ(pdf::messaggio(esito.error()), "OCR fallito: uscita senza intestazione TSV");
}

// A text page with German, French and Italian words, rendered through PDFium at 300 dpi (the
// resolution the analysis uses for A4) and read whole.
TEST(OcrPage, PaginaDiTestoResaDaPdfiumLettaIntera) {
    const auto caricata = pdf::load_pdfium_library();
    ASSERT_TRUE(caricata.has_value()) << pdf::messaggio(caricata.error());
    const std::string contenuto =
        prova::riga_testo(72, 760, "Der Kläger wohnt in Zürich an der Straße.", 14) +
        prova::riga_testo(72, 730, "L'élève habite à Genève, près du lac.", 14) +
        prova::riga_testo(72, 700, "La città è bella, perché è antica.", 14);
    fixture::CartellaTemporanea cartella;
    fixture::scrivi_file(cartella / "pagina.pdf", prova::pdf_pagina(contenuto));
    auto documento = pdf::open_pdf_file(cartella / "pagina.pdf");
    ASSERT_TRUE(documento.has_value()) << pdf::messaggio(documento.error());
    const auto geometria = pdf::page_geometry(*documento, 0);
    ASSERT_TRUE(geometria.has_value());
    const auto raster = pdf::render_pdf_page(*documento, 0, 300, pdf::RENDER_ANNOTATIONS);
    ASSERT_TRUE(raster.has_value()) << pdf::messaggio(raster.error());
    // The page number 2 is deliberately not the index 0 that was rendered: the words must carry
    // the number given here, as checked below.
    const auto input = pgm_from_rgb(*raster, 2, 300, pdf::displayed_width(*geometria),
                                    pdf::displayed_height(*geometria));
    ASSERT_TRUE(input.has_value()) << pdf::messaggio(input.error());
    const auto esito = ocr_page(*input);
    ASSERT_TRUE(esito.has_value()) << pdf::messaggio(esito.error());
    const auto parole = testi(esito->parole);
    for (const char* attesa :
         {"Kläger", "Zürich", "Straße.", "L'élève", "Genève,", "près", "città", "perché"}) {
        EXPECT_TRUE(contiene(parole, attesa))
            << "missing " << attesa << " in " << testing::PrintToString(parole);
    }
    EXPECT_EQ(esito->inchiostro_non_letto, 0);
    // Boxes in page points: the piece of "Zürich" on the first line (baseline 82 points from the
    // top, 14-point Helvetica, starting about 131 points after x = 72).
    const auto riga = std::find_if(
        esito->parole.begin(), esito->parole.end(),
        [](const ParolaPagina& p) { return p.testo.find("Zürich") != std::string::npos; });
    ASSERT_NE(riga, esito->parole.end());
    EXPECT_EQ(riga->pagina, 2u);
    EXPECT_TRUE(riga->pezzi_ocr);
    const auto pezzi = testi({*riga});
    // The pieces of the text and riquadri_pezzi run in the same order, so the index of a piece is
    // also the index of its box. If "Zürich" is not a piece by itself, the index equals the piece
    // count and the next check stops the test before the access.
    const auto indice =
        static_cast<std::size_t>(std::find(pezzi.begin(), pezzi.end(), "Zürich") - pezzi.begin());
    ASSERT_LT(indice, riga->riquadri_pezzi.size());
    const DocumentRect zurigo = riga->riquadri_pezzi[indice];
    EXPECT_NEAR(zurigo.x0, 72 + 131, 6);
    EXPECT_NEAR(zurigo.x1 - zurigo.x0, 45, 8);
    EXPECT_NEAR(zurigo.y0, 72, 3) << "the umlaut's top";
    EXPECT_NEAR(zurigo.y1, 82, 2) << "the baseline, no descender";
}

// A page of text, light small words and a code of 30 x 30 modules of 3 points (ink no word
// covers): its reading has re-reads of both kinds.
OcrInput pagina_con_riletture() {
    std::string contenuto =
        prova::riga_testo(72, 760, "Rechnung Nr. 2024-0815 an Hans Beispiel", 12) +
        prova::riga_testo(72, 740, "Konto CH44 3199 9123 0008 8901 2", 12) +
        prova::riga_testo(72, 600, "Zahlteil", 11) + prova::riga_testo(72, 300, "Eingang", 6, 0.6);
    // A fixed seed gives the same pattern on each run. The unsigned arithmetic wraps at 32 bits by
    // definition, and bit 16 is used because the low bits of such a generator repeat after a few
    // steps.
    std::uint32_t stato = 11;
    for (int r = 0; r < 30; ++r) {
        for (int c = 0; c < 30; ++c) {
            stato = stato * 1664525u + 1013904223u;
            if ((stato >> 16) % 2 == 0)
                contenuto += fixture::numero_pdf(360 + 3 * c) + " " +
                             fixture::numero_pdf(842 - 330 - 3 * (r + 1)) + " 3 3 re f\n";
        }
    }
    const auto raster = prova::rendi_con_pdftoppm(prova::pdf_pagina(contenuto), 150);
    return pgm_from_rgb(raster.pixel, raster.larghezza, raster.altezza, 0, 150, 595, 842).value();
}

// Read with the re-reads at once and one after the other, the page gives the same words and the
// same flag.
TEST(OcrPage, LettureInsiemeNonCambianoLeParole) {
    const auto input = pagina_con_riletture();
    const auto in_fila = ocr_page(input, {.letture_insieme = 1});
    const auto insieme = ocr_page(input, {.letture_insieme = 4});
    ASSERT_TRUE(in_fila.has_value()) << pdf::messaggio(in_fila.error());
    ASSERT_TRUE(insieme.has_value()) << pdf::messaggio(insieme.error());
    EXPECT_EQ(insieme->parole, in_fila->parole);
    EXPECT_EQ(insieme->inchiostro_non_letto, in_fila->inchiostro_non_letto);
    // Two empty results would also be equal, so one known word must be present.
    EXPECT_TRUE(contiene(testi(insieme->parole), "Beispiel"));
}

// Pages read at once, each with its re-reads at once and its processes started ahead, while the
// program allows two Tesseract processes: every page waits its turn and reads as alone, and no
// more than two processes ever run.
TEST(OcrPage, PagineInsiemeEntroIlLimiteDiTesseract) {
    const auto input = pagina_con_riletture();
    // The reference is read before the limit is set, alone and in sequence, so that neither
    // waiting nor parallel re-reads can influence it.
    const auto sola = ocr_page(input, {.letture_insieme = 1});
    ASSERT_TRUE(sola.has_value()) << pdf::messaggio(sola.error());
    const fixture::LimiteTesseract limite(2);
    // The vector has its full size before the threads start. Each thread writes only its own
    // element and nothing is reallocated, so no lock is needed.
    std::vector<std::expected<OcrResult, pdf::PdfEngineError>> esiti(4, OcrResult{});
    {
        // The threads are joined when this block ends. Without the block, the checks below could
        // read results that are still being written.
        std::vector<std::jthread> pagine;
        for (auto& esito : esiti)
            pagine.emplace_back([&] { esito = ocr_page(input, {.letture_insieme = 4}); });
    }
    for (const auto& esito : esiti) {
        ASSERT_TRUE(esito.has_value()) << pdf::messaggio(esito.error());
        EXPECT_EQ(esito->parole, sola->parole);
        EXPECT_EQ(esito->inchiostro_non_letto, sola->inchiostro_non_letto);
    }
    // Four pages that each allow four readings could ask for far more than two processes. The
    // highest count shows that the limit held, and a count of 0 at the end shows that each place
    // was given back.
    EXPECT_LE(posti_tesseract().massimo_in_uso(), 2U);
    EXPECT_EQ(posti_tesseract().in_uso(), 0U);
}

TEST(FilterPageWords, DiscordantiAlPostoDelTesto) {
    const auto parola = [](std::string testo) {
        ParolaPagina p;
        p.testo = std::move(testo);
        return p;
    };
    const std::vector<ParolaPagina> testo{parola("a"), parola("b"), parola("c")};
    const std::vector<ParolaPagina> disegnate{parola("d")};
    EXPECT_EQ(filter_page_words(disegnate, {}, {1}, testo), std::nullopt)
        << "no discordant word: nothing";
    // The index 1 removes "b" from the text words. What remains comes first, then the drawn words,
    // then the discordant ones. With no discordant word the same index has no effect and the
    // result is empty.
    const auto filtrate = filter_page_words(disegnate, {parola("x")}, {1}, testo);
    ASSERT_TRUE(filtrate.has_value());
    EXPECT_EQ(testi(*filtrate), (std::vector<std::string>{"a", "c", "d", "x"}));
}

TEST(WordBoxesOfLists, PezziORiquadro) {
    ParolaPagina tre;
    // A word with pieces gives one box for each piece and its overall box is not used; a word
    // without pieces gives its overall box. The lists follow one another in argument order.
    tre.riquadri_pezzi = {{0, 0, 1, 1}, {2, 0, 3, 1}, {4, 0, 5, 1}};
    ParolaPagina nessuno;
    nessuno.riquadro = {9, 9, 10, 10};
    EXPECT_EQ(
        word_boxes_of_lists({tre}, {nessuno}),
        (std::vector<DocumentRect>{{0, 0, 1, 1}, {2, 0, 3, 1}, {4, 0, 5, 1}, {9, 9, 10, 10}}));
}

}  // namespace
}  // namespace velocarta::ocr
