/*
 * Turns boxes between the displayed page and the frame where their text runs to the right, dentro
 * and fuori undoing each other for the same verso and page size.
 */
#include "testo/cornice_lettura.hpp"

namespace velocarta::testo {

void PrintTo(Verso verso, std::ostream* os) {
    switch (verso) {
        case Verso::a_destra:
            *os << "a_destra";
            return;
        case Verso::in_giu:
            *os << "in_giu";
            return;
        case Verso::a_sinistra:
            *os << "a_sinistra";
            return;
        case Verso::in_su:
            *os << "in_su";
            return;
    }
    *os << "verso " << static_cast<int>(verso);
}

// Each subtraction swaps the two edges, so that the smaller coordinate still comes first. For
// in_giu with w = 100, the box (10, 20, 30, 50) becomes (20, 70, 50, 90), and fuori brings it
// back.
DocumentRect CorniceLettura::dentro(const DocumentRect& r) const {
    const double w = larghezza;
    const double h = altezza;
    switch (verso) {
        case Verso::in_giu:
            return {r.y0, w - r.x1, r.y1, w - r.x0};
        case Verso::in_su:
            return {h - r.y1, r.x0, h - r.y0, r.x1};
        case Verso::a_sinistra:
            return {w - r.x1, h - r.y1, w - r.x0, h - r.y0};
        case Verso::a_destra:
            break;
    }
    return r;
}

DocumentRect CorniceLettura::fuori(const DocumentRect& r) const {
    const double w = larghezza;
    const double h = altezza;
    switch (verso) {
        case Verso::in_giu:
            return {w - r.y1, r.x0, w - r.y0, r.x1};
        case Verso::in_su:
            return {r.y0, h - r.x1, r.y1, h - r.x0};
        // A half turn is its own inverse, so this is the same formula as in dentro.
        case Verso::a_sinistra:
            return {w - r.x1, h - r.y1, w - r.x0, h - r.y0};
        case Verso::a_destra:
            break;
    }
    return r;
}

}  // namespace velocarta::testo
