#include "ocr/adattamento_riquadri.hpp"

#include <gtest/gtest.h>

#include "ocr/pagine_prova.hpp"

namespace velocarta::ocr {
namespace {

using prova::ImmagineDisegnata;

TEST(SogliaInchiostro, ContrastoMinimo) {
    ImmagineDisegnata carta(100, 20, 200);
    EXPECT_FALSE(soglia_inchiostro(carta.vista(), {0, 0, 100, 20}, 0.5).inchiostro)
        << "plain paper";

    // 10% of the pixels at 160: the 5th percentile is 160, the 95th 200; contrast 40 is ink.
    ImmagineDisegnata quaranta(100, 20, 200);
    quaranta.rettangolo(0, 0, 10, 20, 160);
    const auto soglia = soglia_inchiostro(quaranta.vista(), {0, 0, 100, 20}, 0.5);
    EXPECT_TRUE(soglia.inchiostro);
    EXPECT_EQ(soglia.soglia, 180);
    EXPECT_EQ(soglia_inchiostro(quaranta.vista(), {0, 0, 100, 20}, 0.25).soglia, 190);

    ImmagineDisegnata trentanove(100, 20, 200);
    trentanove.rettangolo(0, 0, 10, 20, 161);
    EXPECT_FALSE(soglia_inchiostro(trentanove.vista(), {0, 0, 100, 20}, 0.5).inchiostro);

    EXPECT_FALSE(soglia_inchiostro(quaranta.vista(), {100, 0, 10, 20}, 0.5).inchiostro)
        << "outside the image";
    EXPECT_FALSE(soglia_inchiostro(quaranta.vista(), {-20, 0, 15, 20}, 0.5).inchiostro)
        << "clipped to nothing";
}

// Letters as bars 7 px wide with 3 px between them, from x0 up to x1.
void lettere(ImmagineDisegnata& immagine, std::uint64_t x0, std::uint64_t x1, std::uint64_t y,
             std::uint64_t h) {
    for (std::uint64_t x = x0; x < x1; x += 10)
        immagine.rettangolo(x, y, std::min<std::uint64_t>(7, x1 - x), h, 0);
}

// A word of height 30 drawn as letters; Tesseract's box missed its last letter.
ImmagineDisegnata parola_con_lettera(std::uint64_t distanza) {
    ImmagineDisegnata immagine(400, 100);
    lettere(immagine, 50, 140, 30, 30);
    immagine.rettangolo(137 + distanza, 30, 7, 30, 0);  // the last letter
    return immagine;
}

TEST(EstendiOrizzontale, CrescitaSopraLUltimaLettera) {
    const Riquadro letto{50, 30, 87, 30};  // 50..137
    const Riquadro soli[] = {letto};
    const auto vicina = parola_con_lettera(3);
    EXPECT_EQ(estendi_orizzontale(vicina.vista(), LineeRiquadri(soli), 0, letto),
              (Riquadro{50, 30, 147 - 50, 30}))
        << "3 blank columns, within R = 9";
    const auto lontana = parola_con_lettera(12);
    EXPECT_EQ(estendi_orizzontale(lontana.vista(), LineeRiquadri(soli), 0, letto), letto)
        << "12 blank columns exceed R = 9";
}

TEST(EstendiOrizzontale, LimitiDeiVicini) {
    const auto immagine = parola_con_lettera(3);
    const Riquadro letto{50, 30, 87, 30};
    // A neighbour whose left edge lies exactly on the word's centre (93.5) is a right limit.
    const Riquadro con_vicino[] = {letto, {93.5, 30, 5, 30}};
    EXPECT_EQ(estendi_orizzontale(immagine.vista(), LineeRiquadri(con_vicino), 0, letto), letto);
    // A neighbour 6 px to the right: the smallest word space is 6, R = round(min(12, 5.4)) = 5,
    // and the search stops at the neighbour's left edge.
    const Riquadro spazio_sei[] = {letto, {143, 30, 40, 30}};
    EXPECT_EQ(estendi_orizzontale(immagine.vista(), LineeRiquadri(spazio_sei), 0, letto),
              (Riquadro{50, 30, 143 - 50, 30}));
    // A neighbour on another line changes nothing.
    const Riquadro altra_linea[] = {letto, {140, 80, 40, 20}};
    EXPECT_EQ(estendi_orizzontale(immagine.vista(), LineeRiquadri(altra_linea), 0, letto),
              (Riquadro{50, 30, 97, 30}));
}

TEST(EstendiOrizzontale, VersoSinistraEPosizioniNegative) {
    ImmagineDisegnata immagine(200, 60);
    immagine.rettangolo(2, 10, 30, 30, 0);
    const Riquadro letto{-5, 10, 25, 30};  // clipped for the tests, keeps its negative left
    const Riquadro soli[] = {letto};
    EXPECT_EQ(estendi_orizzontale(immagine.vista(), LineeRiquadri(soli), 0, letto),
              (Riquadro{-5, 10, 32 + 5, 30}));

    ImmagineDisegnata sinistra(200, 60);
    sinistra.rettangolo(40, 10, 5, 30, 0);  // 5 blank columns before the word, within R = 9
    lettere(sinistra, 50, 90, 10, 30);
    const Riquadro parola{50, 10, 40, 30};
    const Riquadro sola[] = {parola};
    EXPECT_EQ(estendi_orizzontale(sinistra.vista(), LineeRiquadri(sola), 0, parola),
              (Riquadro{40, 10, 50, 30}));
}

TEST(AdattaVerticale, AccentiEDiscendenti) {
    ImmagineDisegnata immagine(200, 100);
    lettere(immagine, 20, 80, 40, 20);     // the body the box holds
    immagine.rettangolo(30, 35, 5, 5, 0);  // an accent above
    immagine.rettangolo(60, 60, 5, 3, 0);  // a descender below
    EXPECT_EQ(adatta_verticale(immagine.vista(), {20, 40, 60, 20}), (Riquadro{20, 35, 60, 28}));

    // At most ceil(0.25 x h) rows each way: a box of height 20 over a tall column grows by 5
    // rows up and 5 down.
    ImmagineDisegnata colonna(200, 100);
    colonna.rettangolo(20, 0, 10, 100, 0);
    colonna.rettangolo(30, 40, 30, 20, 255);
    EXPECT_EQ(adatta_verticale(colonna.vista(), {20, 40, 40, 20}), (Riquadro{20, 35, 40, 30}));
}

TEST(AdattaVerticale, BordiDellImmagineEParoleAltaUno) {
    ImmagineDisegnata immagine(100, 40);
    immagine.rettangolo(10, 0, 30, 40, 0);
    immagine.rettangolo(40, 0, 30, 40, 255);
    // Touching the top: no growth upwards; its bottom at the image height: none downwards.
    EXPECT_EQ(adatta_verticale(immagine.vista(), {10, 0, 40, 10}), (Riquadro{10, 0, 40, 13}));
    EXPECT_EQ(adatta_verticale(immagine.vista(), {10, 30, 40, 10}), (Riquadro{10, 27, 40, 13}));
    EXPECT_EQ(adatta_verticale(immagine.vista(), {10, 30, 40, 12}), (Riquadro{10, 27, 40, 15}))
        << "bottom beyond the image";

    // Height 1: one row up, one down, one column each side.
    ImmagineDisegnata linea(20, 20);
    linea.rettangolo(4, 9, 12, 3, 0);
    linea.rettangolo(0, 10, 20, 1, 255);
    linea.rettangolo(6, 10, 4, 1, 0);  // row 10: ink at 6..9, paper at 10 and 11, ink from 12
    linea.rettangolo(12, 10, 4, 1, 0);
    const Riquadro pezzo{8, 10, 4, 1};
    const Riquadro solo[] = {pezzo};
    EXPECT_EQ(adatta_verticale(linea.vista(), pezzo), (Riquadro{8, 9, 4, 3}));
    EXPECT_EQ(estendi_orizzontale(linea.vista(), LineeRiquadri(solo), 0, pezzo),
              (Riquadro{7, 10, 6, 1}));
}

TEST(AdattaVerticale, AltoFrazionarioAbbassatoAllaRiga) {
    ImmagineDisegnata immagine(100, 60);
    lettere(immagine, 10, 60, 20, 20);
    EXPECT_EQ(adatta_verticale(immagine.vista(), {10, 20.5, 50, 19.5}), (Riquadro{10, 20, 50, 20}));
}

}  // namespace
}  // namespace velocarta::ocr
