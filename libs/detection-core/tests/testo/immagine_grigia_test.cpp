/*
 * Checks the conversion of packed RGB bytes into one grey byte per pixel, both the weight of each
 * colour and the handling of sizes that do not match the data.
 */
#include "testo/immagine_grigia.hpp"

#include <gtest/gtest.h>

namespace velocarta::testo {
namespace {

TEST(ImmagineGrigiaTest, WeightsOfTheConversion) {
    struct Caso {
        std::uint8_t r, g, b, grigio;
    };
    // The results fit the usual weights 0.299, 0.587 and 0.114 with the fraction cut off: 0.587 *
    // 255 = 149.7 gives 149. White still reaches 255, although the three single results add up to
    // 254.
    constexpr Caso casi[] = {
        {255, 255, 255, 255}, {0, 0, 0, 0},    {255, 0, 0, 76},
        {0, 255, 0, 149},     {0, 0, 255, 29}, {128, 128, 128, 128},
    };
    for (const auto& caso : casi) {
        const std::uint8_t rgb[] = {caso.r, caso.g, caso.b};
        const auto immagine = rgb_in_grigio(1, 1, rgb);
        ASSERT_EQ(immagine.pixel.size(), 1u);
        EXPECT_EQ(immagine.pixel[0], caso.grigio)
            << int(caso.r) << "," << int(caso.g) << "," << int(caso.b);
    }
}

TEST(ImmagineGrigiaTest, PartialPixelsAreIgnoredAndSizesCopied) {
    // Ten bytes make three pixels with one byte left over. The 7 by 9 size is passed through
    // unchecked, so width times height need not equal the pixel count.
    const std::vector<std::uint8_t> dieci(10, 0);
    const auto immagine = rgb_in_grigio(7, 9, dieci);
    EXPECT_EQ(immagine.pixel.size(), 3u);
    EXPECT_EQ(immagine.larghezza, 7u);
    EXPECT_EQ(immagine.altezza, 9u);
    const auto vuota = rgb_in_grigio(4, 5, {});
    EXPECT_TRUE(vuota.pixel.empty());
    EXPECT_EQ(vuota.larghezza, 4u);
    EXPECT_EQ(vuota.altezza, 5u);
}

}  // namespace
}  // namespace velocarta::testo
