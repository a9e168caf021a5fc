/*
 * Converts a box in points into half-open ranges of pixel columns and rows, and averages the
 * colour of such a range when it is flat. The two conversions differ only in rounding, outwards or
 * inwards, and both clamp to the raster. colore_piatto relies on that clamping: it checks the
 * buffer against the raster's declared size, but does not compare the area with that size again.
 */
#include "prevolo/pixel.hpp"

#include <algorithm>
#include <cmath>

namespace velocarta::prevolo {
namespace {

constexpr int ESCURSIONE_PIATTA = 8;  // largest spread of a channel on a flat area
constexpr std::uint64_t PIXEL_MINIMI = 4;

// A pixel edge from a coordinate in pixels, clamped to [0, limite]; NaN gives 0.
std::uint32_t bordo(double pixel, std::uint32_t limite) {
    // Written as a negation because a comparison with NaN is false. Together with the upper test
    // it keeps the cast at the end within range, where converting NaN or too large a double would
    // be undefined.
    if (!(pixel > 0)) return 0;
    if (pixel >= static_cast<double>(limite)) return limite;
    return static_cast<std::uint32_t>(pixel);
}

}  // namespace

AreaPixel pixel_toccati(const pdf::PageRaster& raster, const testo::DocumentRect& riquadro,
                        double scala) {
    // Rounds outwards. At 150 dpi the scale is 2.083, so x from 10 to 20 becomes 20.83 to 41.67,
    // which gives columns 20 to 41 with 42 as the excluded end.
    return {bordo(std::floor(scala * riquadro.x0), raster.width),
            bordo(std::floor(scala * riquadro.y0), raster.height),
            bordo(std::ceil(scala * riquadro.x1), raster.width),
            bordo(std::ceil(scala * riquadro.y1), raster.height)};
}

AreaPixel pixel_interni(const pdf::PageRaster& raster, const testo::DocumentRect& riquadro,
                        double scala) {
    // Rounds inwards: the same x from 10 to 20 gives columns 21 to 40. For a very thin box the
    // start can pass the end (10.1 to 10.3 gives 22 and 21); colore_piatto treats that as empty.
    return {bordo(std::ceil(scala * riquadro.x0), raster.width),
            bordo(std::ceil(scala * riquadro.y0), raster.height),
            bordo(std::floor(scala * riquadro.x1), raster.width),
            bordo(std::floor(scala * riquadro.y1), raster.height)};
}

std::optional<ColoreMedio> colore_piatto(const pdf::PageRaster& raster, const AreaPixel& area) {
    // Must come before the subtractions below, which are unsigned and would wrap round if an end
    // lay before its start.
    if (area.colonna_a <= area.colonna_da || area.riga_a <= area.riga_da) return std::nullopt;
    const std::uint64_t pixel =
        std::uint64_t{area.colonna_a - area.colonna_da} * std::uint64_t{area.riga_a - area.riga_da};
    if (pixel < PIXEL_MINIMI) return std::nullopt;
    // Rows are read as tightly packed, three bytes a pixel with no padding at the end.
    const std::size_t passo = std::size_t{raster.width} * 3;
    if (raster.pixels.size() < passo * raster.height) return std::nullopt;

    int minimo[3] = {255, 255, 255};
    int massimo[3] = {0, 0, 0};
    std::uint64_t somma[3] = {0, 0, 0};
    for (std::uint32_t y = area.riga_da; y < area.riga_a; ++y) {
        const std::uint8_t* p = raster.pixels.data() + y * passo + std::size_t{area.colonna_da} * 3;
        for (std::uint32_t x = area.colonna_da; x < area.colonna_a; ++x, p += 3) {
            for (int c = 0; c < 3; ++c) {
                minimo[c] = std::min<int>(minimo[c], p[c]);
                massimo[c] = std::max<int>(massimo[c], p[c]);
                somma[c] += p[c];
            }
        }
        // Most areas under letters stop being flat in their first rows.
        for (int c = 0; c < 3; ++c) {
            if (massimo[c] - minimo[c] > ESCURSIONE_PIATTA) return std::nullopt;
        }
    }
    const auto n = static_cast<double>(pixel);
    return ColoreMedio{static_cast<double>(somma[0]) / n, static_cast<double>(somma[1]) / n,
                       static_cast<double>(somma[2]) / n};
}

}  // namespace velocarta::prevolo
