/*
 * Resolves entities of one kind that lie on one another, in two passes that share one Ranking.
 * trim_nested runs on the list the ranking was built from and returns one entity per position;
 * absorb_contained then takes that result, so a position means the same entity in both passes.
 * Each pass decides on its input list alone and writes to a separate result, so no decision
 * depends on changes made earlier in the same pass. Pages that are not a key of the drawn boxes
 * are left alone.
 */
#include "merging/nested_entities.hpp"

#include <algorithm>
#include <numeric>
#include <optional>

#include "merging/box_algebra.hpp"
#include "merging/merge_target.hpp"
#include "merging/text_match.hpp"
#include "testo/ordine_totale.hpp"

namespace velocarta::merging {
namespace {

using testo::Entita;

// A box of area 1000 counts as covered from a shared area of 995, which leaves room for edges that
// differ slightly.
constexpr double COPERTURA_QUASI_TOTALE = 0.995;
constexpr double PARTE_PIU_GRANDE = 1.5;
constexpr double PARTE_DENTRO = 0.5;
// Used twice in absorbable_into: for the share of one box that must lie inside, and for the share
// of the entity's area that such boxes must make up.
constexpr double ASSORBITA = 0.8;

bool pagina_disegnata(const DrawnBoxes& drawn, std::uint32_t pagina) {
    return drawn.contains(pagina);
}

// Same kind and page, on a drawn page.
bool vicine(const Entita& a, const Entita& b, const DrawnBoxes& drawn) {
    return same_kind_and_page(a, b) && pagina_disegnata(drawn, a.page);
}

// Compares for exact equality, so boxes that differ slightly both stay; the first occurrence keeps
// its place.
void aggiungi_se_nuovo(std::vector<DocumentRect>& riquadri, const DocumentRect& r) {
    if (std::find(riquadri.begin(), riquadri.end(), r) == riquadri.end()) riquadri.push_back(r);
}

// Each part large enough around `b` and holding half of it gives up b's place, in place.
void togli_da_parti(std::vector<DocumentRect>& parti, const DocumentRect& b) {
    const double area_b = area(b);
    for (std::size_t k = 0; k < parti.size();) {
        const DocumentRect p = parti[k];
        // With area_b 100, a part must be larger than 150 and share at least 50 with `b`. A part
        // of exactly 150 stays whole, so boxes of similar size do not cut each other.
        if (area(p) > PARTE_PIU_GRANDE * area_b &&
            intersection_area(p, b) >= PARTE_DENTRO * area_b) {
            const auto resto = rect_minus(p, b);
            parti.erase(parti.begin() + static_cast<std::ptrdiff_t>(k));
            parti.insert(parti.begin() + static_cast<std::ptrdiff_t>(k), resto.begin(),
                         resto.end());
            // Steps over the remainders, which are not tested against `b` again. When nothing
            // remains, k stays put, because the next part has moved into this position.
            k += resto.size();
        } else {
            ++k;
        }
    }
}

}  // namespace

// Keeps a reference to the list, which must outlive the ranking and stay unchanged: rank_before
// reads the texts from it even while absorb_contained works on the trimmed list.
Ranking::Ranking(const std::vector<Entita>& list) : list_(list) {
    areas_.reserve(list.size());
    for (const auto& entita : list) areas_.push_back(testo::chiave_totale(summed_area(entita)));
}

// The keys are integers and the position settles complete ties, so of two different positions
// exactly one ranks first. The sort and the chains in absorb_contained rely on this strict order.
bool Ranking::rank_before(std::size_t a, std::size_t b) const {
    if (areas_[a] != areas_[b]) return areas_[a] > areas_[b];
    if (list_[a].text != list_[b].text) return list_[a].text < list_[b].text;
    if (list_[a].normalized_value != list_[b].normalized_value) {
        return list_[a].normalized_value < list_[b].normalized_value;
    }
    return a < b;
}

// A single box must cover `r` by itself: two boxes that cover half of it each do not count. The
// cheap tests come before entities_overlap, which computes union areas.
std::vector<DocumentRect> covering_boxes(const std::vector<Entita>& list, const Ranking& ranking,
                                         const DrawnBoxes& drawn, std::size_t c,
                                         const DocumentRect& r) {
    std::vector<DocumentRect> coprenti;
    const double soglia = COPERTURA_QUASI_TOTALE * area(r);
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (k == c || !vicine(list[k], list[c], drawn) || !ranking.rank_before(k, c) ||
            !entities_overlap(list[c], list[k])) {
            continue;
        }
        for (const auto& q : list[k].rects) {
            if (intersection_area(q, r) >= soglia) coprenti.push_back(q);
        }
    }
    return coprenti;
}

std::vector<Entita> trim_nested(const std::vector<Entita>& list, const Ranking& ranking,
                                const DrawnBoxes& drawn) {
    // The covering boxes of every box on a drawn page, once: a box's own trimming and its
    // place in a larger block both ask for them.
    std::vector<std::vector<std::vector<DocumentRect>>> coprenti(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The skipped entries stay empty. Below they are never indexed, since entities of undrawn
        // pages pass through and `vicine` rejects them as neighbours.
        if (!pagina_disegnata(drawn, list[i].page)) continue;
        coprenti[i].resize(list[i].rects.size());
        for (std::size_t k = 0; k < list[i].rects.size(); ++k) {
            // For a box without area the threshold would be 0, and every box of an overlapping
            // higher-ranked entity would count as covering it.
            if (area(list[i].rects[k]) > 0) {
                coprenti[i][k] = covering_boxes(list, ranking, drawn, i, list[i].rects[k]);
            }
        }
    }

    std::vector<Entita> uscita;
    uscita.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Entita& entita = list[i];
        // Other pages pass through as they are, whatever their boxes.
        if (entita.rects.empty() || !pagina_disegnata(drawn, entita.page)) {
            uscita.push_back(entita);
            continue;
        }
        std::vector<DocumentRect> nuovi;
        for (std::size_t k = 0; k < entita.rects.size(); ++k) {
            const DocumentRect& r = entita.rects[k];
            std::vector<DocumentRect> parti{r};
            // Each covering box takes at least 99.5 %, so of a box of area 1000 at most 5 remains,
            // as narrow strips or nothing.
            if (!coprenti[i][k].empty()) parti = uncovered_parts(r, coprenti[i][k]);
            if (entita.rects.size() >= 2) {
                // A block of several boxes gives up the places of the smaller entities across it.
                for (std::size_t j = 0; j < list.size(); ++j) {
                    // The rank test runs the other way round from covering_boxes: here the
                    // lower-ranked entity cuts into the higher one. No overlap of the entities is
                    // asked for, as togli_da_parti measures each pair of boxes.
                    if (j == i || !vicine(list[j], entita, drawn) || !ranking.rank_before(i, j)) {
                        continue;
                    }
                    for (std::size_t m = 0; m < list[j].rects.size(); ++m) {
                        // A box trimmed away from its own entity takes no place here either.
                        if (!coprenti[j][m].empty()) continue;
                        togli_da_parti(parti, list[j].rects[m]);
                    }
                }
            }
            for (const auto& p : parti) aggiungi_se_nuovo(nuovi, p);
        }
        // An entity whose boxes would all go keeps them.
        if (nuovi.empty() || nuovi == entita.rects) {
            // Keeping the entity also keeps its id, review state and decision, which a rebuild
            // resets. The comparison includes duplicates: an entity that lists the same box twice
            // is rebuilt with one.
            uscita.push_back(entita);
        } else {
            uscita.push_back(rebuild_with_boxes(entita, std::move(nuovi)));
        }
    }
    return uscita;
}

bool absorbable_into(const std::vector<Entita>& list, const Ranking& ranking,
                     const DrawnBoxes& drawn, std::size_t x, std::size_t c) {
    if (c == x || !vicine(list[x], list[c], drawn)) return false;
    if (!ranking.rank_before(c, x) || !texts_match(list[x], list[c])) return false;
    // Measured on the boxes of the list passed in, while the rank comes from the areas before
    // trimming.
    const double totale = summed_area(list[x]);
    double coperta = 0;
    for (const auto& b : list[x].rects) {
        const double a = area(b);
        if (!(a > 0)) continue;
        const bool dentro = std::any_of(
            list[c].rects.begin(), list[c].rects.end(),
            [&](const DocumentRect& q) { return intersection_area(q, b) >= ASSORBITA * a; });
        // A box that is inside counts with its whole area. With boxes of 60, 30 and 10, the first
        // two inside give 90 of 100, enough; the first alone gives 60, too little.
        if (dentro) coperta += a;
    }
    // Without the first test an entity with no area would pass as 0 >= 0.
    return totale > 0 && coperta >= ASSORBITA * totale;
}

std::vector<Entita> absorb_contained(const std::vector<Entita>& list, const Ranking& ranking,
                                     const DrawnBoxes& drawn) {
    std::vector<Entita> lavoro = list;
    std::vector<bool> tolta(list.size(), false);
    std::vector<std::size_t> ordine(list.size());
    std::iota(ordine.begin(), ordine.end(), std::size_t{0});
    // Highest rank first, which fixes the order in which a root receives the boxes of several
    // absorbed entities.
    std::sort(ordine.begin(), ordine.end(),
              [&](std::size_t a, std::size_t b) { return ranking.rank_before(a, b); });

    // The first-ranked position that can absorb `x`, if any; decided on the trimmed list alone.
    const auto assorbitore = [&](std::size_t x) -> std::optional<std::size_t> {
        std::optional<std::size_t> migliore;
        for (std::size_t c = 0; c < list.size(); ++c) {
            if (!absorbable_into(list, ranking, drawn, x, c)) continue;
            // The best rank wins, not the largest shared area.
            if (!migliore || ranking.rank_before(c, *migliore)) migliore = c;
        }
        return migliore;
    };

    for (const std::size_t x : ordine) {
        auto radice = assorbitore(x);
        if (!radice) continue;
        // Up the chain: every step ranks strictly higher, so it ends.
        while (auto piu_in_alto = assorbitore(*radice)) radice = piu_in_alto;
        // The root itself is never removed, because the chain ends only at an entity that nothing
        // can absorb. Boxes therefore never go to an entity that is dropped at the end.
        tolta[x] = true;
        // Starts from the working copy, which already holds the boxes this root received from
        // earlier entities.
        std::vector<DocumentRect> riquadri = lavoro[*radice].rects;
        for (const auto& b : list[x].rects) {
            // Each box is cut against the growing collection, so a place already taken by the root
            // or by an earlier part is not added twice.
            const auto parti = uncovered_parts(b, riquadri);
            riquadri.insert(riquadri.end(), parti.begin(), parti.end());
        }
        std::vector<DocumentRect> unici;
        for (const auto& r : riquadri) aggiungi_se_nuovo(unici, r);
        // A root that gains nothing new stays as it is and keeps its id and review state.
        if (unici != lavoro[*radice].rects) {
            lavoro[*radice] = rebuild_with_boxes(lavoro[*radice], std::move(unici));
        }
    }

    std::vector<Entita> uscita;
    uscita.reserve(list.size());
    for (std::size_t i = 0; i < lavoro.size(); ++i) {
        if (!tolta[i]) uscita.push_back(std::move(lavoro[i]));
    }
    return uscita;
}

}  // namespace velocarta::merging
