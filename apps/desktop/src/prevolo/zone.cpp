#include "prevolo/zone.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "testo/ordine_totale.hpp"

namespace velocarta::prevolo {
namespace {

constexpr std::uint8_t ESCURSIONE_PIATTA = 8;  // largest spread of a channel on a flat area
constexpr std::uint64_t PIXEL_MINIMI = 4;
constexpr double LUMINANZA_SCURA = 128;
constexpr double MARGINE_UNIONE = 2;  // points added on every side before joining
constexpr double LARGHEZZA_MINIMA = 10;
constexpr double LARGHEZZA_SEMPRE = 40;
constexpr double ESCURSIONE_GRIGIA = 10;

// A pixel edge from a coordinate in pixels, clamped to [0, limite]; NaN gives 0.
std::uint32_t bordo(double pixel, std::uint32_t limite) {
    if (!(pixel > 0)) return 0;
    if (pixel >= static_cast<double>(limite)) return limite;
    return static_cast<std::uint32_t>(pixel);
}

testo::DocumentRect allargato(const testo::DocumentRect& r) {
    return {r.x0 - MARGINE_UNIONE, r.y0 - MARGINE_UNIONE, r.x1 + MARGINE_UNIONE,
            r.y1 + MARGINE_UNIONE};
}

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

std::optional<RiquadroMisurato> misura_riquadro(const pdf::PageRaster& raster,
                                                const testo::DocumentRect& riquadro, double scala) {
    const std::uint32_t colonna_da = bordo(std::floor(scala * riquadro.x0), raster.width);
    const std::uint32_t riga_da = bordo(std::floor(scala * riquadro.y0), raster.height);
    const std::uint32_t colonna_a = bordo(std::ceil(scala * riquadro.x1), raster.width);
    const std::uint32_t riga_a = bordo(std::ceil(scala * riquadro.y1), raster.height);
    if (colonna_a <= colonna_da || riga_a <= riga_da) return std::nullopt;
    const std::uint64_t pixel =
        std::uint64_t{colonna_a - colonna_da} * std::uint64_t{riga_a - riga_da};
    if (pixel < PIXEL_MINIMI) return std::nullopt;
    const std::size_t passo = std::size_t{raster.width} * 3;
    if (raster.pixels.size() < passo * raster.height) return std::nullopt;

    std::uint8_t minimo[3] = {255, 255, 255};
    std::uint8_t massimo[3] = {0, 0, 0};
    std::uint64_t somma[3] = {0, 0, 0};
    for (std::uint32_t y = riga_da; y < riga_a; ++y) {
        const std::uint8_t* p = raster.pixels.data() + y * passo + std::size_t{colonna_da} * 3;
        for (std::uint32_t x = colonna_da; x < colonna_a; ++x, p += 3) {
            for (int c = 0; c < 3; ++c) {
                minimo[c] = std::min(minimo[c], p[c]);
                massimo[c] = std::max(massimo[c], p[c]);
                somma[c] += p[c];
            }
        }
    }
    for (int c = 0; c < 3; ++c) {
        if (massimo[c] - minimo[c] > ESCURSIONE_PIATTA) return std::nullopt;
    }
    RiquadroMisurato misurato;
    misurato.rect = riquadro;
    misurato.rosso = static_cast<double>(somma[0]) / static_cast<double>(pixel);
    misurato.verde = static_cast<double>(somma[1]) / static_cast<double>(pixel);
    misurato.blu = static_cast<double>(somma[2]) / static_cast<double>(pixel);
    misurato.luminanza = 0.299 * misurato.rosso + 0.587 * misurato.verde + 0.114 * misurato.blu;
    misurato.scuro = misurato.luminanza < LUMINANZA_SCURA;
    return misurato;
}

std::vector<RiquadroMisurato> riquadri_piatti(std::span<const testo::ParolaPagina> parole,
                                              const pdf::PageRaster& raster, double scala) {
    std::vector<RiquadroMisurato> piatti;
    const auto misura = [&](const testo::DocumentRect& riquadro) {
        if (auto misurato = misura_riquadro(raster, riquadro, scala)) piatti.push_back(*misurato);
    };
    for (const auto& parola : parole) {
        // Hidden text and form-field values are not drawn as page text, so nothing covers them.
        if (!parola.visibile || parola.nome_campo) continue;
        if (parola.riquadri_pezzi.empty()) {
            misura(parola.riquadro);
        } else {
            for (const auto& pezzo : parola.riquadri_pezzi) misura(pezzo);
        }
    }
    return piatti;
}

void unisci_zone(std::vector<ZonaMisurata>& zone) {
    bool unite_ora = true;
    while (unite_ora) {
        unite_ora = false;
        for (std::size_t i = 0; i < zone.size() && !unite_ora; ++i) {
            for (std::size_t j = i + 1; j < zone.size(); ++j) {
                if (!si_sovrappongono(zone[i].wide, zone[j].wide)) continue;
                ZonaMisurata unita = unite(zone[i], zone[j]);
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
                                            const pdf::PageRaster& raster, double scala,
                                            std::uint32_t pagina) {
    std::vector<ZonaMisurata> zone;
    for (const auto& riquadro : riquadri_piatti(parole, raster, scala)) {
        zone.push_back(zona(riquadro, pagina));
    }
    unisci_zone(zone);
    return zone;
}

std::vector<std::reference_wrapper<const ZonaMisurata>> filtra_zone_prevolo(
    const std::vector<ZonaMisurata>& zone) {
    std::vector<std::reference_wrapper<const ZonaMisurata>> segnalate;
    for (const auto& z : zone) {
        // At least half of the boxes on a dark area.
        if (z.boxes > 2 * z.dark_boxes) continue;
        const double n = static_cast<double>(z.boxes);
        const double rosso = z.boxes == 0 ? 0 : z.red_sum / n;
        const double verde = z.boxes == 0 ? 0 : z.green_sum / n;
        const double blu = z.boxes == 0 ? 0 : z.blue_sum / n;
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
        return testo::chiave_totale(za.rect.y0) < testo::chiave_totale(zb.rect.y0);
    });
    return segnalate;
}

}  // namespace velocarta::prevolo
