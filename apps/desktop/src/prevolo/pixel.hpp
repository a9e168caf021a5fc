#pragma once
// Whether an area of a page image is flat: no colour channel varies by more than 8 levels over
// it. Letters on paper never are, a filled shape over them always is.
#include <cstdint>
#include <optional>

#include "pdfium/render.hpp"
#include "testo/rettangolo.hpp"

namespace velocarta::prevolo {

// Pixels [colonna_da, colonna_a) × [riga_da, riga_a) of an image.
struct AreaPixel {
    std::uint32_t colonna_da = 0;
    std::uint32_t riga_da = 0;
    std::uint32_t colonna_a = 0;
    std::uint32_t riga_a = 0;
};

// Every pixel a box in points touches, at `scala` pixels a point, clamped to the image.
AreaPixel pixel_toccati(const pdf::PageRaster& raster, const testo::DocumentRect& riquadro,
                        double scala);
// Only the pixels wholly inside the box, so that the soft edge of a shape drawn exactly along
// it is left out.
AreaPixel pixel_interni(const pdf::PageRaster& raster, const testo::DocumentRect& riquadro,
                        double scala);

struct ColoreMedio {
    double rosso = 0;
    double verde = 0;
    double blu = 0;
};

// The mean colour of the area when it holds at least 4 pixels and is flat; none otherwise, also
// for an image shorter than its size says.
std::optional<ColoreMedio> colore_piatto(const pdf::PageRaster& raster, const AreaPixel& area);

}  // namespace velocarta::prevolo
