/*
 * Turns the dark pixels outside the word boxes into rectangles. The boxes first become a mask with
 * one byte per pixel; mask and image give an ink count per cell; a dilated copy of the cells
 * bridges small gaps; a flood fill over that copy gathers each connected group. The dilated copy
 * decides only which cells belong together, while ink totals and edges come from the undilated
 * counts, so a rectangle does not grow with the dilation.
 */
#include "ocr/regioni_inchiostro.hpp"

#include <algorithm>
#include <cmath>

namespace velocarta::ocr {

namespace {

// Side of a cell in pixels. A cell holds at most 4 * 4 = 16 pixels, so its count fits in one byte;
// with a side of 16 a full cell would reach 256 and wrap to 0.
constexpr std::uint64_t lato_cella = 4;

// One flag per pixel: inside some word's box grown by 0.15 of its height on every side.
std::vector<std::uint8_t> maschera_coperta(const VistaGrigia& immagine,
                                           std::span<const Riquadro> parole) {
    const std::uint64_t W = immagine.larghezza;
    const std::uint64_t H = immagine.altezza;
    std::vector<std::uint8_t> coperta(W * H, 0);
    for (const auto& r : parole) {
        // The margin depends on the height alone, also to the left and right: a word 40 pixels
        // high gets 6 pixels on each side.
        const double d = 0.15 * r.altezza;
        // Clamped to 0 before the conversion, because a box near the edge can start at a negative
        // coordinate and the pixel index is unsigned.
        const std::uint64_t x0 = indice_pixel(std::max(0.0, r.sinistra - d));
        const std::uint64_t x1 =
            std::min(W, indice_pixel(std::max(0.0, r.sinistra + r.larghezza + d)));
        const std::uint64_t y0 = indice_pixel(std::max(0.0, r.alto - d));
        const std::uint64_t y1 = std::min(H, indice_pixel(std::max(0.0, r.alto + r.altezza + d)));
        // Skips boxes that lie outside the image or have no extent; with x0 past x1 the unsigned
        // x1 - x0 would wrap to a huge count.
        if (x0 >= x1 || y0 >= y1) continue;
        for (std::uint64_t y = y0; y < y1; ++y)
            std::fill_n(coperta.begin() + static_cast<std::ptrdiff_t>(y * W + x0), x1 - x0, 1);
    }
    return coperta;
}

struct Griglia {
    std::uint64_t colonne = 0;
    std::uint64_t righe = 0;
    std::vector<std::uint8_t> conta;  // dark uncovered pixels per cell, at most 16
};

Griglia conta_celle(const VistaGrigia& immagine, const std::vector<std::uint8_t>& coperta) {
    Griglia griglia;
    // Rounded up so that the last pixels have a cell too: 10 pixels give 3 columns, the last one
    // covering only 2 pixels.
    griglia.colonne = (immagine.larghezza + lato_cella - 1) / lato_cella;
    griglia.righe = (immagine.altezza + lato_cella - 1) / lato_cella;
    griglia.conta.assign(griglia.colonne * griglia.righe, 0);
    for (std::uint64_t y = 0; y < immagine.altezza; ++y) {
        const auto byte = riga_immagine(immagine, y);
        const std::uint8_t* maschera = coperta.data() + y * immagine.larghezza;
        std::uint8_t* celle = griglia.conta.data() + (y / lato_cella) * griglia.colonne;
        // A short buffer reads as white, so its missing pixels hold no ink.
        for (std::uint64_t x = 0; x < byte.size(); ++x) {
            celle[x / lato_cella] +=
                static_cast<std::uint8_t>(byte[x] <= livello_scuro && maschera[x] == 0);
        }
    }
    return griglia;
}

// Marks each cell within attraverso columns and giu rows of an inked one. The first pass spreads
// along the rows, the second spreads that result along the columns, which equals a rectangle
// around each inked cell. Each pass writes to a buffer of its own; spreading in place would spread
// fresh marks again.
std::vector<std::uint8_t> dilata(const Griglia& griglia, std::uint64_t attraverso,
                                 std::uint64_t giu) {
    const std::uint64_t C = griglia.colonne;
    const std::uint64_t R = griglia.righe;
    std::vector<std::uint8_t> orizzontale(C * R, 0);
    for (std::uint64_t r = 0; r < R; ++r) {
        for (std::uint64_t c = 0; c < C; ++c) {
            if (griglia.conta[r * C + c] == 0) continue;
            const std::uint64_t da = c > attraverso ? c - attraverso : 0;
            const std::uint64_t a = std::min(C - 1, c + attraverso);
            std::fill(orizzontale.begin() + static_cast<std::ptrdiff_t>(r * C + da),
                      orizzontale.begin() + static_cast<std::ptrdiff_t>(r * C + a + 1), 1);
        }
    }
    std::vector<std::uint8_t> marcate(C * R, 0);
    for (std::uint64_t r = 0; r < R; ++r) {
        for (std::uint64_t c = 0; c < C; ++c) {
            if (orizzontale[r * C + c] == 0) continue;
            const std::uint64_t da = r > giu ? r - giu : 0;
            const std::uint64_t a = std::min(R - 1, r + giu);
            for (std::uint64_t k = da; k <= a; ++k) marcate[k * C + c] = 1;
        }
    }
    return marcate;
}

}  // namespace

std::vector<RegioneInchiostro> regioni_scoperte(const VistaGrigia& immagine,
                                                std::span<const Riquadro> parole,
                                                std::uint32_t dpi) {
    std::vector<RegioneInchiostro> regioni;
    if (immagine.larghezza == 0 || immagine.altezza == 0) return regioni;
    // The factor is 1 at 300 dpi: reach 5 cells across and 1 down, at least 40 dark pixels. At 600
    // dpi these become 10, 2 and 160, the last growing with the square because it measures an
    // area.
    const double scala = std::max(1.0, static_cast<double>(dpi)) / 300.0;
    const std::uint64_t attraverso =
        std::max<std::uint64_t>(1, indice_pixel(std::round(5 * scala)));
    const std::uint64_t giu = std::max<std::uint64_t>(1, indice_pixel(std::round(scala)));
    const std::uint64_t inchiostro_minimo =
        std::max<std::uint64_t>(1, indice_pixel(40 * scala * scala));
    const double area_pagina =
        static_cast<double>(immagine.larghezza) * static_cast<double>(immagine.altezza);

    const auto griglia = conta_celle(immagine, maschera_coperta(immagine, parole));
    auto marcate = dilata(griglia, attraverso, giu);
    const std::uint64_t C = griglia.colonne;
    const std::uint64_t R = griglia.righe;

    std::vector<std::uint64_t> pila;
    // Cell values in marcate: 0 unmarked, 1 marked and waiting, 2 visited.
    for (std::uint64_t inizio = 0; inizio < C * R; ++inizio) {
        if (marcate[inizio] != 1) continue;
        marcate[inizio] = 2;  // visited
        pila.assign(1, inizio);
        std::uint64_t inchiostro = 0;
        std::uint64_t cmin = UINT64_MAX, rmin = UINT64_MAX, cmax = 0, rmax = 0;
        while (!pila.empty()) {
            const std::uint64_t cella = pila.back();
            pila.pop_back();
            const std::uint64_t r = cella / C;
            const std::uint64_t c = cella % C;
            // Cells marked only by the dilation carry the connection but add neither ink nor
            // extent.
            if (const auto conta = griglia.conta[cella]; conta != 0) {
                inchiostro += conta;
                cmin = std::min(cmin, c);
                cmax = std::max(cmax, c);
                rmin = std::min(rmin, r);
                rmax = std::max(rmax, r);
            }
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dc = -1; dc <= 1; ++dc) {
                    // The border test has to come before the index is computed, or a neighbour
                    // would land in another row or outside the grid.
                    if ((dr < 0 && r == 0) || (dr > 0 && r + 1 == R) || (dc < 0 && c == 0) ||
                        (dc > 0 && c + 1 == C)) {
                        continue;
                    }
                    // A step of -1 becomes the largest unsigned value, and the wrapping addition
                    // brings the index back to one less.
                    const std::uint64_t vicina = (r + static_cast<std::uint64_t>(dr)) * C + c +
                                                 static_cast<std::uint64_t>(dc);
                    if (marcate[vicina] == 1) {
                        // Marked when pushed, not when popped, so no cell enters the stack twice.
                        marcate[vicina] = 2;
                        pila.push_back(vicina);
                    }
                }
            }
        }
        if (inchiostro == 0) continue;
        const std::uint64_t x = lato_cella * cmin;
        const std::uint64_t y = lato_cella * rmin;
        // Exclusive edge, cut to the image because the last cell may overhang: with a width of 10
        // and cmax 2, 12 becomes 10.
        const std::uint64_t destra = std::min(immagine.larghezza, lato_cella * cmax + lato_cella);
        const std::uint64_t basso = std::min(immagine.altezza, lato_cella * rmax + lato_cella);
        const double area = static_cast<double>(destra - x) * static_cast<double>(basso - y);
        if (inchiostro < inchiostro_minimo) continue;
        if (static_cast<double>(inchiostro) > 0.8 * area)
            continue;                            // a solid block: a photo or a black bar
        if (area > 0.1 * area_pagina) continue;  // a page-sized area
        regioni.push_back({x, y, destra - x, basso - y, inchiostro});
    }
    return regioni;
}

}  // namespace velocarta::ocr
