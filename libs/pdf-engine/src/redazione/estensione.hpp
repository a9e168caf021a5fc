#pragma once
// Lengthening of a detected-text redaction along its text line before it is painted: to the
// right up to 4 points before the next word it does not cover (or the end of the line), its
// height fitted to the line, held back by words of other lines, dark vertical rules and the page
// margin. The left edge never moves; manual redactions are never extended.
#include <vector>

#include "redazione/vista_raster.hpp"
#include "testo/parola_pagina.hpp"
#include "testo/rettangolo.hpp"

namespace velocarta::redazione {

// The page's word boxes (each word's piece boxes, or its box when it has none), in word order,
// with one covered flag per box, computed once per page from all its redactions as stored.
struct RiquadriParole {
    std::vector<testo::DocumentRect> riquadri;
    std::vector<bool> coperti;
};

RiquadriParole riquadri_parole(const std::vector<testo::ParolaPagina>& parole,
                               const std::vector<testo::DocumentRect>& redazioni_pagina);

// True when the box (positive width and area) is covered by the redaction grown by 2 points:
// 0.9 of its width and half the smaller height overlap.
bool coperto_da(const testo::DocumentRect& riquadro, const testo::DocumentRect& redazione);

// s: pixels per point; larghezza_pagina: the displayed page width in points.
testo::DocumentRect extend_redaction(const testo::DocumentRect& r, const RiquadriParole& parole,
                                     const VistaRaster& raster, double s, double larghezza_pagina,
                                     bool privacy_massima);

}  // namespace velocarta::redazione
