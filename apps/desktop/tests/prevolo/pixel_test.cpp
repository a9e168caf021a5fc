/*
 * Checks how a rectangle in points becomes a range of pixels, and how such a range yields a mean
 * colour when its pixels are nearly equal. The rasters are tiny RGB images with three bytes a
 * pixel, so the expected values can be worked out by hand.
 */
#include "prevolo/pixel.hpp"

#include <gtest/gtest.h>

namespace velocarta::prevolo {
namespace {

TEST(PixelTest, TouchedPixelsReachOutAndInnerPixelsStayInside) {
    pdf::PageRaster raster;
    raster.width = 10;
    raster.height = 10;
    raster.pixels.assign(3 * 10 * 10, 255);
    // At scale 2 the rows run from 2 to 24 and are cut to 10, the image's height: the end of a
    // range is one past its last pixel.
    const testo::DocumentRect riquadro{0.5, 1, 3.5, 12};
    const auto toccati = pixel_toccati(raster, riquadro, 2);
    EXPECT_EQ(toccati.colonna_da, 1U);
    EXPECT_EQ(toccati.colonna_a, 7U);
    EXPECT_EQ(toccati.riga_da, 2U);
    EXPECT_EQ(toccati.riga_a, 10U) << "clamped to the image";
    // Scaled, the columns are 0.6 to 6.8 and the rows 2.4 to 5.2. Inner pixels round the start up
    // and the end down, which gives 1 to 6 and 3 to 5.
    const auto interni = pixel_interni(raster, {0.3, 1.2, 3.4, 2.6}, 2);
    EXPECT_EQ(interni.colonna_da, 1U);
    EXPECT_EQ(interni.colonna_a, 6U);
    EXPECT_EQ(interni.riga_da, 3U);
    EXPECT_EQ(interni.riga_a, 5U);
}

TEST(PixelTest, AFlatAreaGivesItsMeanColour) {
    // A 4 × 2 image: grey levels 100 and 106 on the left, one pixel of 109 on the right.
    pdf::PageRaster raster;
    raster.width = 4;
    raster.height = 2;
    raster.pixels = {100, 100, 100, 106, 106, 106, 100, 100, 100, 100, 100, 100,
                     100, 100, 100, 106, 106, 106, 100, 100, 100, 109, 109, 109};
    // The four pixels are 100, 106, 100 and 106, so the mean is 103.
    const auto sinistra = colore_piatto(raster, {0, 0, 2, 2});
    ASSERT_TRUE(sinistra.has_value()) << "a spread of 6 is flat";
    EXPECT_DOUBLE_EQ(sinistra->rosso, 103);
    EXPECT_FALSE(colore_piatto(raster, {0, 0, 4, 2})) << "a spread of 9 is not";
    EXPECT_FALSE(colore_piatto(raster, {0, 0, 3, 1})) << "3 pixels are too few";
    raster.pixels.pop_back();
    EXPECT_FALSE(colore_piatto(raster, {0, 0, 2, 2})) << "an image shorter than its size";
}

}  // namespace
}  // namespace velocarta::prevolo
