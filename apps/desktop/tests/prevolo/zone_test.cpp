/*
 * Checks the preflight's arithmetic on hand-made zones and a tiny image, without a PDF. The tests
 * cover three steps: measuring a box, joining neighbouring zones and choosing the zones to flag.
 * The helper `zona` takes a mean colour and stores it as a sum over the boxes, the form in which
 * joined zones can simply be added.
 */
#include "prevolo/zone.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace velocarta::prevolo {
namespace {

using testo::DocumentRect;

// A zone of `boxes` boxes of which `scure` dark, with the given mean colour.
ZonaMisurata zona(DocumentRect rect, std::uint64_t boxes, std::uint64_t scure, double r, double g,
                  double b, std::uint32_t pagina = 0) {
    // The colour fields are sums, so the mean is multiplied by the number of boxes: a mean of 120
    // over 4 boxes is stored as 480.
    const double n = static_cast<double>(boxes);
    return {rect,  {rect.x0 - 2, rect.y0 - 2, rect.x1 + 2, rect.y1 + 2},
            boxes, scure,
            r * n, g * n,
            b * n, pagina};
}

TEST(FiltraZoneTest, DarkWideAndGreyDecide) {
    struct Caso {
        ZonaMisurata zona;
        bool segnalata;
        const char* perche;
    };
    // The spread is the largest channel minus the smallest: 136 - 120 = 16 needs a width of 40
    // points, while 130 - 120 = 10 passes at 20. Of 4 boxes 2 dark ones are enough; of 5 they are
    // not.
    const Caso casi[] = {
        {zona({0, 0, 10, 5}, 1, 1, 0, 0, 0), true, "black, exactly 10 points wide"},
        {zona({0, 0, 9.99, 5}, 1, 1, 0, 0, 0), false, "narrower than 10 points"},
        {zona({0, 0, 39.99, 5}, 1, 1, 120, 128, 136), false, "spread 16 under 40 points"},
        {zona({0, 0, 40, 5}, 1, 1, 120, 128, 136), true, "spread 16 at 40 points"},
        {zona({0, 0, 20, 5}, 1, 1, 120, 125, 130), true, "spread 10 counts as grey"},
        {zona({0, 0, 50, 5}, 4, 2, 0, 0, 0), true, "half of the boxes dark"},
        {zona({0, 0, 50, 5}, 5, 2, 0, 0, 0), false, "fewer than half dark"},
    };
    for (const auto& caso : casi) {
        const std::vector<ZonaMisurata> zone{caso.zona};
        EXPECT_EQ(filtra_zone_prevolo(zone).size(), caso.segnalata ? 1U : 0U) << caso.perche;
    }
}

TEST(FiltraZoneTest, FlaggedZonesComeByPageThenTopEdge) {
    const std::vector<ZonaMisurata> zone{
        zona({0, 300, 50, 310}, 1, 1, 0, 0, 0, 1), zona({0, 200, 50, 210}, 1, 1, 0, 0, 0, 0),
        zona({0, 100, 50, 110}, 1, 1, 0, 0, 0, 1), zona({0, 0.0, 60, 10}, 1, 1, 0, 0, 0, 0),
        zona({0, -0.0, 70, 10}, 1, 1, 0, 0, 0, 0)};
    const auto segnalate = filtra_zone_prevolo(zone);
    ASSERT_EQ(segnalate.size(), 5U);
    // -0 comes before +0 in the total order of doubles.
    const ZonaMisurata* attese[] = {&zone[4], &zone[3], &zone[1], &zone[2], &zone[0]};
    // Compares addresses, since the filter returns references to the given zones and not copies. A
    // plain < treats -0 and +0 as equal, and a stable sort would then leave zone 3 ahead of zone
    // 4.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(&segnalate[i].get(), attese[i]) << i;
}

TEST(UnisciZoneTest, JoinedZonesAddUpAndGoToTheEnd) {
    std::vector<ZonaMisurata> zone{zona({0, 0, 10, 10}, 1, 1, 10, 20, 30),
                                   zona({100, 0, 110, 10}, 1, 0, 200, 200, 200),
                                   zona({13, 0, 20, 10}, 1, 1, 0, 0, 0)};
    // The first and third zones lie 3 points apart and merge: the rectangle becomes 0 to 20, and
    // boxes, dark boxes and colour sums add up. The distant zone moves to the front because the
    // merged one is appended.
    unisci_zone(zone);
    ASSERT_EQ(zone.size(), 2U);
    EXPECT_EQ(zone[0], zona({100, 0, 110, 10}, 1, 0, 200, 200, 200));
    const ZonaMisurata attesa{{0, 0, 20, 10}, {-2, -2, 22, 12}, 2, 2, 10, 20, 30, 0};
    EXPECT_EQ(zone[1], attesa);
}

TEST(MisuraRiquadroTest, ClampsToTheImageAndSkipsTinyOrVariedBoxes) {
    // A 4 × 2 image: the left half black, the right half white but one grey pixel.
    pdf::PageRaster raster;
    raster.width = 4;
    raster.height = 2;
    raster.pixels = {0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255,
                     0, 0, 0, 0, 0, 0, 255, 255, 255, 200, 200, 200};
    const double scala = 1;
    const auto nero = misura_riquadro(raster, {-5, -5, 2, 2}, scala);
    ASSERT_TRUE(nero.has_value()) << "clamped to the black half";
    EXPECT_TRUE(nero->scuro);
    // The box touches two columns of one row, and 2 pixels are too few to judge, although both are
    // black.
    EXPECT_FALSE(misura_riquadro(raster, {0, 0, 1.5, 1}, scala)) << "2 pixels only";
    EXPECT_FALSE(misura_riquadro(raster, {2, 0, 4, 2}, scala)) << "white and grey are not flat";
    EXPECT_FALSE(misura_riquadro(raster, {5, 0, 9, 2}, scala)) << "outside the image";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Converting a NaN to an integer is undefined in C++, so such an edge must be ruled out before
    // it becomes a column.
    EXPECT_FALSE(misura_riquadro(raster, {0, 0, nan, 2}, scala)) << "a NaN edge covers nothing";
}

}  // namespace
}  // namespace velocarta::prevolo
