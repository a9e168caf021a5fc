/*
 * Turns packed RGB bytes into one grey byte a pixel. The pixel count comes from the buffer's
 * length, not from width times height, so the caller must pass values that agree.
 */
#include "testo/immagine_grigia.hpp"

namespace velocarta::testo {

ImmagineGrigia rgb_in_grigio(std::uint32_t larghezza, std::uint32_t altezza,
                             std::span<const std::uint8_t> rgb) {
    ImmagineGrigia immagine;
    immagine.larghezza = larghezza;
    immagine.altezza = altezza;
    const std::size_t pixel = rgb.size() / 3;
    immagine.pixel.resize(pixel);
    const std::uint8_t* sorgente = rgb.data();
    std::uint8_t* destinazione = immagine.pixel.data();
    // One branch-free pass the compiler can vectorise.
    for (std::size_t i = 0; i < pixel; ++i) {
        const std::uint32_t r = sorgente[3 * i];
        const std::uint32_t g = sorgente[3 * i + 1];
        const std::uint32_t b = sorgente[3 * i + 2];
        // Pure red gives 306 * 255 >> 10 = 76. The largest sum, 1024 * 255, fits easily in 32
        // bits.
        destinazione[i] = static_cast<std::uint8_t>((306 * r + 601 * g + 117 * b) >> 10);
    }
    return immagine;
}

}  // namespace velocarta::testo
