/*
 * Renders one page and counts the dark pixels inside a rectangle given in points. The rectangle is
 * scaled to pixel indexes, cut to the raster and walked row by row. The page is rendered anew on
 * every call and nothing is cached.
 */
#include "verifica/quota_scura.hpp"

#include <algorithm>
#include <cmath>

#include "pdfium/render.hpp"

namespace velocarta::verifica {
namespace {

// trunc(max(v, 0)) as a pixel index, saturated; a NaN counts as 0.
std::uint64_t pixel(double valore) {
    // Written as a negation because every comparison with NaN is false; `valore <= 0` would let a
    // NaN through to the cast.
    if (!(valore > 0)) return 0;
    constexpr double massimo = 4294967295.0;
    return static_cast<std::uint64_t>(std::trunc(std::min(valore, massimo)));
}

}  // namespace

std::expected<double, std::string> misura_quota_scura(const pdf::PdfDocument& documento,
                                                      std::uint32_t pagina,
                                                      const testo::DocumentRect& riquadro,
                                                      std::uint32_t dpi) {
    auto raster = pdf::render_pdf_page(documento, pagina, dpi, pdf::RENDER_PLAIN);
    if (!raster) {
        return std::unexpected("resa della pagina: " + pdf::messaggio(raster.error()));
    }
    const double scala = static_cast<double>(dpi) / 72.0;
    // Both edges are truncated and the end is exclusive: at 144 dpi, x from 10.3 to 12.9 becomes
    // columns 20 to 24.
    const std::uint64_t sinistra = pixel(riquadro.x0 * scala);
    const std::uint64_t alto = pixel(riquadro.y0 * scala);
    const std::uint64_t destra = std::min<std::uint64_t>(pixel(riquadro.x1 * scala), raster->width);
    const std::uint64_t basso = std::min<std::uint64_t>(pixel(riquadro.y1 * scala), raster->height);
    // This also catches a start beyond the raster, and keeps the unsigned differences below from
    // wrapping and the division from having a zero divisor.
    if (destra <= sinistra || basso <= alto) return std::unexpected("area di misura vuota");

    // Rows are taken as packed RGB, three bytes a pixel with no padding; 64 bits keep the offsets
    // from overflowing.
    const std::uint64_t riga = std::uint64_t{raster->width} * 3;
    std::uint64_t scuri = 0;
    for (std::uint64_t y = alto; y < basso; ++y) {
        for (std::uint64_t x = sinistra; x < destra; ++x) {
            const std::uint64_t inizio = y * riga + x * 3;
            if (inizio + 3 > raster->pixels.size())
                return std::unexpected("pixel fuori dal buffer");
            const auto* rgb = raster->pixels.data() + inizio;
            // All three channels must be low, so a saturated blue such as (0, 0, 200) is not dark.
            if (rgb[0] < SOGLIA_PIXEL_SCURO && rgb[1] < SOGLIA_PIXEL_SCURO &&
                rgb[2] < SOGLIA_PIXEL_SCURO)
                ++scuri;
        }
    }
    const std::uint64_t tutti = (destra - sinistra) * (basso - alto);
    return static_cast<double>(scuri) / static_cast<double>(tutti);
}

}  // namespace velocarta::verifica
