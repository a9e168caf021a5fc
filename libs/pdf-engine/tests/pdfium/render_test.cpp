/*
 * Builds small PDFs with the fixture writer, renders their pages and checks the size, orientation,
 * colours and refusals that come back. The fixture's apri writes the bytes into a temporary folder
 * and opens them, then render_pdf_page turns a page index, a dpi and flags into a raster of RGB
 * bytes. Most pixel checks run at 72 dpi, where one point is one pixel. PDF heights count up from
 * the bottom while raster rows count down from the top, so a point at height y lies at row (page
 * height - y).
 */
#include "pdfium/render.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "pdfium/documenti_prova.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::pdf {
namespace {

namespace fs = std::filesystem;
using fixture::PaginaFixture;
using prova::Rgb;

constexpr Rgb BIANCO{255, 255, 255};

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override { prova::richiedi_pdfium(); }

    // Returns an owned document by moving it out of the result. A failed open is recorded with
    // EXPECT, which lets a function with a return value carry on, and an empty PdfDocument goes
    // back so that the test's own assertions fail next.
    PdfDocument apri(std::string_view nome, const std::string& contenuto) {
        fixture::scrivi_file(cartella_ / nome, contenuto);
        auto documento = open_pdf_file(cartella_ / nome);
        EXPECT_TRUE(documento.has_value());
        return documento ? std::move(*documento) : PdfDocument{};
    }

    fixture::CartellaTemporanea cartella_;
};

TEST_F(RenderTest, SizesFollowTheResolutionRoundedUp) {
    PaginaFixture a4;
    PaginaFixture dispari;
    dispari.larghezza = 595.28;
    dispari.altezza = 841.89;
    PaginaFixture ruotata;
    ruotata.rotate = 90;
    PaginaFixture ritagliata;
    // The box is 144 by 72 points, so at 144 dpi, two pixels a point, the raster must be 288 by
    // 144 whatever the size of the page around it.
    ritagliata.cropbox = std::array<double, 4>{100, 100, 244, 172};
    auto documento = apri("misure.pdf", fixture::pdf_semplice({a4, dispari, ruotata, ritagliata}));

    struct Caso {
        PageIndex pagina;
        std::uint32_t dpi;
        std::uint32_t larghezza, altezza;
        const char* perche;
    };
    // Sides are points * dpi / 72, rounded up: 595 * 150 / 72 = 1239.58 gives 1240 and 842 * 150 /
    // 72 = 1754.17 gives 1755. At 72 dpi 595.28 becomes 596, while 841.89 becomes 842. The first
    // column is the index in the list of pages passed to pdf_semplice above, so the two orders
    // must stay in step.
    constexpr Caso casi[] = {
        {0, 72, 595, 842, "A4 at 72 dpi"},
        {0, 150, 1240, 1755, "A4 at 150 dpi, rounded up"},
        {0, 300, 2480, 3509, "A4 at 300 dpi, rounded up"},
        {1, 72, 596, 842, "fractional page box"},
        {2, 72, 842, 595, "rotation 1 swaps the sides"},
        {3, 144, 288, 144, "the crop box alone"},
    };
    for (const auto& caso : casi) {
        const auto raster = render_pdf_page(documento, caso.pagina, caso.dpi, RENDER_PLAIN);
        ASSERT_TRUE(raster.has_value()) << caso.perche;
        EXPECT_EQ(raster->width, caso.larghezza) << caso.perche;
        EXPECT_EQ(raster->height, caso.altezza) << caso.perche;
        // Three bytes a pixel and nothing between rows: 595 by 842 gives 1502970 bytes. Starting
        // the product with a size_t keeps it from being computed in 32 bits.
        EXPECT_EQ(raster->pixels.size(), std::size_t{3} * caso.larghezza * caso.altezza)
            << caso.perche;
    }
}

TEST_F(RenderTest, TheFourRotationsPutTheTopEdgeWhereAViewerDoes) {
    // A black band along the top edge of the unrotated page.
    std::vector<PaginaFixture> pagine;
    // Pages are appended in this order, and casi below is indexed by page number, so both lists
    // must change together.
    for (const int giri : {0, 90, 180, 270}) {
        PaginaFixture pagina;
        pagina.larghezza = 200;
        pagina.altezza = 100;
        pagina.rotate = giri;
        // The band covers heights 90 to 100 of a page 100 points high, which are raster rows 0 to
        // 9 when the page is upright.
        pagina.contenuto = fixture::rettangolo_nero(0, 90, 200, 100);
        pagine.push_back(pagina);
    }
    auto documento = apri("giri.pdf", fixture::pdf_semplice(pagine));
    struct Caso {
        std::uint32_t larghezza, altezza;
        std::uint32_t x0, y0, x1, y1;  // where the band must be, in raster pixels
        const char* perche;
    };
    // A clockwise quarter turn moves the top edge to the right: the raster becomes 100 by 200 and
    // the band takes columns 90 to 99 over its full height.
    constexpr Caso casi[] = {
        {200, 100, 0, 0, 200, 10, "upright: along the top"},
        {100, 200, 90, 0, 100, 200, "a quarter turn: along the right edge"},
        {200, 100, 0, 90, 200, 100, "half a turn: along the bottom"},
        {100, 200, 0, 0, 10, 200, "three quarters: along the left edge"},
    };
    for (PageIndex i = 0; i < 4; ++i) {
        const auto& caso = casi[i];
        const auto raster = render_pdf_page(documento, i, 72, RENDER_PLAIN);
        ASSERT_TRUE(raster.has_value()) << caso.perche;
        ASSERT_EQ(raster->width, caso.larghezza) << caso.perche;
        ASSERT_EQ(raster->height, caso.altezza) << caso.perche;
        // The measured area is one pixel smaller on each side, so blended pixels at the band's
        // edge do not count against the 99 percent.
        EXPECT_GT(prova::quota_scura(*raster, caso.x0 + 1, caso.y0 + 1, caso.x1 - 1, caso.y1 - 1),
                  0.99)
            << caso.perche;
        // The band is 2000 of 20000 pixels, a share of 0.10. The limit of 0.11 leaves a little
        // room at the edges and fails if anything else is painted dark.
        EXPECT_LT(prova::quota_scura(*raster, 0, 0, raster->width, raster->height), 0.11)
            << caso.perche;
    }
}

TEST_F(RenderTest, BackgroundIsWhiteAndPixelsAreRgbWithoutGaps) {
    // A width of 33 pixels makes PDFium pad its rows; the raster has none. A red square at the
    // top left shows the byte order.
    PaginaFixture pagina;
    // 33 pixels of three bytes make 99 bytes, which is not a multiple of four.
    pagina.larghezza = 33;
    pagina.altezza = 20;
    // The square covers heights 10 to 20 of a 20 point page, so it fills columns 0 to 9 of rows 0
    // to 9. Of the pixels read below, (5, 5) is inside it, (20, 5) to its right and (5, 15) under
    // it.
    pagina.contenuto = "1 0 0 rg 0 10 10 10 re f\n";
    auto documento = apri("rosso.pdf", fixture::pdf_semplice({pagina}));
    const auto raster = render_pdf_page(documento, 0, 72, RENDER_PLAIN);
    ASSERT_TRUE(raster.has_value());
    ASSERT_EQ(raster->width, 33u);
    EXPECT_EQ(prova::pixel(*raster, 5, 5), (Rgb{255, 0, 0}));
    EXPECT_EQ(prova::pixel(*raster, 20, 5), BIANCO);
    EXPECT_EQ(prova::pixel(*raster, 5, 15), BIANCO);
    // The last pixel of the last row: padding left in the raster would shift later rows further
    // and further from their expected place.
    EXPECT_EQ(prova::pixel(*raster, 32, 19), BIANCO);
}

TEST_F(RenderTest, ACropBoxShowsOnlyItsPart) {
    PaginaFixture pagina;
    pagina.cropbox = std::array<double, 4>{100, 100, 200, 200};
    // The first rectangle fills the upper half of the crop box, heights 150 to 200. The second
    // fills the page left of x = 100 and would appear only if the raster reached beyond the box.
    pagina.contenuto =
        fixture::rettangolo_nero(100, 150, 200, 200) + fixture::rettangolo_nero(0, 0, 100, 842);
    auto documento = apri("ritaglio.pdf", fixture::pdf_semplice({pagina}));
    const auto raster = render_pdf_page(documento, 0, 72, RENDER_PLAIN);
    ASSERT_TRUE(raster.has_value());
    ASSERT_EQ(raster->width, 100u);
    // Rows 49 and 50, where black meets white, are left out of both measurements.
    EXPECT_GT(prova::quota_scura(*raster, 0, 0, 100, 49), 0.99);   // the upper half of the crop box
    EXPECT_EQ(prova::quota_scura(*raster, 0, 51, 100, 100), 0.0);  // the band left of it stays out
}

TEST_F(RenderTest, FormFieldsAreDrawnWithAndWithoutTheAnnotationFlag) {
    // The field's appearance is a black rectangle at (100, 600)-(300, 640) in points.
    auto con_form = apri("modulo.pdf", fixture::pdf_campo_testo({100, 600, 300, 640}));
    ASSERT_NE(con_form.form_handle(), nullptr);
    // Both flag values must give the same black field, since form fields do not depend on the
    // annotation flag. Heights 600 to 640 are rows 202 to 242 of the 842 point page, and the
    // measured area stays two pixels inside.
    for (const std::uint32_t flags : {RENDER_PLAIN, RENDER_ANNOTATIONS}) {
        const auto raster = render_pdf_page(con_form, 0, 72, flags);
        ASSERT_TRUE(raster.has_value());
        EXPECT_GT(prova::quota_scura(*raster, 102, 204, 298, 240), 0.99) << "flags " << flags;
    }
    // Control: without an interactive form there is no form environment, and the page content
    // alone does not paint the widget.
    auto senza_form =
        apri("senza.pdf", fixture::pdf_campo_testo({100, 600, 300, 640}, fixture::ConAcroForm::no));
    EXPECT_EQ(senza_form.form_handle(), nullptr);
    const auto semplice = render_pdf_page(senza_form, 0, 72, RENDER_PLAIN);
    ASSERT_TRUE(semplice.has_value());
    EXPECT_EQ(prova::quota_scura(*semplice, 102, 204, 298, 240), 0.0);
}

TEST_F(RenderTest, OnlyAPageWithAnnotationsCanDrawMoreWithTheFlag) {
    // A square annotation whose appearance fills (100, 600)-(300, 640) in black.
    fixture::CostruttorePdf costruttore;
    costruttore.riserva();
    costruttore.riserva();
    // Objects are added from the inside out, because the number returned here goes into the
    // annotation's /AP entry and the annotation's number into the page's /Annots. The /BBox has
    // the size of the /Rect, so the appearance is drawn unscaled.
    const int aspetto = costruttore.aggiungi_stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 200 40]", "0 g 0 0 200 40 re f");
    const int nota = costruttore.aggiungi(fmt::format(
        "<< /Type /Annot /Subtype /Square /Rect [100 600 300 640] /AP << /N {} 0 R >> >>",
        aspetto));
    PaginaFixture annotata;
    annotata.voci_extra = fmt::format("/Annots [{} 0 R]", nota);
    auto documento = apri(
        "note.pdf", fixture::pdf_semplice({annotata, PaginaFixture{}}, "", std::move(costruttore)));

    const auto con_note = page_has_annotations(documento, 0);
    ASSERT_TRUE(con_note.has_value());
    EXPECT_TRUE(*con_note);
    const auto piana = render_pdf_page(documento, 0, 72, RENDER_PLAIN);
    const auto con_flag = render_pdf_page(documento, 0, 72, RENDER_ANNOTATIONS);
    ASSERT_TRUE(piana.has_value() && con_flag.has_value());
    EXPECT_EQ(prova::quota_scura(*piana, 102, 204, 298, 240), 0.0);
    EXPECT_GT(prova::quota_scura(*con_flag, 102, 204, 298, 240), 0.99);

    const auto senza_note = page_has_annotations(documento, 1);
    ASSERT_TRUE(senza_note.has_value());
    EXPECT_FALSE(*senza_note);
    // Pages count from 0, so index 2 is the first one past a document of two pages. The error
    // carries the index asked for and then the page count.
    const auto fuori = page_has_annotations(documento, 2);
    ASSERT_FALSE(fuori.has_value());
    EXPECT_EQ(fuori.error(), page_index_error(2, 2));
}

TEST_F(RenderTest, RefusedRendersAndTheirTexts) {
    PaginaFixture enorme;  // 200 by 200 inches: about 3.7 billion pixels at 300 dpi
    enorme.larghezza = 14400;
    enorme.altezza = 14400;
    auto documento = apri("enorme.pdf", fixture::pdf_semplice({enorme}));
    // 14400 points at 300 dpi are 60000 pixels a side. The refusal must arrive as an error value
    // with this exact text.
    const auto grande = render_pdf_page(documento, 0, 300, RENDER_PLAIN);
    ASSERT_FALSE(grande.has_value());
    EXPECT_EQ(messaggio(grande.error()),
              "fallimento di rendering: PdfiumLibraryInternalError(Unknown)");

    const auto fuori = render_pdf_page(documento, 1, 72, RENDER_PLAIN);
    ASSERT_FALSE(fuori.has_value());
    EXPECT_EQ(fuori.error(), page_index_error(1, 1));

    // This comes after the other renders because the document cannot be used again. Rendering a
    // closed document must return an error too.
    close_pdf_document(documento);
    const auto chiuso = render_pdf_page(documento, 0, 72, RENDER_PLAIN);
    ASSERT_FALSE(chiuso.has_value());
    EXPECT_EQ(messaggio(chiuso.error()), "errore PDFium: documento PDFium gia' chiuso");

    EXPECT_EQ(invalid_dpi_message(1500), "risoluzione non valida: 1500 dpi (ammesso 72-1200)");
}

TEST(RasterSizeTest, SaturatesInsteadOfWrapping) {
    // Sizes that do not fit are clamped: 1e12 points at 1200 dpi exceed 32 bits and become
    // 4294967295, while 1 point gives 16.67, rounded up to 17. A side that is not a number counts
    // as 0 and leaves the other side unaffected.
    EXPECT_EQ(raster_size(PageGeometry{0, 0, 0, 842, 0}, 72), (RasterSize{0, 842}));
    EXPECT_EQ(raster_size(PageGeometry{0, 0, 1e12, 1, 0}, 1200), (RasterSize{4294967295u, 17}));
    EXPECT_EQ(raster_size(PageGeometry{0, 0, std::nan(""), 10, 0}, 72), (RasterSize{0, 10}));
}

}  // namespace
}  // namespace velocarta::pdf
