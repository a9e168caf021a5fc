/*
 * Plain rectangle arithmetic in doubles, with no state kept between calls. The measuring functions
 * build on the area of one box and on the common part of two. The cutting ones go through
 * rect_minus: uncovered_parts passes the pieces left by one subtrahend on to the next and hands
 * the last ones to coalesce_rects. Edges are compared exactly, without a tolerance, so two boxes
 * form a row or a column when their edges are equal doubles.
 */
#include "merging/box_algebra.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "testo/ordine_totale.hpp"

namespace velocarta::merging {
namespace {

// Sorting goes through a key because plain < gives std::sort no valid order once a NaN is among
// the values.
bool ordine_totale(double a, double b) {
    return testo::chiave_totale(a) < testo::chiave_totale(b);
}

// One row or one column that touch or overlap.
bool fondibili(const DocumentRect& q, const DocumentRect& p) {
    // With both other edges equal, the bounding box of the two holds no point outside them:
    // {0,0,10,5} and {10,0,20,5} give {0,0,20,5}.
    const bool riga = q.y0 == p.y0 && q.y1 == p.y1 && q.x0 <= p.x1 && p.x0 <= q.x1;
    const bool colonna = q.x0 == p.x0 && q.x1 == p.x1 && q.y0 <= p.y1 && p.y0 <= q.y1;
    return riga || colonna;
}

}  // namespace

double area(const DocumentRect& r) {
    return (r.x1 - r.x0) * (r.y1 - r.y0);
}

double intersection_area(const DocumentRect& a, const DocumentRect& b) {
    const double w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
    const double h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
    // Both signs are tested because boxes apart on both axes give two negative sides, and -2 × -3
    // would count as an area of 6.
    return w > 0 && h > 0 ? w * h : 0.0;
}

double covered_area(const DocumentRect& r, std::span<const DocumentRect> boxes) {
    double somma = 0;
    for (const auto& b : boxes) somma += intersection_area(r, b);
    return somma;
}

double summed_area(std::span<const DocumentRect> boxes) {
    double somma = 0;
    for (const auto& b : boxes) somma += area(b);
    return somma;
}

double union_area(std::span<const DocumentRect> boxes) {
    std::vector<DocumentRect> tenuti;
    for (const auto& b : boxes) {
        // A box of zero area covers nothing and would only add edges to the sweep.
        if (area(b) > 0) tenuti.push_back(b);
    }
    if (tenuti.empty()) return 0;
    // A sweep over the distinct x edges: in each strip, the length its boxes cover along y.
    std::vector<double> xs;
    xs.reserve(2 * tenuti.size());
    for (const auto& b : tenuti) {
        xs.push_back(b.x0);
        xs.push_back(b.x1);
    }
    std::sort(xs.begin(), xs.end(), ordine_totale);
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    if (xs.size() < 2) return 0;

    double totale = 0;
    std::vector<std::pair<double, double>> intervalli;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        const double xa = xs[i];
        const double xb = xs[i + 1];
        intervalli.clear();
        for (const auto& b : tenuti) {
            // Both x edges of each kept box are in xs, so a box spans a strip entirely or misses
            // it; no strip is partly covered in width.
            if (b.x0 <= xa && b.x1 >= xb) intervalli.emplace_back(b.y0, b.y1);
        }
        std::sort(intervalli.begin(), intervalli.end(),
                  [](const auto& a, const auto& b) { return ordine_totale(a.first, b.first); });
        double lunghezza = 0;
        // The end of the length counted so far along y; the lowest double makes the first interval
        // count whole. Intervals 0-4, 2-6 and 8-9 add 4, 2 and 1, so 7, and one lying inside 0-4
        // would add nothing.
        double segno = std::numeric_limits<double>::lowest();
        for (const auto& [y0, y1] : intervalli) {
            if (y1 > segno) {
                lunghezza += y1 - std::max(y0, segno);
                segno = y1;
            }
        }
        totale += lunghezza * (xb - xa);
    }
    return totale;
}

std::vector<DocumentRect> rect_minus(const DocumentRect& r, const DocumentRect& s) {
    const double ix0 = std::max(r.x0, s.x0);
    const double ix1 = std::min(r.x1, s.x1);
    const double iy0 = std::max(r.y0, s.y0);
    const double iy1 = std::min(r.y1, s.y1);
    if (!(ix0 < ix1 && iy0 < iy1)) return {r};
    // The side strips take the corners and the other two stay between ix0 and ix1, so no point is
    // in two strips. Taking {2,2,8,8} from {0,0,10,10} leaves areas 20, 20, 12 and 12, that is 100
    // - 36. When s covers r the list stays empty.
    std::vector<DocumentRect> strisce;
    if (r.x0 < ix0) strisce.push_back(testo::ordinato({r.x0, r.y0, ix0, r.y1}));
    if (ix1 < r.x1) strisce.push_back(testo::ordinato({ix1, r.y0, r.x1, r.y1}));
    if (r.y0 < iy0) strisce.push_back(testo::ordinato({ix0, r.y0, ix1, iy0}));
    if (iy1 < r.y1) strisce.push_back(testo::ordinato({ix0, iy1, ix1, r.y1}));
    return strisce;
}

std::vector<DocumentRect> coalesce_rects(std::vector<DocumentRect> boxes) {
    // A box that grew may now match one before it, which this pass has left behind, so passes
    // repeat until one fuses nothing. Each fusion removes a box, so the loop ends.
    bool fuso = true;
    while (fuso) {
        fuso = false;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size();) {
                if (!fondibili(boxes[i], boxes[j])) {
                    ++j;
                    continue;
                }
                boxes[i] = testo::unione(boxes[i], boxes[j]);
                boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                fuso = true;
                j = i + 1;  // the grown box may now meet a box it passed
            }
        }
    }
    return boxes;
}

std::vector<DocumentRect> uncovered_parts(const DocumentRect& r,
                                          std::span<const DocumentRect> subtrahends) {
    // Without subtrahends the result is r itself.
    std::vector<DocumentRect> parti{r};
    std::vector<DocumentRect> prossime;
    for (const auto& s : subtrahends) {
        prossime.clear();
        for (const auto& p : parti) {
            const auto resto = rect_minus(p, s);
            prossime.insert(prossime.end(), resto.begin(), resto.end());
        }
        std::swap(parti, prossime);
        if (parti.empty()) break;
    }
    return coalesce_rects(std::move(parti));
}

}  // namespace velocarta::merging
