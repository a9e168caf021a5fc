#pragma once
// Documents for the analysis tests, written with the PDF fixture builder: pages of text lines,
// and text drawn as an image (a scanned page, a stamp), rendered by the real PDFium so that the
// OCR reads pixels a scanner could have made.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "state/progresso.hpp"
#include "state/state.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::prova {

// One line of text, its baseline's left end at (x, y) in PDF points (y upwards).
struct Riga {
    double x = 0;
    double y = 0;
    std::string testo;  // UTF-8, Latin-1 characters only
    double dimensione = 12;
};

// How each line is written: one Tj, one TJ run of positioned glyphs with kerning as browsers
// and office suites write a line (fixture::testo_tj), one Tj a word (fixture::testo_parole), or
// the kerned run in a font set with ligatures, ff, fi, fl, ffi and ffl one glyph each
// (fixture::testo_tj_legature).
enum class Scrittura { tj, tj_crenato, parole, legature };

// The lines as page content, in Helvetica (the ligatures in fixture::FONT_LEGATURE).
std::string contenuto(const std::vector<Riga>& righe, Scrittura scrittura = Scrittura::tj);

// The rectangle a person draws with a rectangle tool over the first occurrence of `parola` in the
// line: from the left edge of its first letter's ink to the right edge of its last letter's, from
// the font's descender to the top of its capitals (Helvetica: 207 and 718 thousandths of the size
// below and above the baseline), as x0, y0, x1, y1 in PDF points, y upwards. Where the letters'
// ink lies is PDFium's answer for the line written alone the same way.
std::array<double, 4> riquadro_sulle_lettere(const Riga& riga, std::string_view parola,
                                             Scrittura scrittura);

// Lines from the top of an A4 page, the first `dall_alto` points below its top edge, 16 points
// apart, at the left margin.
std::vector<Riga> righe_di_testo(std::initializer_list<const char*> testi, double dall_alto = 80);

// An A4 page of those lines.
fixture::PaginaFixture pagina_di_righe(const std::vector<Riga>& righe,
                                       Scrittura scrittura = Scrittura::tj);

// A page of running text as a court writes it: lines of about 80 characters (names, an address,
// dates, a case number), the first `dall_alto` points below the top of an A4 page, 20 points
// apart at size 11.
std::vector<Riga> testo_denso(double dall_alto = 70, int righe = 36, double dimensione = 11);

enum class TipoImmagine { grigia, maschera };

// The lines drawn at `dpi` into an image of w × h points (the lines' coordinates are those of
// the image's own box), added to the builder; `disegno` draws it with its bottom-left corner at
// (x, y) under the resource name `nome`, and `risorsa` is the entry for /XObject.
struct Immagine {
    std::string risorsa;
    std::string disegno;
};
Immagine immagine_di_righe(fixture::CostruttorePdf& costruttore, std::string_view nome,
                           const std::vector<Riga>& righe, double x, double y, double w, double h,
                           TipoImmagine tipo, std::uint32_t dpi = 200);

// An A4 page whose lines exist only as a grey image: a scanned page.
fixture::PaginaFixture pagina_scansionata(fixture::CostruttorePdf& costruttore,
                                          const std::vector<Riga>& righe);

// An A4 text page with a stamp: the lines of `timbro` drawn as ink over the page in the box
// (x, y, w, h), the coordinates of those lines being the box's own.
fixture::PaginaFixture pagina_con_timbro(fixture::CostruttorePdf& costruttore,
                                         const std::vector<Riga>& testo,
                                         const std::vector<Riga>& timbro, double x, double y,
                                         double w, double h);

// A German ruling's first page and a page whose stamp's ink lies over the end of its first lines;
// the case number and the name the stamp carries are written, with their label and title, in the
// text only.
std::string documento_con_timbro();

// A filled text field: its name, its value and its rectangle in PDF points.
struct Campo {
    std::string nome;
    std::string valore;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// Text fields whose appearances show their values, added to the builder with the form that
// lists them: `voci_pagina` goes into the page's dictionary, `voce_catalogo` into the catalog's.
struct Modulo {
    std::string voci_pagina;
    std::string voce_catalogo;
};
Modulo modulo(fixture::CostruttorePdf& costruttore, const std::vector<Campo>& campi);

// A builder whose objects 1 and 2 are kept for pdf_semplice's catalog and page tree.
fixture::CostruttorePdf costruttore_documento();

// Progress reports as they arrive, in order.
class Registro {
  public:
    state::ProgressSink sink();
    std::vector<state::Progresso> ricevuti() const;

  private:
    struct Ricevuti {
        std::mutex mutex;
        std::vector<state::Progresso> elenco;
    };
    // Shared with the sink, which may outlive the register in the slot.
    std::shared_ptr<Ricevuti> ricevuti_ = std::make_shared<Ricevuti>();
};

// An empty document session: its document is closed, so it has no pages.
testo::Uuid registra_senza_pagine(state::AppState& stato);

}  // namespace velocarta::prova
