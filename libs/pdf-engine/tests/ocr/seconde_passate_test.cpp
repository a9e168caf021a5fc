#include "ocr/seconde_passate.hpp"

#include <gtest/gtest.h>

#include "ocr/ocr.hpp"
#include "ocr/ocr_inchiostro.hpp"
#include "ocr/pagine_prova.hpp"
#include "ocr/rilettura.hpp"
#include "ocr/tesseract.hpp"

namespace velocarta::ocr {
namespace {

constexpr std::string_view intestazione =
    "level\tpage_num\tblock_num\tpar_num\tline_num\tword_"
    "num\tleft\ttop\twidth\theight\tconf\ttext\n";

// The two second passes in this order, the re-read of weak words on the ink pass's text.
EsitoInchiostro in_fila(std::string_view tsv, const VistaGrigia& immagine, std::uint32_t dpi) {
    auto esito = analizza_inchiostro(tsv, immagine, dpi);
    esito.tsv = rilettura_inchiostro(esito.tsv, immagine, dpi);
    return esito;
}

// A page with text of every strength: small light words beside the text flow, a stamp, a weak
// IBAN; read as a page first, then by the second passes at once and one after the other.
TEST(SecondePassate, InsiemeDannoLoStessoTestoCheInFila) {
    const std::string contenuto =
        prova::riga_testo(72, 760, "Konto: CH9300762011623852957", 12) +
        prova::riga_testo(72, 730, "Die Beklagte ist in Bern zu Hause.", 12) +
        prova::riga_testo(380, 600, "Eingang 12. Maerz 2024", 6, 0.6) +
        prova::riga_testo(400, 150, "Mustermann", 5, 0.8) + "1 w 370 590 m 520 590 l S\n";
    const auto raster = prova::rendi_con_pdftoppm(prova::pdf_pagina(contenuto), 150);
    const auto input =
        pgm_from_rgb(raster.pixel, raster.larghezza, raster.altezza, 0, 150, 595, 842).value();
    const VistaGrigia immagine{std::span(input.pgm).last(input.larghezza * input.altezza),
                               input.larghezza, input.altezza};
    const auto prima = run_tesseract(input.pgm, 150, psm_pagina);
    ASSERT_TRUE(prima.has_value());

    const auto attesa = in_fila(*prima, immagine, 150);
    const auto insieme = seconde_passate(*prima, immagine, 150, 4);
    EXPECT_EQ(insieme.tsv, attesa.tsv);
    EXPECT_EQ(insieme.inchiostro_non_letto, attesa.inchiostro_non_letto);

    // With no word read first, all ink is read again and its words become rows the weak
    // words' pass then reads once more: the montages it reads were not foreseen.
    const auto attesa_vuota = in_fila(intestazione, immagine, 150);
    const auto insieme_vuota = seconde_passate(intestazione, immagine, 150, 4);
    EXPECT_NE(attesa_vuota.tsv, intestazione) << "the page's ink gives new rows";
    EXPECT_EQ(insieme_vuota.tsv, attesa_vuota.tsv);
    EXPECT_EQ(insieme_vuota.inchiostro_non_letto, attesa_vuota.inchiostro_non_letto);
}

}  // namespace
}  // namespace velocarta::ocr
