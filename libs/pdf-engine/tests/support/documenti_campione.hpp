#pragma once
// Sample documents more than one test suite feeds to PDFium: a black rectangle, a filled text
// field drawn as a black box, a form-field tree of shared kids, pages with unusable boxes, a
// page PDFium cannot load, a signed document, a redaction marked but never applied.
#include <array>
#include <string>
#include <string_view>

#include "support/pdf_fixture.hpp"

namespace velocarta::fixture {

// A page with a black rectangle filled over (x0, y0, x1, y1) in PDF points.
std::string rettangolo_nero(double x0, double y0, double x1, double y1);

// A one-page document with a text field (name "nome", value "Mario Rossi") whose appearance is
// a black rectangle over `riquadro`; with `con_acroform` false the catalog has no /AcroForm, so
// PDFium sets up no form for it.
enum class ConAcroForm { si, no };
std::string pdf_campo_testo(std::array<double, 4> riquadro,
                            ConAcroForm con_acroform = ConAcroForm::si);

// A redaction annotation over `riquadro` (x0, y0, x1, y1 in PDF points) as an editor leaves it
// when the redaction was marked and never applied: the text under it stays in the page. With
// AspettoRedazione::nero its normal appearance is a black box over the rectangle; with `nessuno`
// it has none. `flag` is its /F entry (4 printed, 2 hidden). Answers the annotation's object, for
// the page's /Annots.
enum class AspettoRedazione { nero, nessuno };
int aggiungi_redazione(CostruttorePdf& costruttore, std::array<double, 4> riquadro,
                       AspettoRedazione aspetto, int flag = 4);

// A one-page document whose form-field tree is a chain of `livelli` fields named l0, l1, ...,
// each listing the next one twice among its /Kids, down to a text field "nome" of value
// `valore` whose widget draws the value as text over (72, 600, 372, 624). A reader that walks
// the tree as PDFium does reaches the last field 2^livelli times.
std::string pdf_campi_condivisi(int livelli, std::string_view valore = "Mario Rossi");

// Three pages with unusable page boxes, each showing `testo` as one line at (72, 300): a media
// box [0 0 0 0]; an A4 media box with a crop box [700 900 900 1100] wholly outside it; both.
// Readers show them as a letter page (612 x 792), the A4 page, and a letter page.
std::string pdf_riquadri_inutilizzabili(std::string_view testo = "Herr Hans Muster");

// A document whose page tree counts one page and lists null in its place: PDFium opens it and
// counts the page, but cannot load it.
std::string pdf_pagina_rifiutata();

// A one-page document with one signature field; its page shows `testo` as one line.
std::string pdf_firmato(std::string_view testo = "Firmato");

}  // namespace velocarta::fixture
