/*
 * Builds zones out of flat boxes, joins the close ones and picks those to report.
 * zone_della_pagina makes one zone for each box that riquadri_piatti returns and passes them to
 * unisci_zone, all with the same page number. Zones carry counts and colour sums instead of
 * averages, so joining is plain addition; filtra_zone_prevolo divides by the number of boxes at
 * the end. The filter accepts zones of several pages together, but joining does not look at the
 * page and needs zones of a single one.
 */
#include "prevolo/zone.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "prevolo/lettere.hpp"
#include "testo/ordine_totale.hpp"

namespace velocarta::prevolo {
namespace {

constexpr double LUMINANZA_SCURA = 128;
constexpr double MARGINE_UNIONE = 2;  // points added on every side before joining
constexpr double LARGHEZZA_MINIMA = 10;
constexpr double LARGHEZZA_SEMPRE = 40;
constexpr double ESCURSIONE_GRIGIA = 10;

testo::DocumentRect allargato(const testo::DocumentRect& r) {
    return {r.x0 - MARGINE_UNIONE, r.y0 - MARGINE_UNIONE, r.x1 + MARGINE_UNIONE,
            r.y1 + MARGINE_UNIONE};
}

// Strict comparisons, so rectangles that only share an edge do not overlap. With both sides
// widened by 2 points, boxes join when the gap is under 4: an edge at 100 and one at 103.9 become
// 102 and 101.9 and overlap, while 100 and 104 both become 102 and do not.
bool si_sovrappongono(const testo::DocumentRect& a, const testo::DocumentRect& b) {
    return a.x1 > b.x0 && b.x1 > a.x0 && a.y1 > b.y0 && b.y1 > a.y0;
}

ZonaMisurata zona(const RiquadroMisurato& riquadro, std::uint32_t pagina) {
    return {riquadro.rect,
            allargato(riquadro.rect),
            1,
            riquadro.scuro ? 1U : 0U,
            riquadro.rosso,
            riquadro.verde,
            riquadro.blu,
            pagina};
}

// The wide rectangle is computed afresh from the union; uniting the two wide ones would give the
// same area only while both carry the same margin. The page is taken from `a`, so both zones must
// belong to it.
ZonaMisurata unite(const ZonaMisurata& a, const ZonaMisurata& b) {
    const testo::DocumentRect rect = testo::unione(a.rect, b.rect);
    return {rect,
            allargato(rect),
            a.boxes + b.boxes,
            a.dark_boxes + b.dark_boxes,
            a.red_sum + b.red_sum,
            a.green_sum + b.green_sum,
            a.blue_sum + b.blue_sum,
            a.page};
}

}  // namespace

RiquadroMisurato riquadro_misurato(const testo::DocumentRect& riquadro, const ColoreMedio& colore) {
    RiquadroMisurato misurato;
    misurato.rect = riquadro;
    misurato.rosso = colore.rosso;
    misurato.verde = colore.verde;
    misurato.blu = colore.blu;
    // The weights add up to 1, which keeps the luminance on the 0 to 255 scale of the channels.
    // Pure red gives 76.2 and is dark, pure green gives 149.7 and is not.
    misurato.luminanza = 0.299 * colore.rosso + 0.587 * colore.verde + 0.114 * colore.blu;
    misurato.scuro = misurato.luminanza < LUMINANZA_SCURA;
    return misurato;
}

std::optional<RiquadroMisurato> misura_riquadro(const pdf::PageRaster& raster,
                                                const testo::DocumentRect& riquadro, double scala) {
    // Uses the touched pixels, not just the inner ones, so a contrasting edge that crosses a
    // border pixel is enough to make the box not flat.
    const auto colore = colore_piatto(raster, pixel_toccati(raster, riquadro, scala));
    if (!colore) return std::nullopt;
    return riquadro_misurato(riquadro, *colore);
}

void unisci_zone(std::vector<ZonaMisurata>& zone) {
    bool unite_ora = true;
    while (unite_ora) {
        unite_ora = false;
        // The scan restarts after a join because the new bounding rectangle may reach zones that
        // neither part overlapped. Each join leaves one zone fewer, so the loop ends.
        for (std::size_t i = 0; i < zone.size() && !unite_ora; ++i) {
            for (std::size_t j = i + 1; j < zone.size(); ++j) {
                if (!si_sovrappongono(zone[i].wide, zone[j].wide)) continue;
                ZonaMisurata unita = unite(zone[i], zone[j]);
                // The later index goes first: erasing `i` beforehand would shift the element at
                // `j`. The joined zone was computed above, while both parts were still in place.
                zone.erase(zone.begin() + static_cast<std::ptrdiff_t>(j));
                zone.erase(zone.begin() + static_cast<std::ptrdiff_t>(i));
                zone.push_back(unita);
                unite_ora = true;
                break;
            }
        }
    }
}

std::vector<ZonaMisurata> zone_della_pagina(std::span<const testo::ParolaPagina> parole,
                                            std::span<const estrazione_parole::PageGlyph> glifi,
                                            const pdf::PageRaster& raster, double scala,
                                            std::uint32_t pagina) {
    std::vector<ZonaMisurata> zone;
    for (const auto& riquadro : riquadri_piatti(parole, glifi, raster, scala)) {
        zone.push_back(zona(riquadro, pagina));
    }
    unisci_zone(zone);
    return zone;
}

// The result refers to elements of `zone` and copies none, so the caller must keep that vector
// alive and unmodified while using it.
std::vector<std::reference_wrapper<const ZonaMisurata>> filtra_zone_prevolo(
    const std::vector<ZonaMisurata>& zone) {
    std::vector<std::reference_wrapper<const ZonaMisurata>> segnalate;
    for (const auto& z : zone) {
        // At least half of the boxes on a dark area.
        if (z.boxes > 2 * z.dark_boxes) continue;
        const double n = static_cast<double>(z.boxes);
        // A zone without boxes passes the test above (0 is not greater than 0), and dividing by
        // its count would give NaN.
        const double rosso = z.boxes == 0 ? 0 : z.red_sum / n;
        const double verde = z.boxes == 0 ? 0 : z.green_sum / n;
        const double blu = z.boxes == 0 ? 0 : z.blue_sum / n;
        // A mean of (60, 55, 52) has a spread of 8 and counts as grey, so a width of 10 points is
        // enough; (120, 40, 40) has a spread of 80 and needs 40 points.
        const double escursione = std::max({rosso, verde, blu}) - std::min({rosso, verde, blu});
        const double larghezza = testo::larghezza(z.rect);
        // A coloured zone is flagged only when wide; a grey one from 10 points on.
        if (larghezza >= LARGHEZZA_MINIMA &&
            (escursione <= ESCURSIONE_GRIGIA || larghezza >= LARGHEZZA_SEMPRE)) {
            segnalate.emplace_back(z);
        }
    }
    std::stable_sort(segnalate.begin(), segnalate.end(), [](const auto& a, const auto& b) {
        const ZonaMisurata& za = a;
        const ZonaMisurata& zb = b;
        if (za.page != zb.page) return za.page < zb.page;
        // Compares keys and not the doubles themselves, whose `<` is no valid sort order once a
        // NaN is among them.
        return testo::chiave_totale(za.rect.y0) < testo::chiave_totale(zb.rect.y0);
    });
    return segnalate;
}

}  // namespace velocarta::prevolo
