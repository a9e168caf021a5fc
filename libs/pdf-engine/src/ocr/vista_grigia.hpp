#pragma once
// The read-only grey view of a page image that the second passes work on: a view into the
// bytes handed to Tesseract, never a copy. A pixel outside the buffer reads as white.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

namespace velocarta::ocr {

// A pixel coordinate as an index: truncated, 0 for anything not above 0 (NaN included), the
// largest index for anything past 64 bits.
inline std::uint64_t indice_pixel(double valore) {
    if (!(valore > 0)) return 0;
    if (valore >= 1.8e19) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(valore);
}

struct VistaGrigia {
    std::span<const std::uint8_t> pixel;  // 0 black to 255 white, rows top to bottom, no gaps
    std::uint64_t larghezza = 0;
    std::uint64_t altezza = 0;
};

// The bytes of row y that the buffer holds (fewer than the width only for a short buffer).
inline std::span<const std::uint8_t> riga_immagine(const VistaGrigia& immagine, std::uint64_t y) {
    const std::uint64_t inizio = y * immagine.larghezza;
    if (y >= immagine.altezza || inizio >= immagine.pixel.size()) return {};
    return immagine.pixel.subspan(
        inizio, std::min<std::uint64_t>(immagine.larghezza, immagine.pixel.size() - inizio));
}

inline std::uint8_t pixel_a(const VistaGrigia& immagine, std::uint64_t x, std::uint64_t y) {
    if (x >= immagine.larghezza || y >= immagine.altezza) return 255;
    const std::uint64_t indice = y * immagine.larghezza + x;
    return indice < immagine.pixel.size() ? immagine.pixel[indice] : 255;
}

}  // namespace velocarta::ocr
