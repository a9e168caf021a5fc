/*
 * Checks how redaction rectangles in points become black bars in pixels. pixel_box_da_rettangoli
 * scales, widens and clamps the rectangles; settle_bar_rows then evens out the bars of one line
 * and parts those of neighbouring lines, looking at the raster for ink; dipingi_barre paints the
 * result. barre_assestate joins conversion and settling and also handles lines that run down the
 * page. A bar's core is the range of rows that settling must keep covered, and its ends are
 * exclusive.
 */
#include "redazione/barre.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <vector>

namespace velocarta::redazione {

// Lets gtest print a readable box when a comparison fails. It stands outside the unnamed namespace
// because gtest finds it through the namespace of PixelBox.
void PrintTo(const PixelBox& b, std::ostream* os) {
    *os << "{x " << b.x0 << ".." << b.x1 << ", y " << b.y0 << ".." << b.y1 << ", core " << b.core_y0
        << ".." << b.core_y1 << "}";
}

namespace {

using testo::DocumentRect;

// A white RGB image that owns its pixels. The view from vista() borrows them, so the raster must
// outlive it.
struct Raster {
    std::uint32_t larghezza;
    std::uint32_t altezza;
    std::vector<std::uint8_t> pixel;
    Raster(std::uint32_t w, std::uint32_t h)
        : larghezza(w), altezza(h), pixel(std::size_t(w) * h * 3, 255) {}
    VistaRaster vista() const { return {pixel, larghezza, altezza}; }
    void scuro(std::uint32_t x, std::uint32_t y) {
        // Rows follow each other without padding, three bytes a pixel, so pixel (x, y) starts at
        // byte 3 * (y * larghezza + x).
        for (int c = 0; c < 3; ++c) pixel[3 * (std::size_t(y) * larghezza + x) + c] = 0;
    }
};

TEST(Barre, GrowPerDpi) {
    struct Caso {
        std::uint32_t dpi;
        std::uint64_t grow;
    };
    // The expected values agree with dpi / 50 rounded up and never less than 1: 72 gives 1.44 and
    // so 2, while 0 still gives 1.
    for (const auto caso : {Caso{72, 2}, Caso{144, 3}, Caso{150, 3}, Caso{200, 4}, Caso{300, 6},
                            Caso{10, 1}, Caso{0, 1}}) {
        EXPECT_EQ(grow_per_dpi(caso.dpi), caso.grow) << caso.dpi;
    }
}

TEST(Barre, ConversionAddsTheMarginClampsAndDropsEmptyBars) {
    const std::vector<DocumentRect> r{
        {10, 20, 30, 40}, {-50, 10, -2, 20}, {10, -30, 20, -2}, {590, 830, 700, 900}};
    // The margin is 2 points on each side, added before scaling. The first rectangle starts at (10
    // - 2) * 2 = 16 and its rows run from 36 to 84, while the core keeps the unwidened 40 to 80.
    // The second ends up at (-2 + 2) * 2 = 0 on the right, so it has no width and is dropped.
    const auto barre = pixel_box_da_rettangoli(r, 2.0, 595, 842, 1190, 1684);
    ASSERT_EQ(barre.size(), 2u) << "the bars left of and above the page are dropped";
    EXPECT_EQ(barre[0], (PixelBox{16, 36, 64, 84, 40, 80}));
    EXPECT_EQ(barre[1], (PixelBox{1176, 1656, 1190, 1684, 1660, 1684}));
}

TEST(Barre, ConversionClampsEachEdge) {
    struct Caso {
        const char* perche;
        DocumentRect r;
        double s;
        std::uint32_t larghezza_px, altezza_px;
        std::optional<PixelBox> atteso;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With scale 1 the margin is two pixels. Swapped corners 40 and 20 become 38 and 22, a start
    // past the end, so no bar results. For the rectangle right of the page, 598 and 702 are both
    // clamped to 595, which leaves no width.
    const Caso casi[] = {
        {"an unreadable left edge counts as the page's left edge",
         {nan, 10, 20, 20},
         1,
         595,
         842,
         PixelBox{0, 8, 22, 22, 10, 20}},
        {"right of the page: both edges land on the page width",
         {600, 10, 700, 20},
         1,
         595,
         842,
         std::nullopt},
        {"corners swapped: nothing to paint", {40, 10, 20, 20}, 1, 595, 842, std::nullopt},
        {"a margin reaching above the page starts at row 0, the core at the redaction",
         {10, 1, 20, 5},
         1,
         595,
         842,
         PixelBox{8, 0, 22, 7, 1, 5}},
        {"a raster shorter than the page: the core is held inside the bar",
         {10, 830, 20, 845},
         1,
         595,
         840,
         PixelBox{8, 828, 22, 840, 830, 840}},
        {"positions from 2^32 - 1 up become the raster's size",
         {-5, -5, 1000, 1000},
         1e7,
         100,
         100,
         PixelBox{0, 0, 100, 100, 0, 100}},
    };
    for (const auto& caso : casi) {
        const auto barre = pixel_box_da_rettangoli(std::span(&caso.r, 1), caso.s, 595, 842,
                                                   caso.larghezza_px, caso.altezza_px);
        // No expected box means that the rectangle must disappear, not that it becomes an empty
        // bar.
        if (!caso.atteso) {
            EXPECT_TRUE(barre.empty()) << caso.perche;
            continue;
        }
        ASSERT_EQ(barre.size(), 1u) << caso.perche;
        EXPECT_EQ(barre[0], *caso.atteso) << caso.perche;
    }
}

TEST(Barre, TouchingBarsOfOneLineGetACommonHeight) {
    const Raster raster(200, 100);
    // The bars touch at x = 50 and their cores share rows 24 to 38, so they count as one line and
    // both take the outermost rows, 20 to 40.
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
    // The cut row ends the upper bar, and the lower one starts 4 rows further down. It may not lie
    // above row 40, where the upper core ends, nor below 44 - 4 = 40, or the lower bar would start
    // inside its own core.
    settle_bar_rows(barre, bianco.vista(), 4);
    EXPECT_EQ(barre[1].y0 - barre[0].y1, 4u);
    EXPECT_GE(barre[0].y1, barre[0].core_y1) << "a bar never shrinks into its core";
    EXPECT_LE(barre[1].y0, barre[1].core_y0);
    // L = max(40, 17, 36) = 40, U = min(63, 44, 40) = 40: the only cut row is 40.
    EXPECT_EQ(barre[0].y1, 40u);
    EXPECT_EQ(barre[1].y0, 44u);
}

TEST(Barre, BarsOfLinesRunningDownThePageAreSettledAlongTheirColumns) {
    const Raster bianco(200, 200);
    // Two neighbouring lines side by side, each running down the page: as rows they would share
    // one height; as the columns they are, they keep their lengths and are parted across.
    const std::vector<DocumentRect> r{{20, 10, 40, 50}, {44, 10, 64, 60}};
    // With the margin the bars cover columns 18 to 42 and 42 to 66. They touch, so as rows they
    // form one line, and the rows 8 to 52 and 8 to 62 both become 8 to 62.
    const auto come_righe = barre_assestate(r, {false, false}, 1.0, 200, 200, bianco.vista(), 4);
    ASSERT_EQ(come_righe.size(), 2u);
    EXPECT_EQ(come_righe[0].y1, 62u) << "rows: the shorter bar takes the longer one's height";

    // Seen as columns, the overlap lies between x = 40 and x = 44. The first bar now ends at 40
    // and the second starts at 44, the same 4 pixel gap as between rows, and each keeps its own
    // length.
    const auto di_traverso = barre_assestate(r, {true, true}, 1.0, 200, 200, bianco.vista(), 4);
    ASSERT_EQ(di_traverso.size(), 2u);
    EXPECT_EQ(di_traverso[0], (PixelBox{18, 8, 40, 52, 8, 52}));
    EXPECT_EQ(di_traverso[1], (PixelBox{44, 8, 66, 62, 8, 62}));
}

TEST(Barre, InkInTheGapKeepsTheBarsAsTheyAre) {
    Raster inchiostro(200, 200);
    // The dark column spans rows 40 to 43, exactly the gap that the single possible cut would
    // leave uncovered. The cut is refused and the bars go on overlapping, since a gap there would
    // let ink show.
    for (std::uint32_t y = 40; y < 44; ++y) inchiostro.scuro(50, y);
    const std::vector<PixelBox> prima{{10, 16, 100, 44, 20, 40}, {10, 40, 100, 68, 44, 64}};
    auto barre = prima;
    settle_bar_rows(barre, inchiostro.vista(), 4);
    EXPECT_EQ(barre, prima);
}

TEST(Barre, SettlingTable) {
    struct Scuro {
        std::uint32_t x, y;
    };
    struct Caso {
        const char* perche;
        std::vector<PixelBox> prima;
        std::vector<Scuro> inchiostro;
        std::vector<PixelBox> dopo;
    };
    // In the second case the cores share 7 rows, 31 to 38, which is under half of 16, and a cut
    // would need a row from 38 on but no later than 31 - 4 = 27. In the third, cut 37 is the first
    // whose gap, rows 37 to 40, misses the ink on row 36. In the last, the deeper core raises the
    // lower limit to 36; with an upper limit of 40 the middle is 38, so the lower bar starts at
    // 42.
    const std::vector<Caso> casi = {
        {"columns one pixel apart: each bar keeps its own height",
         {{10, 20, 50, 40, 22, 38}, {51, 22, 90, 40, 24, 38}},
         {},
         {{10, 20, 50, 40, 22, 38}, {51, 22, 90, 40, 24, 38}}},
        {"cores overlapping by less than half: no common height, and no room for a cut",
         {{10, 20, 50, 40, 22, 38}, {50, 30, 90, 50, 31, 48}},
         {},
         {{10, 20, 50, 40, 22, 38}, {50, 30, 90, 50, 31, 48}}},
        // L = 30, U = 40, mid 35: ink on row 36 refuses 35, 36 and 34; 37 is the next in order.
        {"candidates are tried mid, mid + 1, mid - 1, mid + 2",
         {{10, 16, 100, 50, 20, 30}, {10, 30, 100, 70, 44, 64}},
         {{50, 36}},
         {{10, 16, 100, 37, 20, 30}, {10, 41, 100, 70, 44, 64}}},
        // The row group of the upper bar holds the bar beside it: both are cut, below the deeper
        // core.
        {"the whole row group is cut, above the deepest core of the group",
         {{10, 16, 50, 50, 20, 30}, {50, 16, 90, 50, 20, 36}, {10, 30, 50, 70, 44, 64}},
         {},
         {{10, 16, 50, 38, 20, 30}, {50, 16, 90, 38, 20, 36}, {10, 42, 50, 70, 44, 64}}},
    };
    for (const auto& caso : casi) {
        Raster raster(200, 200);
        for (const auto& p : caso.inchiostro) raster.scuro(p.x, p.y);
        auto barre = caso.prima;
        settle_bar_rows(barre, raster.vista(), 4);
        // Whole boxes are compared, so the cores must also come back unchanged.
        EXPECT_EQ(barre, caso.dopo) << caso.perche;
    }
}

TEST(Barre, PaintingBlackensTheBarsAndRefusesRangesBeyondTheRaster) {
    Raster raster(20, 10);
    // Ends are exclusive: this bar covers columns 2 to 4 of row 3 alone.
    const std::vector<PixelBox> barre{{2, 3, 5, 4, 3, 4}};
    ASSERT_EQ(dipingi_barre(barre, raster.pixel, 20, 10), EsitoPittura::dipinto);
    for (std::uint32_t x = 0; x < 20; ++x) {
        const bool nero = x >= 2 && x < 5;
        EXPECT_EQ(raster.pixel[3 * (3 * 20 + x)], nero ? 0 : 255) << x;
    }
    // Row 4 is the bar's exclusive end, so it must still be white.
    EXPECT_EQ(raster.pixel[3 * (4 * 20 + 2)], 255);
    // Row end 11 lies beyond a raster of 10 rows; the painter must report this rather than clamp
    // the bar.
    const std::vector<PixelBox> fuori{{0, 0, 5, 11, 0, 11}};
    EXPECT_EQ(dipingi_barre(fuori, raster.pixel, 20, 10), EsitoPittura::fuori_dal_raster);
}

}  // namespace
}  // namespace velocarta::redazione
