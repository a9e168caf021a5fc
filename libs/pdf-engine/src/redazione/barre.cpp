/*
 * Turns rectangles in page points into half-open pixel boxes, adjusts their heights against the
 * rendered page and writes them as zero bytes. barre_assestate converts and settles the upright
 * bars first, then does the same for the turned ones with the axes exchanged; dipingi_barre is a
 * separate last step. Settling must come before painting, because a cut is judged by the dark
 * pixels still in the raster. The vector of boxes is the shared state: settling refers to bars by
 * index and changes them in place.
 */
#include "redazione/barre.hpp"

#include <algorithm>
#include <cmath>
#include <deque>

namespace velocarta::redazione {

namespace {

// A NaN value comes out as minimo_v, since both comparisons with it are false.
double limita(double valore, double minimo_v, double massimo_v) {
    return std::max(minimo_v, std::min(valore, massimo_v));
}

constexpr double limite_u32 = 4294967295.0;

// A pixel coordinate: not above 0 is 0, from 2^32 - 1 up is the raster's size, else capped by it.
std::uint64_t a_pixel(double valore, std::uint32_t dimensione) {
    if (!(valore > 0)) return 0;
    // Tested before the cast, because converting a double beyond the integer's range is undefined
    // behaviour.
    if (valore >= limite_u32) return dimensione;
    return std::min(static_cast<std::uint64_t>(valore), static_cast<std::uint64_t>(dimensione));
}

// Like a_pixel but without the raster's size as a cap; the caller clamps the result to the box's
// own rows.
std::uint64_t a_nucleo(double valore) {
    if (!(valore > 0)) return 0;
    if (valore >= limite_u32) return 4294967295ULL;
    return static_cast<std::uint64_t>(valore);
}

bool colonne_toccano(const PixelBox& a, const PixelBox& b) {
    // Ranges that only share an edge count as touching: 0..10 and 10..20 give 10 <= 10, while
    // 0..10 and 11..20 do not.
    return std::max(a.x0, b.x0) <= std::min(a.x1, b.x1);
}

std::uint64_t sovrapposizione_nuclei(const PixelBox& a, const PixelBox& b) {
    const auto inizio = std::max(a.core_y0, b.core_y0);
    const auto fine = std::min(a.core_y1, b.core_y1);
    // The comparison comes first because the unsigned difference would wrap for cores that do not
    // meet.
    return fine > inizio ? fine - inizio : 0;
}

bool stessa_riga_di_testo(const PixelBox& a, const PixelBox& b) {
    // The overlap must reach half the taller core: 10..20 and 14..26 share 6 rows of 12, so 2 * 6
    // >= 12 holds. The floor of 1 keeps two empty cores from counting as one row.
    const std::uint64_t piu_alto =
        std::max({std::uint64_t{1}, a.core_y1 - a.core_y0, b.core_y1 - b.core_y0});
    return 2 * sovrapposizione_nuclei(a, b) >= piu_alto;
}

// The row group of a box: reachable through boxes of exactly the same y0/y1 with touching columns.
std::vector<std::size_t> gruppo_di_riga(const std::vector<PixelBox>& barre, std::size_t partenza) {
    std::vector<bool> visto(barre.size(), false);
    std::vector<std::size_t> gruppo;
    std::deque<std::size_t> coda{partenza};
    visto[partenza] = true;
    while (!coda.empty()) {
        const auto i = coda.front();
        coda.pop_front();
        gruppo.push_back(i);
        for (std::size_t k = 0; k < barre.size(); ++k) {
            if (visto[k] || barre[k].y0 != barre[i].y0 || barre[k].y1 != barre[i].y1 ||
                !colonne_toccano(barre[k], barre[i])) {
                continue;
            }
            // Marked when queued, not when taken out, so no index enters the group twice.
            visto[k] = true;
            coda.push_back(k);
        }
    }
    return gruppo;
}

bool coperto(const std::vector<PixelBox>& barre, std::uint64_t x, std::uint64_t y) {
    return std::ranges::any_of(
        barre, [&](const PixelBox& b) { return x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1; });
}

// A cut is refused when a pixel that loses its bar is dark and no bar of the new layout covers it.
bool taglio_scopre_inchiostro(const std::vector<PixelBox>& vecchie,
                              const std::vector<PixelBox>& nuove,
                              const std::vector<std::size_t>& gi,
                              const std::vector<std::size_t>& gj, const VistaRaster& raster) {
    // Checks only the rows a bar gives up: its old bottom rows in the upper group, its old top
    // rows in the lower one. The darkness test runs first, so the scan over all bars is made for
    // dark pixels only.
    auto controlla = [&](const PixelBox& box, std::uint64_t riga0, std::uint64_t riga1) {
        for (auto y = riga0; y < riga1; ++y) {
            for (auto x = box.x0; x < box.x1; ++x) {
                if (pixel_scuro(raster, x, y) && !coperto(nuove, x, y)) return true;
            }
        }
        return false;
    };
    for (const auto k : gi) {
        if (controlla(vecchie[k], nuove[k].y1, vecchie[k].y1)) return true;
    }
    for (const auto k : gj) {
        if (controlla(vecchie[k], vecchie[k].y0, nuove[k].y0)) return true;
    }
    return false;
}

// Each joined pair takes the union of both ranges at once, so later pairs see the grown heights. A
// pair already passed may need another round, which settle_bar_rows gives. Cores stay untouched,
// so growing a bar never changes which bars count as one row.
bool altezza_comune(std::vector<PixelBox>& barre) {
    bool cambiato = false;
    for (std::size_t i = 0; i < barre.size(); ++i) {
        for (std::size_t j = i + 1; j < barre.size(); ++j) {
            auto& a = barre[i];
            auto& b = barre[j];
            if (!colonne_toccano(a, b) || !stessa_riga_di_testo(a, b)) continue;
            if (a.y0 == b.y0 && a.y1 == b.y1) continue;
            const auto y0 = std::min(a.y0, b.y0);
            const auto y1 = std::max(a.y1, b.y1);
            a.y0 = b.y0 = y0;
            a.y1 = b.y1 = y1;
            cambiato = true;
        }
    }
    return cambiato;
}

bool separa_righe(std::vector<PixelBox>& barre, const VistaRaster& raster, std::uint64_t grow) {
    bool cambiato = false;
    for (std::size_t i = 0; i < barre.size(); ++i) {
        for (std::size_t j = 0; j < barre.size(); ++j) {
            if (i == j) continue;
            const auto& a = barre[i];
            const auto& b = barre[j];
            if (!colonne_toccano(a, b) || stessa_riga_di_testo(a, b)) continue;
            // Goes on only when a starts and ends above b and fewer than grow rows lie between
            // them.
            if (!(a.y0 < b.y0 && a.y1 < b.y1 && a.y1 + grow > b.y0)) continue;
            // The cut is applied to whole groups, so bars of one row keep their common height.
            const auto gi = gruppo_di_riga(barre, i);
            const auto gj = gruppo_di_riga(barre, j);
            if (std::ranges::any_of(
                    gi, [&](std::size_t k) { return std::ranges::find(gj, k) != gj.end(); }))
                continue;
            std::uint64_t fine_nuclei_i = 0;
            for (const auto k : gi) fine_nuclei_i = std::max(fine_nuclei_i, barre[k].core_y1);
            std::uint64_t inizio_nuclei_j = UINT64_MAX;
            for (const auto k : gj) inizio_nuclei_j = std::min(inizio_nuclei_j, barre[k].core_y0);
            // Signed arithmetic: the bounds may fall below zero, which leaves the pair alone.
            const auto y1_j = static_cast<std::int64_t>(b.y1);
            const auto g = static_cast<std::int64_t>(grow);
            // The cut y ends the upper bars and y + g starts the lower ones, so this bound leaves
            // the lower bar at least one row.
            const std::int64_t limite_j = y1_j - g - 1;
            const std::int64_t limite_nuclei = static_cast<std::int64_t>(inizio_nuclei_j) - g;
            if (limite_j < 0 || limite_nuclei < 0) continue;
            // The cut may enter neither group's cores nor lengthen a bar. With a at 0..30, core
            // 5..24, b at 26..56, core 31..50, and grow 4, basso is max(24, 1, 22) = 24 and alto
            // is min(51, 30, 27) = 27.
            const std::int64_t basso = std::max(
                {static_cast<std::int64_t>(fine_nuclei_i), static_cast<std::int64_t>(a.y0) + 1,
                 std::max<std::int64_t>(static_cast<std::int64_t>(b.y0) - g, 0)});
            const std::int64_t alto =
                std::min({limite_j, static_cast<std::int64_t>(a.y1), limite_nuclei});
            // No room for a full gap between the cores: the pair stays as it is.
            if (alto < basso) continue;
            const std::int64_t mezzo = basso + (alto - basso) / 2;
            // Tries the middle first, then outwards, lower on the page before higher: for 24..27
            // the order is 25, 26, 24, 27. The first cut that uncovers no ink wins; if none does,
            // the bars stay unchanged.
            for (std::int64_t passo = 0; passo <= alto - basso; ++passo) {
                bool fatto = false;
                for (const int segno : {1, -1}) {
                    if (passo == 0 && segno == -1) continue;
                    const std::int64_t y = mezzo + segno * passo;
                    if (y < basso || y > alto) continue;
                    // Works on a copy, since the ink check compares both layouts and a refused cut
                    // must leave barre intact.
                    auto candidata = barre;
                    for (const auto k : gi) candidata[k].y1 = static_cast<std::uint64_t>(y);
                    for (const auto k : gj) candidata[k].y0 = static_cast<std::uint64_t>(y + g);
                    if (taglio_scopre_inchiostro(barre, candidata, gi, gj, raster)) continue;
                    if (candidata != barre) cambiato = true;
                    // This replaces the storage a and b refer to, so neither may be read from here
                    // until the next j binds them again.
                    barre = std::move(candidata);
                    fatto = true;
                    break;
                }
                if (fatto) break;
            }
        }
    }
    return cambiato;
}

}  // namespace

std::uint64_t grow_per_dpi(std::uint32_t dpi) {
    const double valore = std::round(1.5 * static_cast<double>(dpi) / 72.0);
    // At 20 dpi the value rounds from 0.42 to 0; without the minimum there would be no light row
    // between bars.
    return valore < 1 ? 1 : static_cast<std::uint64_t>(valore);
}

std::vector<PixelBox> pixel_box_da_rettangoli(std::span<const testo::DocumentRect> rettangoli,
                                              double s, double larghezza_pt, double altezza_pt,
                                              std::uint32_t larghezza_px,
                                              std::uint32_t altezza_px) {
    std::vector<PixelBox> barre;
    for (const auto& r : rettangoli) {
        PixelBox b;
        // Starts round down and ends round up, so partly touched pixels are included. At 200 dpi
        // (s = 2.778), x from 10 to 50 becomes 8 to 52 with the margin, then pixels 22 to 145.
        b.x0 = a_pixel(std::floor(s * limita(r.x0 - 2, 0, larghezza_pt)), larghezza_px);
        b.y0 = a_pixel(std::floor(s * limita(r.y0 - 2, 0, altezza_pt)), altezza_px);
        b.x1 = a_pixel(std::ceil(s * limita(r.x1 + 2, 0, larghezza_pt)), larghezza_px);
        b.y1 = a_pixel(std::ceil(s * limita(r.y1 + 2, 0, altezza_pt)), altezza_px);
        // Dropping a box makes the result shorter than the input, so indices do not match the
        // rectangles. It also ensures the ordered bounds std::clamp needs below.
        if (b.x0 >= b.x1 || b.y0 >= b.y1) continue;
        b.core_y0 = std::clamp(a_nucleo(std::floor(s * limita(r.y0, 0, altezza_pt))), b.y0, b.y1);
        b.core_y1 = std::clamp(a_nucleo(std::ceil(s * limita(r.y1, 0, altezza_pt))), b.y0, b.y1);
        barre.push_back(b);
    }
    return barre;
}

void settle_bar_rows(std::vector<PixelBox>& barre, const VistaRaster& raster, std::uint64_t grow) {
    // Heights come first, because separa_righe finds its groups by exactly equal y0 and y1. The
    // loop ends once neither step changes anything; the limit of 8 ends it even if they keep
    // changing each other's result.
    for (int giro = 0; giro < 8; ++giro) {
        const bool altezze = altezza_comune(barre);
        const bool tagli = separa_righe(barre, raster, grow);
        if (!altezze && !tagli) break;
    }
}

std::vector<PixelBox> barre_assestate(std::span<const testo::DocumentRect> rettangoli,
                                      const std::vector<bool>& di_traverso, double s,
                                      double larghezza_pt, double altezza_pt,
                                      const VistaRaster& raster, std::uint64_t grow) {
    std::vector<testo::DocumentRect> dritti;
    std::vector<testo::DocumentRect> scambiati;
    for (std::size_t i = 0; i < rettangoli.size(); ++i) {
        const auto& r = rettangoli[i];
        // A rectangle without a flag counts as upright.
        if (i < di_traverso.size() && di_traverso[i]) {
            scambiati.push_back({r.y0, r.x0, r.y1, r.x1});
        } else {
            dritti.push_back(r);
        }
    }
    auto barre = pixel_box_da_rettangoli(dritti, s, larghezza_pt, altezza_pt, raster.larghezza,
                                         raster.altezza);
    // The two sets never see each other: ink covered only by a turned bar still blocks a cut here.
    settle_bar_rows(barre, raster, grow);
    if (scambiati.empty()) return barre;

    // Page and raster sizes are exchanged along with the coordinates, so clamping uses the right
    // edge.
    auto girate = pixel_box_da_rettangoli(scambiati, s, altezza_pt, larghezza_pt, raster.altezza,
                                          raster.larghezza);
    VistaRaster trasposta = raster;
    // The boxes now hold exchanged coordinates, so the ink check must read the raster with
    // exchanged axes too.
    trasposta.assi = Assi::scambiati;
    settle_bar_rows(girate, trasposta, grow);
    // Turned back; their core rows are the bar's rows, settled already.
    for (const auto& b : girate) barre.push_back({b.y0, b.x0, b.y1, b.x1, b.x0, b.x1});
    return barre;
}

EsitoPittura dipingi_barre(std::span<const PixelBox> barre, std::span<std::uint8_t> pixel,
                           std::uint32_t larghezza, std::uint32_t altezza) {
    // All boxes are checked before the first write, so a refusal leaves every pixel unchanged. A
    // bar needs 3 bytes per pixel down to its last row: width 100 and y1 50 need 15000 bytes.
    for (const auto& b : barre) {
        if (b.x1 > larghezza || b.y1 > altezza || 3ULL * b.y1 * larghezza > pixel.size()) {
            return EsitoPittura::fuori_dal_raster;
        }
    }
    for (const auto& b : barre) {
        for (auto y = b.y0; y < b.y1; ++y) {
            auto* riga = pixel.data() + 3 * (y * larghezza);
            std::fill(riga + 3 * b.x0, riga + 3 * b.x1, std::uint8_t{0});
        }
    }
    return EsitoPittura::dipinto;
}

}  // namespace velocarta::redazione
