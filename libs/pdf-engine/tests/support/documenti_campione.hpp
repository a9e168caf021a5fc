#pragma once
// Sample documents more than one test suite feeds to PDFium: a black rectangle, a filled text
// field drawn as a black box, a signed document, a redaction marked but never applied.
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

// A one-page document with one signature field; its page shows `testo` as one line.
std::string pdf_firmato(std::string_view testo = "Firmato");

}  // namespace velocarta::fixture
