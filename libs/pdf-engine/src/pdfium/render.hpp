#pragma once
// Page rendering: one page of an open document as an RGB raster at a chosen resolution, as a
// viewer shows it: its rotation applied, its page box filling the image, a white background and
// the interactive form fields drawn on top.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "pdfium/document.hpp"
#include "pdfium/engine_error.hpp"
#include "pdfium/page.hpp"

namespace velocarta::pdf {

struct PageRaster {
    std::vector<std::uint8_t>
        pixels;  // RGB, rows top to bottom with no gap; 3 × width × height bytes
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Render flags: 0 draws the page alone; RENDER_ANNOTATIONS adds the annotations' appearances.
// Form fields are drawn either way when the document has a form.
inline constexpr std::uint32_t RENDER_PLAIN = 0;
inline constexpr std::uint32_t RENDER_ANNOTATIONS = 1;  // FPDF_ANNOT

// The resolutions the callers accept, both included.
inline constexpr std::uint32_t MIN_DPI = 72;
inline constexpr std::uint32_t MAX_DPI = 1200;

// A page larger than this many pixels is refused before anything is allocated: a hostile page
// box must not exhaust memory. A0 at 300 dpi is about 140 million pixels.
inline constexpr std::uint64_t MAX_RENDER_PIXELS = std::uint64_t{1} << 28;

// "risoluzione non valida: {dpi} dpi (ammesso 72-1200)".
std::string invalid_dpi_message(std::uint32_t dpi);

struct RasterSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const RasterSize&, const RasterSize&) = default;
};

// ceiling(dpi / 72 × side) of the displayed page, saturated to u32 (0 when not above 0 or NaN).
RasterSize raster_size(const PageGeometry& geometry, std::uint32_t dpi);

// Takes the global PDFium lock for the whole call; the caller must not hold it. Accepts any
// resolution: the callers choose and check theirs.
std::expected<PageRaster, PdfEngineError> render_pdf_page(const PdfDocument& document,
                                                          PageIndex index, std::uint32_t dpi,
                                                          std::uint32_t flags);

// render_pdf_page into `out` behind its first `offset` bytes, which are kept: `out` is resized
// once to offset + 3 × width × height and the pixels are written straight there, so a caller
// that sends the raster behind a header of its own needs no second buffer. Answers the raster's
// size; on a failure `out` is left as it was.
std::expected<RasterSize, PdfEngineError> render_pdf_page_into(const PdfDocument& document,
                                                               PageIndex index, std::uint32_t dpi,
                                                               std::uint32_t flags,
                                                               std::vector<std::uint8_t>& out,
                                                               std::size_t offset);

// True when the page carries annotations; without any, RENDER_ANNOTATIONS and RENDER_PLAIN draw
// the same pixels. Takes the global PDFium lock like render_pdf_page.
std::expected<bool, PdfEngineError> page_has_annotations(const PdfDocument& document,
                                                         PageIndex index);

}  // namespace velocarta::pdf
