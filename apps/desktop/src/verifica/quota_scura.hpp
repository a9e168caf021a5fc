#pragma once
// The pixel re-check's measure: how much of a page area is dark once the page is rendered, so the
// self-check can see with its own eyes that the export blackened the AVS number and nothing else.
#include <cstdint>
#include <expected>
#include <string>

#include "pdfium/document.hpp"
#include "testo/rettangolo.hpp"

namespace velocarta::verifica {

// A pixel is dark when its red, green and blue bytes are all below this.
inline constexpr std::uint8_t SOGLIA_PIXEL_SCURO = 40;

// The share (0 to 1) of dark pixels in the rectangle (page points, origin top-left) of the page
// rendered at `dpi` without annotations. Errors: "resa della pagina: {}" with the engine's text,
// "area di misura vuota" when the rectangle covers no pixel of the raster, "pixel fuori dal
// buffer" when the raster is shorter than its size says. Takes the PDFium lock for the render.
std::expected<double, std::string> misura_quota_scura(const pdf::PdfDocument& documento,
                                                      std::uint32_t pagina,
                                                      const testo::DocumentRect& riquadro,
                                                      std::uint32_t dpi);

}  // namespace velocarta::verifica
