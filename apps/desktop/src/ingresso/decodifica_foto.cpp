/*
 * Picks the JPEG or PNG decoder from the leading bytes, once the byte limit is passed, and holds
 * two helpers for those decoders: the side and pixel check, and the flattening of alpha.
 */
#include "ingresso/decodifica_foto.hpp"

#include <string_view>

namespace velocarta::ingresso {

bool dimensioni_ammesse(std::uint32_t larghezza, std::uint32_t altezza, const LimitiFoto& limiti) {
    // Limits are inclusive: with the defaults 10,000 x 10,000 passes and 10,001 x 10,000 does not.
    return larghezza <= limiti.lato && altezza <= limiti.lato &&
           std::uint64_t{larghezza} * altezza <= limiti.pixel;
}

void appiattisci_su_bianco(BytePixel& rgba) {
    const std::size_t pixel = rgba.size() / 4;
    std::uint8_t* dati = rgba.data();
    // Each pixel is written at or before where it was read, so one pass in place suffices.
    for (std::size_t i = 0; i < pixel; ++i) {
        const std::uint32_t a = dati[4 * i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            const std::uint32_t valore = dati[4 * i + c];
            // Adding 127 rounds to nearest: a sample of 0 with alpha 128 gives 32,512 / 255 = 127.
            dati[3 * i + c] = static_cast<std::uint8_t>((valore * a + 255 * (255 - a) + 127) / 255);
        }
    }
    rgba.riduci(3 * pixel);
}

std::expected<FotoDecodificata, ErroreFoto> decodifica_foto(std::span<const std::uint8_t> byte,
                                                            const LimitiFoto& limiti) {
    if (byte.size() > limiti.byte) return std::unexpected(ErroreFoto::troppo_grande);
    const std::string_view inizio(reinterpret_cast<const char*>(byte.data()), byte.size());
    // Input shorter than a signature, even empty, matches neither and ends as non_leggibile.
    if (inizio.starts_with("\xFF\xD8\xFF")) return decodifica_jpeg(byte, limiti);
    if (inizio.starts_with("\x89PNG\r\n\x1A\n")) return decodifica_png(byte, limiti);
    return std::unexpected(ErroreFoto::non_leggibile);
}

}  // namespace velocarta::ingresso
