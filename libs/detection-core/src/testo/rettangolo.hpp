#pragma once
// DocumentRect: a box in PDF points of the page as displayed, origin at the top-left corner,
// y growing downwards. Every box of detection, redaction, export and the interface is one.
#include <cmath>
#include <ostream>

namespace velocarta::testo {

struct DocumentRect {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    friend bool operator==(const DocumentRect&, const DocumentRect&) = default;
};

// Minimum and maximum that ignore a NaN operand, so one bad box never poisons a union.
inline double minimo(double a, double b) {
    return std::isnan(a) ? b : std::isnan(b) ? a : (b < a ? b : a);
}
inline double massimo(double a, double b) {
    return std::isnan(a) ? b : std::isnan(b) ? a : (b > a ? b : a);
}

inline double altezza(const DocumentRect& r) {
    return r.y1 - r.y0;
}
inline double larghezza(const DocumentRect& r) {
    return r.x1 - r.x0;
}
inline double centro_y(const DocumentRect& r) {
    return (r.y0 + r.y1) / 2.0;
}
inline double centro_x(const DocumentRect& r) {
    return (r.x0 + r.x1) / 2.0;
}

inline DocumentRect unione(const DocumentRect& a, const DocumentRect& b) {
    return {minimo(a.x0, b.x0), minimo(a.y0, b.y0), massimo(a.x1, b.x1), massimo(a.y1, b.y1)};
}

// The boxes share some area: touching edges are no overlap, and neither is a NaN side.
inline bool sovrapposti(const DocumentRect& a, const DocumentRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// The same area with its corners in order (a box drawn right to left or bottom to top).
inline DocumentRect ordinato(const DocumentRect& r) {
    return {minimo(r.x0, r.x1), minimo(r.y0, r.y1), massimo(r.x0, r.x1), massimo(r.y0, r.y1)};
}

inline void PrintTo(const DocumentRect& r, std::ostream* os) {
    *os << "[" << r.x0 << ", " << r.y0 << ", " << r.x1 << ", " << r.y1 << "]";
}

}  // namespace velocarta::testo
