/*
 * Finds the neighbours of a text line by geometry: the nearest line in its column, the line that
 * goes on to its right, and the cell to its left. The free functions walk over the lines and apply
 * exact distance tests. GeometriaRighe measures the lines once, puts points and reach boxes into
 * spatial indexes, and tests just the lines an index offers. An index hit is a candidate, no more:
 * regions are slightly too wide, and page, distance and ties are decided afterwards. A limit
 * changed in a free function must be changed in the class too.
 */
#include "testo/geometria_righe.hpp"

#include <algorithm>
#include <cmath>

#include "testo/unicode.hpp"

namespace velocarta::testo {

namespace {

struct Misure {
    double centro = 0.0;           // the line's centro_y: mean of the words' centres
    double sinistra = INFINITY;    // smallest x0
    double altezza_massima = 0.0;  // tallest word
};

// A line without words keeps the infinite left edge and zero height. The column test then compares
// an infinite or NaN distance with a finite limit and fails, so such a line neither has nor is a
// column neighbour.
Misure misure(const RigaTesto& riga) {
    Misure m;
    m.centro = riga.centro_y;
    for (const auto* parola : riga.parole) {
        m.sinistra = std::min(m.sinistra, parola->riquadro.x0);
        m.altezza_massima = std::max(m.altezza_massima, altezza(parola->riquadro));
    }
    return m;
}

// Stops at the first letter or digit. The inner loop has no step of its own: it relies on
// prossimo_carattere to move pos forward, or it would not end.
bool ha_alfanumerico(const RigaTesto& riga) {
    return std::ranges::any_of(riga.parole, [](const ParolaPagina* parola) {
        const std::string_view t = parola->testo;
        for (std::size_t pos = 0; pos < t.size();) {
            const char32_t c = prossimo_carattere(t, pos);
            if (e_alfabetico(c) || e_numerico(c)) return true;
        }
        return false;
    });
}

}  // namespace

std::uint32_t pagina_riga(const RigaTesto& riga) {
    return riga.parole.empty() ? 0 : riga.parole.front()->pagina;
}

DocumentRect riquadro_riga(const RigaTesto& riga) {
    if (riga.parole.empty()) return {};
    DocumentRect riquadro = riga.parole.front()->riquadro;
    for (const auto* parola : riga.parole) riquadro = unione(riquadro, parola->riquadro);
    return riquadro;
}

// The gap is signed, left edge of b minus right edge of a, so overlapping words give a negative
// one. With heights 10 and 12 and altezze 1.5 the gap must exceed 18; exactly 18 does not count as
// apart.
bool parole_staccate(std::span<const ParolaPagina* const> parole, const TokenParola& a,
                     const TokenParola& b, double altezze) {
    if (a.indice_parola == b.indice_parola) return false;
    if (a.indice_parola >= parole.size() || b.indice_parola >= parole.size()) return false;
    const auto& sinistra = parole[a.indice_parola]->riquadro;
    const auto& destra = parole[b.indice_parola]->riquadro;
    const double h = std::max(altezza(sinistra), altezza(destra));
    return destra.x0 - sinistra.x1 > altezze * h;
}

std::optional<std::size_t> colonna_tabella(std::span<const RigaTesto> righe, std::size_t indice,
                                           Direzione direzione) {
    if (indice >= righe.size()) return std::nullopt;
    const Misure corrente = misure(righe[indice]);
    const std::uint32_t pagina_corrente = pagina_riga(righe[indice]);
    std::optional<std::size_t> migliore;
    double distanza_migliore = 0.0;
    for (std::size_t k = 0; k < righe.size(); ++k) {
        if (k == indice || pagina_riga(righe[k]) != pagina_corrente) continue;
        const Misure altra = misure(righe[k]);
        const double l = std::max(corrente.altezza_massima, altra.altezza_massima);
        // y grows downwards, so a line above has the smaller centre, and d is positive in the
        // direction asked for.
        const double d = direzione == Direzione::sopra ? corrente.centro - altra.centro
                                                       : altra.centro - corrente.centro;
        // With heights 10 and 12 the limits are 4.8 < d <= 30 and left edges at most 36 apart. A
        // line on the other side has a negative d and fails. The test is written as a negation so
        // that NaN coordinates are refused as well.
        if (!(d > 0.4 * l && d <= 2.5 * l &&
              std::abs(altra.sinistra - corrente.sinistra) <= 3.0 * l))
            continue;
        // Strictly nearer only: on equal distances the lower index stays.
        if (!migliore || d < distanza_migliore) {
            migliore = k;
            distanza_migliore = d;
        }
    }
    return migliore;
}

bool stessa_altezza(const ContestoRiga& contesto, std::size_t indice_candidata,
                    const RigaTesto& candidata) {
    if (indice_candidata == contesto.indice || candidata.parole.empty()) return false;
    if (pagina_riga(candidata) != pagina_riga(*contesto.riga)) return false;
    // The position first: it rules out nearly every line of a page, the text test reads all of
    // the line.
    const ParolaPagina& prima = *candidata.parole.front();
    if (!(prima.riquadro.x0 >= contesto.destra)) return false;
    const DocumentRect& ultima = contesto.ultima->riquadro;
    // The taller of the two words sets the tolerance: with heights 10 and 14 the centres may lie 7
    // apart. The candidate's first word is compared with the line's last one, not the lines' mean
    // centres.
    if (!(std::abs(centro_y(prima.riquadro) - centro_y(ultima)) <=
          0.5 * std::max(altezza(prima.riquadro), altezza(ultima))))
        return false;
    return ha_alfanumerico(candidata);
}

std::optional<std::size_t> righe_stessa_altezza(std::span<const RigaTesto> righe,
                                                std::size_t indice) {
    if (indice >= righe.size() || righe[indice].parole.empty()) return std::nullopt;
    const RigaTesto& riga = righe[indice];
    // destra starts at -INFINITY and grows to the largest x1, as the last word in order need not
    // reach furthest right.
    ContestoRiga contesto{indice, &riga, riga.parole.back(), -INFINITY};
    for (const auto* parola : riga.parole)
        contesto.destra = std::max(contesto.destra, parola->riquadro.x1);
    std::optional<std::size_t> migliore;
    double sinistra_migliore = 0.0;
    for (std::size_t j = 0; j < righe.size(); ++j) {
        if (!stessa_altezza(contesto, j, righe[j])) continue;
        const double sinistra = righe[j].parole.front()->riquadro.x0;
        if (!migliore || sinistra < sinistra_migliore) {
            migliore = j;
            sinistra_migliore = sinistra;
        }
    }
    return migliore;
}

namespace {

// Room beyond the sums that place an index region, far more than their rounding, so a region
// never leaves out a line the exact test below accepts.
double margine(double a, double b, double c) {
    // For 100, 200 and 30 this gives about 3.3e-7. The fixed 1e-9 keeps the margin above zero when
    // all three are 0.
    return (std::abs(a) + std::abs(b) + std::abs(c)) * 1e-9 + 1e-9;
}

// The items the index regions found, each once, in ascending order.
std::vector<std::uint32_t> in_ordine(std::vector<std::uint32_t> trovati) {
    // Two regions can offer the same line, and the index returns items in tree order. Sorting
    // restores the order of the walks, on which the callers' tie rules rest.
    std::sort(trovati.begin(), trovati.end());
    trovati.erase(std::unique(trovati.begin(), trovati.end()), trovati.end());
    return trovati;
}

}  // namespace

// Item numbers of punti and aree equal line indexes because each line adds one entry to both;
// those of prime, fasce and destre are positions in con_parole_, which skips lines without words.
// The push_backs must stay in step, or hits would name the wrong line.
GeometriaRighe::GeometriaRighe(std::span<const RigaTesto> righe) : righe_(righe) {
    std::vector<DocumentRect> punti;
    std::vector<DocumentRect> aree;
    std::vector<DocumentRect> prime;
    std::vector<DocumentRect> fasce;
    std::vector<DocumentRect> destre;
    misure_.reserve(righe.size());
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const Misure m = misure(righe[i]);
        double destra = -INFINITY;
        for (const auto* parola : righe[i].parole) destra = std::max(destra, parola->riquadro.x1);
        misure_.push_back({pagina_riga(righe[i]), m.centro, m.sinistra, m.altezza_massima, destra});
        // A line may reach another within 3 of its heights sideways and 2.5 up or down.
        const double l = m.altezza_massima;
        const double p = margine(m.sinistra, m.centro, 3 * l);
        // A line without words has an infinite left edge, so its point and area are not finite;
        // the index offers it on each query and the exact test refuses it.
        punti.push_back({m.sinistra, m.centro, m.sinistra, m.centro});
        aree.push_back({m.sinistra - 3 * l - p, m.centro - 2.5 * l - p, m.sinistra + 3 * l + p,
                        m.centro + 2.5 * l + p});
        if (righe[i].parole.empty()) continue;
        const DocumentRect& b = righe[i].parole.front()->riquadro;
        const double cy = centro_y(b);
        const double h = altezza(b);
        const double q = margine(cy, h, 0);
        con_parole_.push_back(i);
        prime.push_back({b.x0, cy, b.x0, cy});
        fasce.push_back({b.x0, cy - h / 2 - q, b.x0, cy + h / 2 + q});
        destre.push_back({destra, m.centro, destra, m.centro});
    }
    punti_colonna_ = IndiceRiquadri(punti);
    aree_colonna_ = IndiceRiquadri(aree);
    punti_prima_ = IndiceRiquadri(prime);
    fasce_prima_ = IndiceRiquadri(fasce);
    punti_destra_ = IndiceRiquadri(destre);
}

// Two queries cover a limit that the taller of two lines sets. Example: heights 10 and 20, equal
// left edges, centres 40 apart. This line's own reach is 25 and misses the other, but the other's
// area reaches 50 and holds this line's point, so the second query finds it.
std::optional<std::size_t> GeometriaRighe::colonna(std::size_t indice, Direzione direzione) const {
    if (indice >= righe_.size()) return std::nullopt;
    const Riga& corrente = misure_[indice];
    // A line no taller than this one lies within this one's reach; a taller one holds this one
    // within its own.
    const double l = corrente.altezza_massima;
    const double p = margine(corrente.sinistra, corrente.centro, 3 * l);
    std::vector<std::uint32_t> trovati;
    punti_colonna_.incontrati({corrente.sinistra - 3 * l - p, corrente.centro - 2.5 * l - p,
                               corrente.sinistra + 3 * l + p, corrente.centro + 2.5 * l + p},
                              trovati);
    aree_colonna_.incontrati(
        {corrente.sinistra - p, corrente.centro - p, corrente.sinistra + p, corrente.centro + p},
        trovati);
    std::optional<std::size_t> migliore;
    double distanza_migliore = 0.0;
    for (const std::size_t k : in_ordine(std::move(trovati))) {
        const Riga& altra = misure_[k];
        // The regions know nothing of pages, and a line's own point lies within its own reach, so
        // both cases are dropped here.
        if (k == indice || altra.pagina != corrente.pagina) continue;
        const double m = std::max(corrente.altezza_massima, altra.altezza_massima);
        const double d = direzione == Direzione::sopra ? corrente.centro - altra.centro
                                                       : altra.centro - corrente.centro;
        if (!(d > 0.4 * m && d <= 2.5 * m &&
              std::abs(altra.sinistra - corrente.sinistra) <= 3.0 * m))
            continue;
        // Strictly nearer only: on equal distances the lower index stays.
        if (!migliore || d < distanza_migliore) {
            migliore = k;
            distanza_migliore = d;
        }
    }
    return migliore;
}

std::optional<std::size_t> GeometriaRighe::stessa_altezza(std::size_t indice) const {
    if (indice >= righe_.size() || righe_[indice].parole.empty()) return std::nullopt;
    const RigaTesto& riga = righe_[indice];
    ContestoRiga contesto{indice, &riga, riga.parole.back(), -INFINITY};
    for (const auto* parola : riga.parole)
        contesto.destra = std::max(contesto.destra, parola->riquadro.x1);
    // A candidate's first word stands right of the line at the height of its last word: within
    // half the last word's height, or with the last word's centre within half its own.
    const DocumentRect& ultima = contesto.ultima->riquadro;
    const double cy = centro_y(ultima);
    const double h = std::abs(altezza(ultima));
    const double q = margine(cy, h, 0);
    std::vector<std::uint32_t> trovati;
    // Example: last word 10 high, candidate's first word 30 high, centres 12 apart. The limit is
    // 15; the first region reaches 5 and misses it, while the candidate's band reaches 15 and is
    // met by the second.
    punti_prima_.incontrati({contesto.destra, cy - h / 2 - q, INFINITY, cy + h / 2 + q}, trovati);
    fasce_prima_.incontrati({contesto.destra, cy - q, INFINITY, cy + q}, trovati);
    std::optional<std::size_t> migliore;
    double sinistra_migliore = 0.0;
    for (const auto elemento : in_ordine(std::move(trovati))) {
        const std::size_t j = con_parole_[elemento];
        // The qualifier is needed: inside the class the member of the same name hides the free
        // function.
        if (!testo::stessa_altezza(contesto, j, righe_[j])) continue;
        const double sinistra = righe_[j].parole.front()->riquadro.x0;
        if (!migliore || sinistra < sinistra_migliore) {
            migliore = j;
            sinistra_migliore = sinistra;
        }
    }
    return migliore;
}

// The tolerance comes from this line's tallest word alone, 6 for a height of 12, so one region is
// enough; the other line's height plays no part.
std::optional<std::size_t> GeometriaRighe::a_sinistra(std::size_t indice) const {
    if (indice >= righe_.size() || righe_[indice].parole.empty()) return std::nullopt;
    const Riga& corrente = misure_[indice];
    const double alta = corrente.altezza_massima;
    const double q = margine(corrente.centro, alta, 0);
    std::vector<std::uint32_t> trovati;
    punti_destra_.incontrati({-INFINITY, corrente.centro - alta / 2 - q, corrente.sinistra,
                              corrente.centro + alta / 2 + q},
                             trovati);
    std::optional<std::size_t> migliore;
    double destra_migliore = 0.0;
    for (const auto elemento : in_ordine(std::move(trovati))) {
        const std::size_t j = con_parole_[elemento];
        const Riga& altra = misure_[j];
        if (j == indice || altra.pagina != corrente.pagina) continue;
        if (!(altra.destra <= corrente.sinistra) ||
            !(std::abs(altra.centro - corrente.centro) <= 0.5 * alta))
            continue;
        // Candidates come in ascending order, so >= lets the later of two lines with equal right
        // edges win; > would keep the earlier.
        if (!migliore || altra.destra >= destra_migliore) {
            migliore = j;
            destra_migliore = altra.destra;
        }
    }
    return migliore;
}

}  // namespace velocarta::testo
