#pragma once
// Which boxes of a page the preflight measures: where its letters are drawn. A word's piece box
// spans the font's whole ascent and descent, so a rectangle drawn over the letters as a person
// draws it, from the descender to the top of the capitals, leaves paper inside that box, and a
// rectangle over part of a word, or one that leaves out its full stop, leaves the rest of the
// word's ink. Each letter and digit is measured instead on the core of its own glyph box
// (PDFium's tight box without its outer 15 % on every side: round letters overshoot the
// capitals' height, and the edge of a rectangle drawn along a glyph is soft).
//
// The letters of one piece that follow each other in the text and lie on a flat area form a run,
// which counts when the band over their cores is flat too: a shape over them covers the paper
// between two letters, while the ink of letters that are solid bars (l, I) leaves it white. A
// letter alone must be flat across its whole cell for the same reason. A run that counts stands
// for the cells of its characters (their advance by the font's ascent and descent: the stuff of
// piece boxes), so a box over a whole word gives the word's piece box, and the words under one
// shape join into one zone as before. Punctuation, symbols and spaces are not measured: a dash,
// an underscore or a bullet is ink all through its glyph box.
#include <span>
#include <vector>

#include "estrazione_parole/page_glyphs.hpp"
#include "pdfium/render.hpp"
#include "prevolo/zone.hpp"
#include "testo/parola_pagina.hpp"

namespace velocarta::prevolo {

// The flat boxes of the page's letters: for every piece of a visible word that is no form-field
// value (its piece boxes, else its word box), the runs of the characters whose cells' centres
// lie in it, each character taken by the first such piece. A piece that holds no character with
// a glyph box (PDFium gave none) is measured whole, over every pixel it touches.
std::vector<RiquadroMisurato> riquadri_piatti(std::span<const testo::ParolaPagina> parole,
                                              std::span<const estrazione_parole::PageGlyph> glifi,
                                              const pdf::PageRaster& raster, double scala);

}  // namespace velocarta::prevolo
