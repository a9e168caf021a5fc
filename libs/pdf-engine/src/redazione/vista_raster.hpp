#pragma once
// A read-only look at a page raster as rendered: RGB8, rows top to bottom, no row padding,
// pixel (x, y) at byte 3 x (y x width + x). The redaction rules read the page before painting.
#include <cstdint>
#include <span>
#include <utility>

namespace velocarta::redazione {

// How the raster is read: as stored, or with x and y exchanged (the page seen along lines that
// run down it, so that rules written for rows apply to its columns).
enum class Assi : std::uint8_t { dritti, scambiati };

struct VistaRaster {
    std::span<const std::uint8_t> pixel;
    std::uint32_t larghezza = 0;  // of the raster as stored, whichever way it is read
    std::uint32_t altezza = 0;
    Assi assi = Assi::dritti;
};

// Dark: one of R, G, B is at most 244. A pixel beyond the end of the pixel data is not dark.
inline bool pixel_scuro(const VistaRaster& raster, std::uint64_t x, std::uint64_t y) {
    if (raster.assi == Assi::scambiati) std::swap(x, y);
    const std::uint64_t posizione = 3 * (y * raster.larghezza + x);
    if (posizione + 3 > raster.pixel.size()) return false;
    return raster.pixel[posizione] < 245 || raster.pixel[posizione + 1] < 245 ||
           raster.pixel[posizione + 2] < 245;
}

}  // namespace velocarta::redazione
