// QR codes drawn on PDF pages, rendered by the real PDFium at 300 dpi and read back by the QR
// reader of the text model: the path a page takes through the analysis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "pdfium/library.hpp"
#include "pdfium/page.hpp"
#include "pdfium/render.hpp"
#include "qr/codici_qr.hpp"
#include "qr/copre_codice.hpp"
#include "qr/qrencode_fixture.hpp"
#include "support/pdf_fixture.hpp"
#include "testo/immagine_grigia.hpp"

namespace velocarta::pdf {
namespace {

using qr::prova::moduli_qr;
using testo::DocumentRect;

// At 300 dpi a module is 12.5 pixels wide.
constexpr double MODULO = 3.0;  // points a module

// Writes plain decimals, because PDF content streams do not accept exponents. Four places are
// ample here: 3 * cos 25° is written as 2.7189.
std::string numero(double valore) {
    char testo[32];
    std::snprintf(testo, sizeof testo, "%.4f", valore);
    return testo;
}

// The code's dark modules as filled squares, its bottom-left corner at (x, y) in PDF points,
// turned counter-clockwise by `gradi` about that corner.
std::string disegno_qr(const qr::prova::Moduli& moduli, double x, double y, double gradi = 0.0) {
    // The cosine and sine already carry the module size, so the matrix scales and turns in one
    // step. The loops below can then work in whole modules, one unit each. Without a turn the
    // matrix is 3 0 0 3 x y.
    const double a = gradi * M_PI / 180.0;
    const double c = std::cos(a) * MODULO;
    const double s = std::sin(a) * MODULO;
    std::string contenuto = "q " + numero(c) + " " + numero(s) + " " + numero(-s) + " " +
                            numero(c) + " " + numero(x) + " " + numero(y) + " cm 0 g\n";
    const std::size_t n = moduli.size();
    for (std::size_t riga = 0; riga < n; ++riga) {
        for (std::size_t colonna = 0; colonna < n; ++colonna) {
            if (!moduli[riga][colonna]) continue;
            // Row 0 of the matrix is the top of the code while PDF heights grow upwards, hence n -
            // 1 - riga: in a code of 21 modules the top row is drawn at height 20.
            contenuto += std::to_string(colonna) + " " + std::to_string(n - 1 - riga) + " 1 1 re\n";
        }
    }
    // The squares form one path, filled once. Q undoes the matrix set after q; otherwise a second
    // code on the same page would be placed relative to the first.
    return contenuto + "f Q\n";
}

// What was read from one page, along with the geometry the tests need to convert expected boxes
// from PDF points to display coordinates.
struct Pagina {
    std::vector<testo::Entita> entita;
    PageGeometry geometria;
};

class QrPaginaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto caricata = load_pdfium_library();
        ASSERT_TRUE(caricata.has_value()) << messaggio(caricata.error());
    }

    // Renders every page at 300 dpi and reads its codes, as the analysis does.
    std::vector<Pagina> leggi(const std::vector<fixture::PaginaFixture>& pagine) {
        fixture::scrivi_file(cartella_ / "qr.pdf", fixture::pdf_semplice(pagine));
        auto documento = open_pdf_file(cartella_ / "qr.pdf");
        EXPECT_TRUE(documento.has_value());
        // ASSERT cannot be used in a function that returns a value, so failures are recorded with
        // EXPECT and an empty list goes back. Callers must check the number of pages before
        // indexing it.
        if (!documento) return {};
        std::vector<Pagina> risultato;
        for (PageIndex i = 0; i < pagine.size(); ++i) {
            const auto geometria = page_geometry(*documento, i);
            const auto raster = render_pdf_page(*documento, i, 300, RENDER_PLAIN);
            EXPECT_TRUE(geometria && raster);
            if (!geometria || !raster) return {};
            // The reader gets the grey pixels together with the page's displayed size in points,
            // so its boxes come back in points and not in pixels. Displayed sizes matter on
            // rotated pages, where the sides are swapped.
            auto grigia = testo::rgb_in_grigio(raster->width, raster->height, raster->pixels);
            risultato.push_back(
                {qr::detect_qr_codes({std::move(grigia)}, i, displayed_width(*geometria),
                                     displayed_height(*geometria)),
                 *geometria});
        }
        return risultato;
    }

    fixture::CartellaTemporanea cartella_;
};

// The shared coverage check, at this file's module size.
void copre(const DocumentRect& box, const DocumentRect& codice, const std::string& dove) {
    qr::prova::copre_il_codice(box, codice, MODULO, dove);
}

TEST_F(QrPaginaTest, TwoCodesOnOnePageInDisplayCoordinates) {
    const auto fattura = moduli_qr("SPC 0200 1 CH4431999123000889012");
    const auto secondo = moduli_qr("SECONDO CODICE");
    fixture::PaginaFixture pagina;
    // Ordinary text shares the page with the codes and must not add an entity.
    pagina.contenuto = fixture::testo_in(72, 780, "Polizza di versamento") +
                       disegno_qr(fattura, 72, 500) + disegno_qr(secondo, 350, 100);
    const auto pagine = leggi({pagina});
    ASSERT_EQ(pagine.size(), 1U);
    auto entita = pagine[0].entita;
    ASSERT_EQ(entita.size(), 2U);
    // Sorting by left edge, 72 before 350, makes the checks below independent of the order in
    // which the reader finds the codes.
    std::ranges::sort(entita, {}, [](const testo::Entita& e) { return e.rects[0].x0; });
    for (const auto& e : entita) {
        EXPECT_EQ(e.kind, testo::Tipo::codice_qr);
        EXPECT_EQ(e.text, "[codice QR]");
        EXPECT_EQ(e.page, 0U);
        ASSERT_EQ(e.rects.size(), 1U);
    }
    // y downwards from the top of the 842 pt page.
    const double l1 = MODULO * fattura.size();
    const double l2 = MODULO * secondo.size();
    // A code whose bottom edge is 500 points above the page's foot has its lower edge at 842 - 500
    // = 342 in display coordinates, and its upper edge l1 above that.
    copre(entita[0].rects[0], {72, 842 - 500 - l1, 72 + l1, 842 - 500}, "QR bill");
    copre(entita[1].rects[0], {350, 842 - 100 - l2, 350 + l2, 842 - 100}, "second code");
}

TEST_F(QrPaginaTest, RotatedCodeAndRotatedPage) {
    const auto moduli = moduli_qr("CODICE GIRATO");
    const double lato = MODULO * moduli.size();
    fixture::PaginaFixture girato;
    // The turn is about the bottom-left corner, so that corner stays at (250, 400) and the others
    // move around it.
    girato.contenuto = disegno_qr(moduli, 250, 400, 25.0);
    fixture::PaginaFixture pagina_ruotata;
    pagina_ruotata.rotate = 90;
    pagina_ruotata.contenuto = disegno_qr(moduli, 100, 600);
    const auto pagine = leggi({girato, pagina_ruotata});
    ASSERT_EQ(pagine.size(), 2U);

    ASSERT_EQ(pagine[0].entita.size(), 1U);
    // The corners of the square turned by 25° about (250, 400), in PDF points.
    const double c = std::cos(25.0 * M_PI / 180.0) * lato;
    const double s = std::sin(25.0 * M_PI / 180.0) * lato;
    // A corner (u, v) of the upright square moves to (u cos - v sin, u sin + v cos). The
    // bottom-right corner thus shifts by (c, s), the top-left by (-s, c) and the top-right by
    // their sum. The same index in xs and ys is the same corner.
    const double xs[] = {250, 250 + c, 250 - s, 250 + c - s};
    const double ys[] = {400, 400 + s, 400 + c, 400 + s + c};
    // Found boxes are upright, so the expectation is the upright box around the turned square: x
    // from 250 - s to 250 + c, y from 400 to 400 + s + c. rotate_box then takes it from PDF points
    // to display coordinates.
    const DocumentRect atteso = rotate_box(
        pagine[0].geometria, *std::ranges::min_element(xs), *std::ranges::min_element(ys),
        *std::ranges::max_element(xs), *std::ranges::max_element(ys));
    copre(pagine[0].entita[0].rects[0], atteso, "code turned by 25 degrees");

    ASSERT_EQ(pagine[1].entita.size(), 1U);
    EXPECT_EQ(pagine[1].entita[0].page, 1U);
    // The box is given as drawn, before the page's own rotation; the page geometry passed to
    // rotate_box accounts for the quarter turn.
    copre(pagine[1].entita[0].rects[0],
          rotate_box(pagine[1].geometria, 100, 600, 100 + lato, 600 + lato),
          "page turned a quarter");
}

TEST_F(QrPaginaTest, PageWithoutCodesGivesNothing) {
    fixture::PaginaFixture pagina;
    pagina.contenuto = fixture::testo_in(72, 700, "Nessun codice su questa pagina");
    const auto pagine = leggi({pagina});
    // An empty list of pages would mean that reading failed, so this must hold before an empty
    // list of codes can count as a result.
    ASSERT_EQ(pagine.size(), 1U);
    EXPECT_TRUE(pagine[0].entita.empty());
}

}  // namespace
}  // namespace velocarta::pdf
