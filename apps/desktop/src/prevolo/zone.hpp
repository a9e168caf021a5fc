#pragma once
// The zones of the preflight: the word boxes of a page that lie on a flat area of its image,
// joined with their neighbours, and the choice of the zones worth flagging (dark, wide enough,
// grey or wide). A box is flat when no colour channel under it varies by more than 8 levels:
// letters on paper never are, a filled shape over text always is.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "estrazione_parole/page_glyphs.hpp"
#include "pdfium/render.hpp"
#include "prevolo/pixel.hpp"
#include "testo/parola_pagina.hpp"
#include "testo/rettangolo.hpp"

namespace velocarta::prevolo {

struct ZonaMisurata {
    testo::DocumentRect rect;  // union of the zone's boxes, page points
    testo::DocumentRect wide;  // rect widened by 2 points on every side, for joining
    std::uint64_t boxes = 0;
    std::uint64_t dark_boxes = 0;
    // Sums over the boxes of their mean red, green and blue.
    double red_sum = 0;
    double green_sum = 0;
    double blue_sum = 0;
    std::uint32_t page = 0;
    friend bool operator==(const ZonaMisurata&, const ZonaMisurata&) = default;
};

// A box of the page image on a flat area: its box in points and its mean colour.
struct RiquadroMisurato {
    testo::DocumentRect rect;
    double rosso = 0;
    double verde = 0;
    double blu = 0;
    double luminanza = 0;
    bool scuro = false;
};

// The box with the mean colour measured for it: its luminance, and dark below 128.
RiquadroMisurato riquadro_misurato(const testo::DocumentRect& riquadro, const ColoreMedio& colore);

// The box measured over every pixel it touches in the raster at `scala` pixels per point; none
// when it covers fewer than 4 pixels once clamped to the image, or does not lie on a flat area.
std::optional<RiquadroMisurato> misura_riquadro(const pdf::PageRaster& raster,
                                                const testo::DocumentRect& riquadro, double scala);

// Joins two zones of one page whose wide rectangles overlap, again and again, until no two do.
// Each join removes both and appends the joined zone, then looks again from the first zone, which
// fixes the order of the result.
void unisci_zone(std::vector<ZonaMisurata>& zone);

// The zones of one page: one per flat box of its letters, joined.
std::vector<ZonaMisurata> zone_della_pagina(std::span<const testo::ParolaPagina> parole,
                                            std::span<const estrazione_parole::PageGlyph> glifi,
                                            const pdf::PageRaster& raster, double scala,
                                            std::uint32_t pagina);

// The zones to flag, by page and then by the top edge of their rect (stable).
std::vector<std::reference_wrapper<const ZonaMisurata>> filtra_zone_prevolo(
    const std::vector<ZonaMisurata>& zone);

}  // namespace velocarta::prevolo
