#include "redazione/barre.hpp"

#include <gtest/gtest.h>

namespace velocarta::redazione {
namespace {

using testo::DocumentRect;

struct Raster {
    std::uint32_t larghezza;
    std::uint32_t altezza;
    std::vector<std::uint8_t> pixel;
    Raster(std::uint32_t w, std::uint32_t h) : larghezza(w), altezza(h), pixel(std::size_t(w) * h * 3, 255) {}
    VistaRaster vista() const { return {pixel, larghezza, altezza}; }
    void scuro(std::uint32_t x, std::uint32_t y) {
        for (int c = 0; c < 3; ++c) pixel[3 * (std::size_t(y) * larghezza + x) + c] = 0;
    }
};

TEST(Barre, GrowPerDpi) {
    struct Caso {
        std::uint32_t dpi;
        std::uint64_t grow;
    };
    for (const auto caso : {Caso{72, 2}, Caso{144, 3}, Caso{150, 3}, Caso{200, 4}, Caso{300, 6}, Caso{10, 1}, Caso{0, 1}}) {
        EXPECT_EQ(grow_per_dpi(caso.dpi), caso.grow) << caso.dpi;
    }
}

TEST(Barre, ConversionAddsTheMarginClampsAndDropsEmptyBars) {
    const std::vector<DocumentRect> r{{10, 20, 30, 40}, {-50, 10, -2, 20}, {10, -30, 20, -2}, {590, 830, 700, 900}};
    const auto barre = pixel_box_da_rettangoli(r, 2.0, 595, 842, 1190, 1684);
    ASSERT_EQ(barre.size(), 2u) << "the bars left of and above the page are dropped";
    EXPECT_EQ(barre[0], (PixelBox{16, 36, 64, 84, 40, 80}));
    EXPECT_EQ(barre[1], (PixelBox{1176, 1656, 1190, 1684, 1660, 1684}));
}

TEST(Barre, TouchingBarsOfOneLineGetACommonHeight) {
    const Raster raster(200, 100);
    std::vector<PixelBox> barre{{10, 20, 50, 40, 22, 38}, {50, 22, 90, 40, 24, 38}};
    settle_bar_rows(barre, raster.vista(), 4);
    EXPECT_EQ(barre[0].y0, 20u);
    EXPECT_EQ(barre[1].y0, 20u);
    EXPECT_EQ(barre[0].y1, 40u);
    EXPECT_EQ(barre[1].y1, 40u);
}

TEST(Barre, ConsecutiveLinesArePartedByGrowRowsWhereNoInkShows) {
    const Raster bianco(200, 200);
    // Cores 20..40 and 44..64; margins overlap (bars 16..44 and 40..68).
    std::vector<PixelBox> barre{{10, 16, 100, 44, 20, 40}, {10, 40, 100, 68, 44, 64}};
    settle_bar_rows(barre, bianco.vista(), 4);
    EXPECT_EQ(barre[1].y0 - barre[0].y1, 4u);
    EXPECT_GE(barre[0].y1, barre[0].core_y1) << "a bar never shrinks into its core";
    EXPECT_LE(barre[1].y0, barre[1].core_y0);
    // L = max(40, 17, 36) = 40, U = min(63, 44, 40) = 40: the only cut row is 40.
    EXPECT_EQ(barre[0].y1, 40u);
    EXPECT_EQ(barre[1].y0, 44u);
}

TEST(Barre, InkInTheGapKeepsTheBarsAsTheyAre) {
    Raster inchiostro(200, 200);
    for (std::uint32_t y = 40; y < 44; ++y) inchiostro.scuro(50, y);
    const std::vector<PixelBox> prima{{10, 16, 100, 44, 20, 40}, {10, 40, 100, 68, 44, 64}};
    auto barre = prima;
    settle_bar_rows(barre, inchiostro.vista(), 4);
    EXPECT_EQ(barre, prima);
}

TEST(Barre, PaintingBlackensTheBarsAndRefusesRangesBeyondTheRaster) {
    Raster raster(20, 10);
    const std::vector<PixelBox> barre{{2, 3, 5, 4, 3, 4}};
    ASSERT_EQ(dipingi_barre(barre, raster.pixel, 20, 10), EsitoPittura::dipinto);
    for (std::uint32_t x = 0; x < 20; ++x) {
        const bool nero = x >= 2 && x < 5;
        EXPECT_EQ(raster.pixel[3 * (3 * 20 + x)], nero ? 0 : 255) << x;
    }
    EXPECT_EQ(raster.pixel[3 * (4 * 20 + 2)], 255);
    const std::vector<PixelBox> fuori{{0, 0, 5, 11, 0, 11}};
    EXPECT_EQ(dipingi_barre(fuori, raster.pixel, 20, 10), EsitoPittura::fuori_dal_raster);
}

}  // namespace
}  // namespace velocarta::redazione
