#pragma once
// Lengthening of a detected-text redaction along its text line before it is painted: forwards
// along the line up to 4 points before the next word it does not cover (or the end of the line),
// its height fitted to the line, held back by words of other lines, dark rules across the line
// and the page margin. Its starting edge never moves; manual redactions are never extended.
//
// The rules are written for a line that runs to the right. A line of words that run another way
// on the displayed page (a page shown turned, or text turned on it: a slip across a figure, a
// stamp) is extended in its own frame: the page is turned so that the line runs the way its
// words read, extended there, and turned back. Words of text running another way than the line
// stop the bar but never tell where its line ends, and a turned line with no other line of its
// way ends where its words end.
#include <cstdint>
#include <vector>

#include "redazione/vista_raster.hpp"
#include "testo/parola_pagina.hpp"
#include "testo/rettangolo.hpp"

namespace velocarta::redazione {

// The page's word boxes (each word's piece boxes, or its box when it has none), in word order,
// with one covered flag per box, computed once per page from all its redactions as stored,
// whether the box's word runs across the displayed page, and which way it runs.
struct RiquadriParole {
    std::vector<testo::DocumentRect> riquadri;
    std::vector<bool> coperti;
    std::vector<bool> verticali;
    std::vector<testo::Verso> versi;
};

RiquadriParole riquadri_parole(const std::vector<testo::ParolaPagina>& parole,
                               const std::vector<testo::DocumentRect>& redazioni_pagina);

// Along the word's line and across it.
enum class Direzione : std::uint8_t { orizzontale, verticale };

// True when the box (positive width and area) is covered by the redaction grown by 2 points: 0.9
// of its length along its line and half the smaller thickness across it overlap.
bool coperto_da(const testo::DocumentRect& riquadro, const testo::DocumentRect& redazione,
                Direzione direzione = Direzione::orizzontale);

// The direction of the redaction's line: across the displayed page when most of the boxes it
// covers run across it.
Direzione direzione_della_riga(const testo::DocumentRect& r, const RiquadriParole& parole);

// The page as the extension reads it: the raster as rendered (before painting), pixels per
// point, the displayed size in points and the quarter turns it is shown with.
struct PaginaDaEstendere {
    VistaRaster raster;
    double s = 1.0;
    double larghezza = 0.0;
    double altezza = 0.0;
    std::uint8_t rotazione = 0;
};

testo::DocumentRect extend_redaction(const testo::DocumentRect& r, const RiquadriParole& parole,
                                     const PaginaDaEstendere& pagina, bool privacy_massima);

}  // namespace velocarta::redazione
