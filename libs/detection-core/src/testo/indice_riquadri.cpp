/*
 * Finds the boxes that meet a region without testing each one. Boxes are packed into a tree with
 * up to 16 children a node, built from the leaves upwards, so the root is the last node; a query
 * goes down from there through the nodes that meet the region. The growing index keeps several
 * such trees and merges them as boxes are added; the ordered variant turns hits back into boxes.
 * Boxes with a side that is not finite are offered on each query, so a caller that needs exactness
 * must test again.
 */
#include "testo/indice_riquadri.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace velocarta::testo {

namespace {

constexpr std::size_t RAMI = 16;

// A NaN centre would break the ordering std::sort needs, and an infinite side would stretch the
// nodes above it, so such boxes stay out of the tree.
bool finito(const DocumentRect& r) {
    return std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1);
}

// Edges count as inside: boxes that just touch do meet, and a box without area, such as a point,
// can be found.
bool si_incontrano(const DocumentRect& a, const DocumentRect& b) {
    return a.x0 <= b.x1 && a.x1 >= b.x0 && a.y0 <= b.y1 && a.y1 >= b.y0;
}

void estendi(DocumentRect& r, const DocumentRect& altro) {
    r.x0 = std::min(r.x0, altro.x0);
    r.y0 = std::min(r.y0, altro.y0);
    r.x1 = std::max(r.x1, altro.x1);
    r.y1 = std::max(r.y1, altro.y1);
}

// The order that packs the boxes into runs of RAMI neighbours: vertical slabs by centre x, each
// slab by centre y. The centres are worked out once, not at every comparison.
std::vector<std::uint32_t> ordine_di_impacco(std::span<const DocumentRect> riquadri) {
    const std::size_t n = riquadri.size();
    std::vector<double> cx(n);
    std::vector<double> cy(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Halves first: the sum of two large finite sides may overflow.
        cx[i] = riquadri[i].x0 / 2 + riquadri[i].x1 / 2;
        cy[i] = riquadri[i].y0 / 2 + riquadri[i].y1 / 2;
    }
    std::vector<std::uint32_t> ordine(n);
    std::iota(ordine.begin(), ordine.end(), std::uint32_t{0});
    std::sort(ordine.begin(), ordine.end(),
              [&cx](std::uint32_t a, std::uint32_t b) { return cx[a] < cx[b]; });
    // Needs at least one box, as fasce is a divisor. For 1000 boxes: 63 groups, 8 slabs, 8 groups
    // a slab, so per_fascia is 128 and the last slab holds 104. A slab is a whole number of
    // groups, so a run of 16 stays within one slab.
    const std::size_t gruppi = (n + RAMI - 1) / RAMI;
    const auto fasce = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(gruppi))));
    const std::size_t per_fascia = std::max<std::size_t>(1, (gruppi + fasce - 1) / fasce) * RAMI;
    for (std::size_t inizio = 0; inizio < n; inizio += per_fascia) {
        const auto fine =
            ordine.begin() + static_cast<std::ptrdiff_t>(std::min(n, inizio + per_fascia));
        std::sort(ordine.begin() + static_cast<std::ptrdiff_t>(inizio), fine,
                  [&cy](std::uint32_t a, std::uint32_t b) { return cy[a] < cy[b]; });
    }
    return ordine;
}

}  // namespace

IndiceRiquadri::IndiceRiquadri(std::span<const DocumentRect> riquadri) {
    std::vector<DocumentRect> tenuti;
    std::vector<std::uint32_t> elementi_tenuti;
    for (std::uint32_t i = 0; i < riquadri.size(); ++i) {
        if (finito(riquadri[i])) {
            tenuti.push_back(ordinato(riquadri[i]));
            elementi_tenuti.push_back(i);
        } else {
            a_parte_.push_back(i);
        }
    }
    if (tenuti.empty()) return;
    for (const auto k : ordine_di_impacco(tenuti)) {
        // Both vectors are filled in packing order, so one position names an item and its box, and
        // a leaf needs just a start and a count.
        elementi_.push_back(elementi_tenuti[k]);
        riquadri_elementi_.push_back(tenuti[k]);
    }

    for (std::size_t primo = 0; primo < elementi_.size(); primo += RAMI) {
        Nodo foglia;
        foglia.foglia = true;
        foglia.primo = static_cast<std::uint32_t>(primo);
        foglia.quanti = static_cast<std::uint32_t>(std::min(RAMI, elementi_.size() - primo));
        foglia.riquadro = riquadri_elementi_[primo];
        for (std::size_t i = primo; i < primo + foglia.quanti; ++i)
            estendi(foglia.riquadro, riquadri_elementi_[i]);
        nodi_.push_back(foglia);
    }
    // Each level is put in packing order before its parents are made; nothing refers to a level
    // until then, and a node's own children travel with it.
    std::size_t inizio = 0;
    std::size_t fine = nodi_.size();
    // 1000 boxes give 63 leaves, then 4 nodes, then the root. primo counts in nodi_ here but in
    // elementi_ for a leaf; the foglia flag tells the two apart.
    while (fine - inizio > 1) {
        std::vector<DocumentRect> riquadri_livello;
        for (std::size_t i = inizio; i < fine; ++i) riquadri_livello.push_back(nodi_[i].riquadro);
        std::vector<Nodo> livello;
        for (const auto k : ordine_di_impacco(riquadri_livello))
            livello.push_back(nodi_[inizio + k]);
        std::copy(livello.begin(), livello.end(),
                  nodi_.begin() + static_cast<std::ptrdiff_t>(inizio));
        for (std::size_t primo = inizio; primo < fine; primo += RAMI) {
            Nodo genitore;
            genitore.primo = static_cast<std::uint32_t>(primo);
            genitore.quanti = static_cast<std::uint32_t>(std::min(RAMI, fine - primo));
            genitore.riquadro = nodi_[primo].riquadro;
            for (std::size_t i = primo; i < primo + genitore.quanti; ++i)
                estendi(genitore.riquadro, nodi_[i].riquadro);
            nodi_.push_back(genitore);
        }
        inizio = fine;
        fine = nodi_.size();
    }
}

// Appends to trovati without clearing it and in tree order, so a caller sorts if order matters.
void IndiceRiquadri::incontrati(const DocumentRect& regione,
                                std::vector<std::uint32_t>& trovati) const {
    trovati.insert(trovati.end(), a_parte_.begin(), a_parte_.end());
    // A region with a NaN side meets nothing by comparison, yet may be what a caller asks
    // about: every item is offered and the caller's own test decides.
    if (std::isnan(regione.x0) || std::isnan(regione.y0) || std::isnan(regione.x1) ||
        std::isnan(regione.y1)) {
        trovati.insert(trovati.end(), elementi_.begin(), elementi_.end());
        return;
    }
    if (nodi_.empty() || !si_incontrano(nodi_.back().riquadro, regione)) return;
    // Depth first: at most RAMI - 1 siblings wait on each level, and 32-bit item numbers make
    // at most eight levels.
    std::array<std::uint32_t, 8 * RAMI + 1> in_attesa{};
    std::size_t attesi = 0;
    in_attesa[attesi++] = static_cast<std::uint32_t>(nodi_.size() - 1);
    while (attesi > 0) {
        const Nodo& nodo = nodi_[in_attesa[--attesi]];
        for (std::uint32_t i = nodo.primo; i < nodo.primo + nodo.quanti; ++i) {
            if (nodo.foglia) {
                if (si_incontrano(riquadri_elementi_[i], regione)) trovati.push_back(elementi_[i]);
            } else if (si_incontrano(nodi_[i].riquadro, regione)) {
                // Children are tested before they wait, so a node taken from the stack is known to
                // meet the region.
                in_attesa[attesi++] = i;
            }
        }
    }
}

// Works like a binary counter: group sizes are powers of two, falling from front to back. After 7
// boxes they are 4, 2 and 1; the eighth merges all into one group of 8. One index is built per
// call, after the merging, and a query has few groups to visit.
void IndiceRiquadriCrescente::aggiungi(const DocumentRect& riquadro, std::uint32_t numero) {
    riquadri_.push_back(riquadro);
    numeri_.push_back(numero);
    Gruppo nuovo{riquadri_.size() - 1, 1, {}};
    while (!gruppi_.empty() && gruppi_.back().quanti == nuovo.quanti) {
        nuovo.primo = gruppi_.back().primo;
        nuovo.quanti *= 2;
        gruppi_.pop_back();
    }
    nuovo.indice = IndiceRiquadri(std::span(riquadri_).subspan(nuovo.primo, nuovo.quanti));
    gruppi_.push_back(std::move(nuovo));
}

void IndiceRiquadriCrescente::incontrati(const DocumentRect& regione,
                                         std::vector<std::uint32_t>& trovati) const {
    std::vector<std::uint32_t> nel_gruppo;
    for (const auto& gruppo : gruppi_) {
        nel_gruppo.clear();
        gruppo.indice.incontrati(regione, nel_gruppo);
        // k counts from the group's first box; adding primo gives the place in numeri_, which
        // holds the caller's number.
        for (const auto k : nel_gruppo) trovati.push_back(numeri_[gruppo.primo + k]);
    }
}

void RiquadriInOrdine::aggiungi(const DocumentRect& riquadro) {
    // The number is the box's place in riquadri_, so it must be taken before the push_back.
    indice_.aggiungi(riquadro, static_cast<std::uint32_t>(riquadri_.size()));
    riquadri_.push_back(riquadro);
}

std::vector<DocumentRect> RiquadriInOrdine::incontrati(const DocumentRect& regione) const {
    std::vector<std::uint32_t> numeri;
    indice_.incontrati(regione, numeri);
    // Ascending numbers give the boxes in the order they were added, whatever order the trees
    // return.
    std::sort(numeri.begin(), numeri.end());
    numeri.erase(std::unique(numeri.begin(), numeri.end()), numeri.end());
    std::vector<DocumentRect> trovati;
    trovati.reserve(numeri.size());
    for (const auto n : numeri) trovati.push_back(riquadri_[n]);
    return trovati;
}

}  // namespace velocarta::testo
