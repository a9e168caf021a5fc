#include "redazione/estensione.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace velocarta::redazione {

using testo::altezza;
using testo::centro_y;
using testo::DocumentRect;
using testo::larghezza;
using testo::massimo;
using testo::minimo;

namespace {

// The total order of doubles (NaN sorted after +inf), so sorting never meets an unordered pair.
std::int64_t chiave_totale(double valore) {
    auto bit = std::bit_cast<std::int64_t>(valore);
    bit ^= static_cast<std::int64_t>(static_cast<std::uint64_t>(bit >> 63) >> 1);
    return bit;
}

bool misurabile(const DocumentRect& r) {
    return larghezza(r) > 0 && larghezza(r) * altezza(r) > 0;
}

// On the line of the band top..bottom: the vertical overlap is at least half the smaller height.
bool sulla_riga(const DocumentRect& b, double top, double bottom) {
    const double sovrapposizione = minimo(b.y1, bottom) - massimo(b.y0, top);
    return sovrapposizione >= 0.5 * minimo(altezza(b), bottom - top);
}

bool sovrapposti_con_area(const DocumentRect& a, const DocumentRect& b) {
    return minimo(a.x1, b.x1) - massimo(a.x0, b.x0) > 0 &&
           minimo(a.y1, b.y1) - massimo(a.y0, b.y0) > 0;
}

DocumentRect cresciuto(const DocumentRect& r, double margine) {
    return {r.x0 - margine, r.y0 - margine, r.x1 + margine, r.y1 + margine};
}

struct Contesto {
    const DocumentRect& r;
    const std::vector<DocumentRect>& riquadri;
    const std::vector<bool>& coperti;
    double top;  // band of the redaction's text line
    double bottom;
    bool sulla_banda(std::size_t i) const { return sulla_riga(riquadri[i], top, bottom); }
};

// The band of the line, widened by the covered words on the redaction's own line.
void banda_della_riga(const DocumentRect& r, const std::vector<DocumentRect>& riquadri, double& top,
                      double& bottom) {
    top = r.y0;
    bottom = r.y1;
    for (const auto& b : riquadri) {
        if (!sulla_riga(b, r.y0, r.y1) || !misurabile(b) || !coperto_da(b, r)) continue;
        top = minimo(top, b.y0);
        bottom = massimo(bottom, b.y1);
    }
    top = massimo(top, r.y0 - 3);
    bottom = minimo(bottom, r.y1 + 3);
}

// The line end read from up to three lines above and three below.
std::optional<double> fine_da_righe_vicine(const Contesto& c, double cur) {
    const double centro_banda = (c.top + c.bottom) / 2.0;
    double maxh = c.bottom - c.top;
    for (std::size_t i = 0; i < c.riquadri.size(); ++i) {
        const auto& b = c.riquadri[i];
        if (c.sulla_banda(i) && b.x1 > c.r.x0 && b.x0 < c.r.x1) maxh = massimo(maxh, altezza(b));
    }
    std::vector<std::size_t> vicini;
    for (std::size_t i = 0; i < c.riquadri.size(); ++i) {
        if (!c.sulla_banda(i) && std::abs(centro_y(c.riquadri[i]) - centro_banda) <= 4.5 * maxh)
            vicini.push_back(i);
    }
    std::stable_sort(vicini.begin(), vicini.end(), [&](std::size_t a, std::size_t b) {
        return chiave_totale(centro_y(c.riquadri[a])) < chiave_totale(centro_y(c.riquadri[b]));
    });
    std::vector<std::vector<std::size_t>> righe;
    for (const auto i : vicini) {
        if (!righe.empty() && std::abs(centro_y(c.riquadri[i]) -
                                       centro_y(c.riquadri[righe.back().front()])) <= 0.5 * maxh) {
            righe.back().push_back(i);
        } else {
            righe.push_back({i});
        }
    }
    std::vector<const std::vector<std::size_t>*> sopra;
    std::vector<const std::vector<std::size_t>*> sotto;
    for (auto it = righe.rbegin(); it != righe.rend(); ++it) {
        if (centro_y(c.riquadri[it->front()]) < centro_banda) sopra.push_back(&*it);
    }
    for (const auto& riga : righe) {
        if (centro_y(c.riquadri[riga.front()]) > centro_banda) sotto.push_back(&riga);
    }
    if (sopra.size() > 3) sopra.resize(3);
    if (sotto.size() > 3) sotto.resize(3);
    sopra.insert(sopra.end(), sotto.begin(), sotto.end());
    for (const auto* riga : sopra) {
        std::vector<std::size_t> ordinata = *riga;
        std::stable_sort(ordinata.begin(), ordinata.end(), [&](std::size_t a, std::size_t b) {
            return chiave_totale(c.riquadri[a].x0) < chiave_totale(c.riquadri[b].x0);
        });
        std::optional<double> fine_massima;
        double inizio = 0;
        double fine = 0;
        auto chiudi = [&] {
            if (inizio < c.r.x1 && fine > c.r.x0)
                fine_massima = fine_massima ? massimo(*fine_massima, fine) : fine;
        };
        for (std::size_t k = 0; k < ordinata.size(); ++k) {
            const auto& b = c.riquadri[ordinata[k]];
            if (k > 0 && b.x0 < fine + 24) {
                fine = massimo(fine, b.x1);
                continue;
            }
            if (k > 0) chiudi();
            inizio = b.x0;
            fine = b.x1;
        }
        if (!ordinata.empty()) chiudi();
        if (fine_massima) return massimo(cur, *fine_massima);
    }
    return std::nullopt;
}

// When no nearby line gives it, the line end read from the text block the redaction sits in.
double fine_dal_blocco(const Contesto& c, double cur, double larghezza_pagina) {
    if (c.riquadri.empty()) return massimo(cur, c.r.x1);
    std::vector<std::size_t> fuori;
    for (std::size_t i = 0; i < c.riquadri.size(); ++i) {
        if (!c.sulla_banda(i)) fuori.push_back(i);
    }
    if (fuori.empty()) return massimo(cur, larghezza_pagina - 36);
    double lo = c.r.x0;
    double hi = c.r.x1;
    bool preso_qualcosa = false;
    std::vector<bool> preso(fuori.size(), false);
    for (bool cambiato = true; cambiato;) {
        cambiato = false;
        for (std::size_t k = 0; k < fuori.size(); ++k) {
            if (preso[k]) continue;
            const auto& b = c.riquadri[fuori[k]];
            const double margine = preso_qualcosa ? 24.0 : 0.0;
            if (!(b.x0 < hi + margine && b.x1 > lo - margine)) continue;
            preso[k] = true;
            preso_qualcosa = true;
            cambiato = true;
            lo = minimo(lo, b.x0);
            hi = massimo(hi, b.x1);
        }
    }
    return preso_qualcosa ? massimo(cur, hi) : massimo(cur, c.r.x1);
}

// A dark vertical rule between the redaction and the proposed end stops the bar.
double taglia_per_inchiostro(const Contesto& c, const VistaRaster& raster, double s,
                             double larghezza_pagina, double gt, double gb, double right) {
    if (!(right > c.r.x1 + 2)) return right;
    auto limita = [](double valore, std::uint32_t limite) -> std::uint64_t {
        if (!(valore > 0)) return 0;
        if (valore > static_cast<double>(limite)) return limite;
        return static_cast<std::uint64_t>(valore);
    };
    const auto col0 = limita(std::floor((c.r.x1 + 2) * s), raster.larghezza);
    const auto col1 = limita(std::ceil(minimo(right, larghezza_pagina - 20) * s), raster.larghezza);
    const auto riga0 = limita(std::ceil(gt * s), raster.altezza);
    const auto riga1 = limita(std::floor(gb * s), raster.altezza);
    if (col1 <= col0 || riga1 <= riga0) return right;
    const double soglia = 0.6 * static_cast<double>(riga1 - riga0);
    for (auto x = col0; x < col1; ++x) {
        std::uint64_t scuri = 0;
        for (auto y = riga0; y < riga1; ++y) scuri += pixel_scuro(raster, x, y) ? 1 : 0;
        if (static_cast<double>(scuri) < soglia) continue;
        const double posizione = static_cast<double>(x) / s;
        bool dentro_parola = false;
        for (std::size_t i = 0; i < c.riquadri.size() && !dentro_parola; ++i) {
            const auto& b = c.riquadri[i];
            dentro_parola = c.sulla_banda(i) && posizione >= b.x0 - 0.5 && posizione <= b.x1 + 0.5;
        }
        if (!dentro_parola) return minimo(right, posizione - 4);
    }
    return right;
}

}  // namespace

bool coperto_da(const DocumentRect& riquadro, const DocumentRect& redazione) {
    if (!misurabile(riquadro)) return false;
    const auto g = cresciuto(redazione, 2);
    const double orizzontale = minimo(riquadro.x1, g.x1) - massimo(riquadro.x0, g.x0);
    const double verticale = minimo(riquadro.y1, g.y1) - massimo(riquadro.y0, g.y0);
    return orizzontale >= 0.9 * larghezza(riquadro) &&
           verticale >= 0.5 * minimo(altezza(riquadro), altezza(g));
}

RiquadriParole riquadri_parole(const std::vector<testo::ParolaPagina>& parole,
                               const std::vector<DocumentRect>& redazioni_pagina) {
    RiquadriParole risultato;
    for (const auto& parola : parole) {
        if (parola.riquadri_pezzi.empty()) {
            risultato.riquadri.push_back(parola.riquadro);
        } else {
            risultato.riquadri.insert(risultato.riquadri.end(), parola.riquadri_pezzi.begin(),
                                      parola.riquadri_pezzi.end());
        }
    }
    risultato.coperti.reserve(risultato.riquadri.size());
    for (const auto& riquadro : risultato.riquadri) {
        risultato.coperti.push_back(std::ranges::any_of(
            redazioni_pagina,
            [&](const DocumentRect& redazione) { return coperto_da(riquadro, redazione); }));
    }
    return risultato;
}

DocumentRect extend_redaction(const DocumentRect& r, const RiquadriParole& parole,
                              const VistaRaster& raster, double s, double larghezza_pagina,
                              bool privacy_massima) {
    const auto& riquadri = parole.riquadri;
    const auto& coperti = parole.coperti;
    double top = 0;
    double bottom = 0;
    banda_della_riga(r, riquadri, top, bottom);
    const Contesto c{r, riquadri, coperti, top, bottom};

    // The words to the right on the line, by x0; the run they make under maximum privacy.
    std::vector<std::size_t> a_destra;
    for (std::size_t i = 0; i < riquadri.size(); ++i) {
        if (c.sulla_banda(i) && riquadri[i].x1 > r.x1 + 0.1) a_destra.push_back(i);
    }
    std::stable_sort(a_destra.begin(), a_destra.end(), [&](std::size_t a, std::size_t b) {
        return chiave_totale(riquadri[a].x0) < chiave_totale(riquadri[b].x0);
    });
    double cur = r.x1;
    std::size_t inizio_ricerca = 0;
    if (privacy_massima) {
        inizio_ricerca = a_destra.size();
        for (std::size_t k = 0; k < a_destra.size(); ++k) {
            const auto& b = riquadri[a_destra[k]];
            if (b.x0 - cur >= 24) {
                inizio_ricerca = k;
                break;
            }
            cur = massimo(cur, b.x1);
        }
    }

    // The proposed end: the next uncovered word, else the end of the line.
    std::optional<double> right;
    for (std::size_t k = inizio_ricerca; k < a_destra.size(); ++k) {
        if (!coperti[a_destra[k]]) {
            right = riquadri[a_destra[k]].x0 - 4;
            break;
        }
    }
    if (!right) right = fine_da_righe_vicine(c, cur);
    if (!right) right = fine_dal_blocco(c, cur, larghezza_pagina);
    double destra = *right;

    // Cut back by words of other lines whose middle half lies in the band.
    const double gt = top - 2;
    const double gb = bottom + 2;
    for (std::size_t i = 0; i < riquadri.size(); ++i) {
        const auto& b = riquadri[i];
        if (coperti[i] || c.sulla_banda(i) || !(b.x1 > r.x1 + 2) || !(b.x0 < destra)) continue;
        const double h = altezza(b);
        const double m0 = b.y0 + h / 4;
        const double m1 = b.y1 - h / 4;
        if (!(m1 > m0)) continue;
        if (minimo(m1, gb) - massimo(m0, gt) >= 0.9 * (m1 - m0)) destra = minimo(destra, b.x0 - 4);
    }

    // Cut back by dark rules, then by the page margin.
    destra = taglia_per_inchiostro(c, raster, s, larghezza_pagina, gt, gb, destra);
    destra = massimo(minimo(destra, larghezza_pagina - 20), r.x1);

    // The height, kept 2.5 points clear of uncovered words of other lines under the bar.
    for (std::size_t i = 0; i < riquadri.size(); ++i) {
        const auto& b = riquadri[i];
        if (coperti[i] || sulla_riga(b, r.y0, r.y1) || !(b.x1 > r.x0) || !(b.x0 < destra)) continue;
        if (centro_y(b) < centro_y(r)) {
            top = massimo(top, b.y1 + 2.5);
        } else {
            bottom = minimo(bottom, b.y0 - 2.5);
        }
    }
    top = minimo(top, r.y0);
    bottom = massimo(bottom, r.y1);

    // Intruders again, against the fitted height.
    for (std::size_t i = 0; i < riquadri.size(); ++i) {
        const auto& b = riquadri[i];
        if (coperti[i] || c.sulla_banda(i)) continue;
        if (b.x1 > r.x1 + 2 && b.x0 < destra && b.y0 < bottom + 2 && b.y1 > top - 2)
            destra = minimo(destra, b.x0 - 4);
    }
    destra = massimo(destra, r.x1);

    // Any uncovered box the bar would still touch pulls its end back.
    for (;;) {
        const DocumentRect barra{r.x0 - 2, top - 2, destra + 2, bottom + 2};
        std::optional<double> m;
        for (std::size_t i = 0; i < riquadri.size(); ++i) {
            const auto& b = riquadri[i];
            if (coperti[i] || !sovrapposti_con_area(b, barra) || !(b.x1 > r.x1 + 2) ||
                sovrapposti_con_area(b, r)) {
                continue;
            }
            if (privacy_massima && c.sulla_banda(i) && b.x0 >= barra.x0 && b.x1 <= barra.x1)
                continue;
            m = m ? minimo(*m, b.x0) : b.x0;
        }
        if (!m) break;
        const double nuovo = massimo(*m - 4, r.x1);
        if (!(nuovo < destra)) break;
        destra = nuovo;
    }

    // The result: the redaction itself when nothing grew, else the grown bar with its corners in
    // order.
    if (bottom <= r.y1 && top >= r.y0 && destra <= r.x1) return r;
    const double x1 = massimo(destra, r.x1);
    return {minimo(r.x0, x1), minimo(top, bottom), massimo(r.x0, x1), massimo(top, bottom)};
}

}  // namespace velocarta::redazione
