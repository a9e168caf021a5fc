#pragma once
// Redaction rectangles become black bars of raster pixels with a 2-point margin. Bars of one text
// row get a common height; bars of consecutive rows are parted by a light gap of `grow` rows
// wherever that gap uncovers no ink.
#include <cstdint>
#include <span>
#include <vector>

#include "redazione/vista_raster.hpp"
#include "testo/rettangolo.hpp"

namespace velocarta::redazione {

// Half-open pixel ranges; core_y0..core_y1 are the redaction's own rows before the margin.
struct PixelBox {
    std::uint64_t x0 = 0;
    std::uint64_t y0 = 0;
    std::uint64_t x1 = 0;
    std::uint64_t y1 = 0;
    std::uint64_t core_y0 = 0;
    std::uint64_t core_y1 = 0;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// 1.5 x dpi / 72 rounded half away from zero, at least 1 (72 dpi: 2, 200: 4, 300: 6).
std::uint64_t grow_per_dpi(std::uint32_t dpi);

// s: pixels per point; larghezza_pt, altezza_pt: the displayed page size. Empty boxes are dropped.
std::vector<PixelBox> pixel_box_da_rettangoli(std::span<const testo::DocumentRect> rettangoli,
                                              double s, double larghezza_pt, double altezza_pt,
                                              std::uint32_t larghezza_px, std::uint32_t altezza_px);

// Changes y0 and y1 only; reads the raster as rendered.
void settle_bar_rows(std::vector<PixelBox>& barre, const VistaRaster& raster, std::uint64_t grow);

// The bars of a page's rectangles, settled: those of lines that run across the displayed page
// (`di_traverso`, one flag per rectangle) along x, with the rows' rules applied to their
// columns, apart from the others, which are settled as rows. `raster` is the page as rendered,
// read as stored.
std::vector<PixelBox> barre_assestate(std::span<const testo::DocumentRect> rettangoli,
                                      const std::vector<bool>& di_traverso, double s,
                                      double larghezza_pt, double altezza_pt,
                                      const VistaRaster& raster, std::uint64_t grow);

enum class EsitoPittura { dipinto, fuori_dal_raster };
// Paints every bar black. A row range beyond the pixel data paints nothing and is reported.
EsitoPittura dipingi_barre(std::span<const PixelBox> barre, std::span<std::uint8_t> pixel,
                           std::uint32_t larghezza, std::uint32_t altezza);

}  // namespace velocarta::redazione
