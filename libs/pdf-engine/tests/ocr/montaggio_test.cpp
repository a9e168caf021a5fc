/*
 * Follows uncovered ink through a montage: regions are grouped under a count and a pixel limit,
 * cut out of the page, enlarged twice and stacked in one PGM, and boxes read there are mapped back
 * to the page. The placements that pgm_crop returns are the input of riporta_in_pagina, so both
 * must agree on the factor of 2 and the 40-pixel spacing. The last test covers which re-read words
 * are good enough to keep.
 */
#include "ocr/montaggio.hpp"

#include <gtest/gtest.h>

#include <string>

#include "ocr/pagine_prova.hpp"

namespace velocarta::ocr {
namespace {

using prova::ImmagineDisegnata;

TEST(RaggruppaRegioni, LeQuarantaConPiuInchiostro) {
    std::vector<RegioneInchiostro> regioni;
    // Ink runs from 100 to 144, so the cut to 40 drops the five regions with 100 to 104.
    for (std::uint64_t i = 0; i < 45; ++i) regioni.push_back({i * 10, 0, 10, 10, 100 + i});
    const auto gruppi = raggruppa_regioni(regioni);
    EXPECT_EQ(gruppi.escluse, 5u);
    ASSERT_EQ(gruppi.gruppi.size(), 1u);
    ASSERT_EQ(gruppi.gruppi[0].size(), 40u);
    EXPECT_EQ(gruppi.gruppi[0].front().inchiostro, 144u) << "largest ink first";
    EXPECT_EQ(gruppi.gruppi[0].back().inchiostro, 105u);
}

TEST(RaggruppaRegioni, MontaggiEntroIlLimite) {
    // 3200 x 3200: 6520 x 6520 = 42,510,400 pixels exceed the limit; 3000 x 3000 does not.
    const auto troppo = raggruppa_regioni({{0, 0, 3200, 3200, 10}});
    EXPECT_EQ(troppo.escluse, 1u);
    EXPECT_TRUE(troppo.gruppi.empty());
    // With margins of 10 a side is 2 x 3020 + 80 = 6120, or 37,454,400 pixels in all.
    const auto entra = raggruppa_regioni({{0, 0, 3000, 3000, 10}});
    EXPECT_EQ(entra.escluse, 0u);
    ASSERT_EQ(entra.gruppi.size(), 1u);

    // Two regions of 3000 x 2000 cannot share a montage: (6040 + 80) x (40 + 4080 + 4080) > limit.
    const auto due = raggruppa_regioni({{0, 0, 3000, 2000, 20}, {0, 2000, 3000, 2000, 10}});
    EXPECT_EQ(due.escluse, 0u);
    ASSERT_EQ(due.gruppi.size(), 2u);
    EXPECT_EQ(due.gruppi[0][0].inchiostro, 20u);

    // With both margins added and doubled, this width would wrap around 64 bits to 38 and seem to
    // fit.
    const auto enorme = raggruppa_regioni({{0, 0, UINT64_MAX / 2, 10, 10}});
    EXPECT_EQ(enorme.escluse, 1u) << "an overflowing size is too large, not a small one";
}

TEST(PgmCrop, DueRegioniInUnMontaggio) {
    ImmagineDisegnata immagine(1000, 500);
    immagine.rettangolo(100, 100, 100, 20, 0);
    immagine.rettangolo(300, 300, 100, 20, 0);
    const auto montaggio =
        pgm_crop(immagine.vista(), {{100, 100, 100, 20, 1}, {300, 300, 100, 20, 1}});
    // Crops of 120 x 40, enlarged to 240 x 80: 320 wide, 40 + 2 x (80 + 40) high.
    const std::string intestazione = "P5\n320 280\n255\n";
    ASSERT_EQ(montaggio.pgm.size(), intestazione.size() + 320u * 280u);
    EXPECT_EQ(std::string(montaggio.pgm.begin(),
                          montaggio.pgm.begin() + static_cast<long>(intestazione.size())),
              intestazione);
    // A placement holds the crop's left and top on the page, its left and top in the montage, and
    // its enlarged height. The second crop starts at 40 + 80 + 40 = 160.
    EXPECT_EQ(montaggio.collocazioni,
              (std::vector<Collocazione>{{90, 90, 40, 40, 80}, {290, 290, 40, 160, 80}}));
    const auto pixel = [&](std::uint64_t x, std::uint64_t y) {
        return montaggio.pgm[intestazione.size() + y * 320 + x];
    };
    EXPECT_EQ(pixel(10, 10), 255) << "white border";
    EXPECT_EQ(pixel(40 + 40, 40 + 30), 0) << "the dark bar, enlarged";
    EXPECT_EQ(pixel(40 + 5, 40 + 5), 255) << "the crop's margin";
}

TEST(PgmCrop, RegioneNellAngoloERitaglioVuoto) {
    ImmagineDisegnata immagine(100, 100);
    // The corner crop spans 0 to 30 and is 60 high when enlarged. The region at 200 lies outside
    // the page and gets no placement.
    const auto montaggio = pgm_crop(immagine.vista(), {{0, 0, 20, 20, 1}, {200, 200, 5, 5, 1}});
    EXPECT_EQ(montaggio.collocazioni, (std::vector<Collocazione>{{0, 0, 40, 40, 60}}))
        << "clipped margins";
    const auto nessuno = pgm_crop(immagine.vista(), {});
    const std::string intestazione = "P5\n80 40\n255\n";
    EXPECT_EQ(nessuno.pgm.size(), intestazione.size() + 80u * 40u);
}

TEST(PgmCrop, StiramentoDelContrastoSoloOltreVentiLivelli) {
    // The whole crop at two levels: lo is the darker, hi the lighter.
    const auto prova_livelli = [](std::uint8_t chiaro, std::uint8_t scuro) {
        ImmagineDisegnata immagine(40, 40, chiaro);
        immagine.rettangolo(0, 0, 40, 20, scuro);
        const auto montaggio = pgm_crop(immagine.vista(), {{10, 10, 20, 20, 1}});
        // One crop of 40 x 40 enlarged to 80 x 80: a montage of 160 x 160.
        const std::size_t base = montaggio.pgm.size() - 160u * 160u;
        // Montage rows 50 and 110 are crop rows 5 and 35, so the dark half comes first in the
        // pair.
        return std::pair{montaggio.pgm[base + 50 * 160 + 80], montaggio.pgm[base + 110 * 160 + 80]};
    };
    EXPECT_EQ(prova_livelli(220, 200), (std::pair<std::uint8_t, std::uint8_t>{200, 220}))
        << "20 levels: unchanged";
    EXPECT_EQ(prova_livelli(221, 200), (std::pair<std::uint8_t, std::uint8_t>{0, 255}))
        << "21 levels: stretched";
}

TEST(RiportaInPagina, BandeDeiRitagli) {
    const std::vector<Collocazione> collocazioni{{90, 90, 40, 40, 80}, {290, 290, 40, 160, 80}};
    // The vertical centre 60 selects the first crop, which spans 40 to 120. Then x = 90 + (60 -
    // 40) / 2 = 100, y = 90 + (50 - 40) / 2 = 95, and the sides are halved.
    const auto dentro = riporta_in_pagina({60, 50, 40, 20}, collocazioni);
    ASSERT_TRUE(dentro.has_value());
    EXPECT_EQ(dentro->collocazione, 0u);
    EXPECT_EQ(dentro->riquadro, (Riquadro{100, 95, 20, 10}));
    // The last crop ends at 240: a centre 15 below belongs to it, 25 below to none.
    EXPECT_EQ(riporta_in_pagina({40, 250, 10, 10}, collocazioni)->collocazione, 1u);
    EXPECT_FALSE(riporta_in_pagina({40, 260, 10, 10}, collocazioni).has_value());
    // The bands meet in the middle of the 40-pixel space: the first match wins.
    EXPECT_EQ(riporta_in_pagina({40, 134, 10, 10}, collocazioni)->collocazione, 0u);
    EXPECT_EQ(riporta_in_pagina({40, 135, 10, 10}, collocazioni)->collocazione, 1u);
    EXPECT_EQ(riporta_in_pagina({30, 40, 10, 10}, collocazioni)->riquadro.sinistra, 85)
        << "in the white border";
}

TEST(ParolaAccettabile, Soglie) {
    struct Caso {
        double confidenza;
        std::string_view testo;
        bool atteso;
    };
    // At 60 a word needs two letters or digits; a lone digit needs 85, and a lone letter fails
    // even at 90. Punctuation does not count, so "-7" is judged as one digit.
    const Caso casi[] = {
        {59, "abc", false}, {60, "ab", true}, {84, "7", false},  {85, "7", true},
        {90, "x", false},   {85, "-7", true}, {99, "--", false}, {60, "é1", true},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(parola_accettabile(caso.confidenza, caso.testo), caso.atteso)
            << caso.confidenza << " " << caso.testo;
    }
}

}  // namespace
}  // namespace velocarta::ocr
