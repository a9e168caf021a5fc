/*
 * Measures how much of a token's box earlier findings already cover. raccogli_intervalli gathers
 * the rectangles of one kind on one page from both lists and puts each token box to quota_coperta.
 * That function projects the rectangles on the reading axis, sorts the pieces with ordina_coppie
 * and sums their union, which is right only when they come in ascending order of start.
 */
#include "testo/copertura.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "testo/ordine_totale.hpp"

namespace velocarta::testo {

namespace {

struct Assi {
    double a0, a1;  // along the reading axis
    double c0, c1;  // across it
};
Assi assi(const DocumentRect& r, bool verticale) {
    return verticale ? Assi{r.y0, r.y1, r.x0, r.x1} : Assi{r.x0, r.x1, r.y0, r.y1};
}

}  // namespace

void ordina_coppie(std::vector<std::pair<double, double>>& coppie) {
    // Insertion sort: the lists are a handful of intervals, and it is stable by construction.
    for (std::size_t i = 1; i < coppie.size(); ++i) {
        const auto corrente = coppie[i];
        const auto chiave = chiave_totale(corrente.first);
        std::size_t j = i;
        // Strictly greater, so pairs with equal keys keep their order.
        while (j > 0 && chiave_totale(coppie[j - 1].first) > chiave) {
            coppie[j] = coppie[j - 1];
            --j;
        }
        coppie[j] = corrente;
    }
}

double quota_coperta(const RiquadroToken& riquadro, std::span<const DocumentRect> rettangoli) {
    const Assi box = assi(riquadro.riquadro, riquadro.verticale);
    const double lunghezza = box.a1 - box.a0;
    if (lunghezza <= 0.0) return 1.0;
    std::vector<std::pair<double, double>> intervalli;
    for (const auto& rettangolo : rettangoli) {
        const Assi r = assi(rettangolo, riquadro.verticale);
        const double attraverso = std::min(r.c1, box.c1) - std::max(r.c0, box.c0);
        const double minimo_attraverso = std::min(r.c1 - r.c0, box.c1 - box.c0);
        // The first test drops rectangles that merely touch the box or have no height, which would
        // pass the second as 0 >= 0. With heights 10 and 4, an overlap of 2 is just enough.
        if (!(attraverso > 0.0) || !(attraverso >= 0.5 * minimo_attraverso)) continue;
        const double inizio = std::max(r.a0, box.a0);
        const double fine = std::min(r.a1, box.a1);
        if (fine - inizio > 0.0) intervalli.emplace_back(inizio, fine);
    }
    if (intervalli.empty()) return 0.0;
    ordina_coppie(intervalli);
    double coperto = 0.0;
    double raggiunto = -std::numeric_limits<double>::infinity();
    for (const auto& [inizio, fine] : intervalli) {
        // Only the part beyond what was reached is added: in a box from 0 to 10, the pieces 0-6
        // and 4-8 give 6 + 2, so 0.8.
        const double da = std::max(inizio, raggiunto);
        if (da < fine) coperto += fine - da;
        raggiunto = std::max(raggiunto, fine);
    }
    return coperto / lunghezza;
}

bool raccogli_intervalli(std::span<const RiquadroToken> riquadri, Tipo tipo, std::uint32_t pagina,
                         std::span<const Entita> a, std::span<const Entita> b) {
    std::vector<DocumentRect> rettangoli;
    for (const auto elenco : {a, b}) {
        for (const auto& entita : elenco) {
            if (entita.kind.valore != tipo || entita.page != pagina) continue;
            rettangoli.insert(rettangoli.end(), entita.rects.begin(), entita.rects.end());
        }
    }
    // With no boxes at all the answer is true.
    return std::ranges::all_of(
        riquadri, [&](const RiquadroToken& r) { return quota_coperta(r, rettangoli) >= 0.9; });
}

}  // namespace velocarta::testo
