/*
 * Checks how page boxes and rotations are read from a PDF and how a box on the page is turned into
 * display coordinates. The geometry tests write PDFs, open them and compare page_geometry with a
 * table, and one of them also renders the page to see that the pixels agree with the box. The
 * rotate_box tests are pure arithmetic on hand-made PageGeometry values and need neither a file
 * nor the library.
 */
#include "pdfium/page.hpp"

#include <gtest/gtest.h>

#include "pdfium/documenti_prova.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::pdf {
namespace {

using fixture::PaginaFixture;
using testo::DocumentRect;

TEST(PageGeometryTest, PageBoxesAndRotations) {
    prova::richiedi_pdfium();
    PaginaFixture ritagliata;
    ritagliata.cropbox = std::array<double, 4>{50, 60, 300, 400};
    PaginaFixture rovesciata;  // crop box corners given the wrong way round
    rovesciata.cropbox = std::array<double, 4>{300, 400, 50, 60};
    // The order here is the page order, and `casi` below is matched to it by index: a page added
    // to one needs its row at the same place in the other.
    std::vector<PaginaFixture> pagine = {PaginaFixture{}, ritagliata, rovesciata};
    for (const int giri : {90, 180, 270}) {
        PaginaFixture ruotata;
        ruotata.rotate = giri;
        pagine.push_back(ruotata);
    }
    PaginaFixture piccola;
    piccola.larghezza = 595.28;
    piccola.altezza = 841.89;
    pagine.push_back(piccola);

    fixture::CartellaTemporanea cartella;
    fixture::scrivi_file(cartella / "pagine.pdf", fixture::pdf_semplice(pagine));
    auto documento = open_pdf_file(cartella / "pagine.pdf");
    ASSERT_TRUE(documento.has_value());

    struct Caso {
        PageGeometry atteso;
        const char* perche;
    };
    // The last number is the rotation in quarter turns. A rotated page keeps its unrotated box,
    // 595 by 842, even for 90 and 270 degrees.
    const Caso casi[] = {
        {{0, 0, 595, 842, 0}, "media box alone"},
        {{50, 60, 300, 400, 0}, "the crop box wins over the larger media box"},
        {{50, 60, 300, 400, 0}, "crop box corners normalised"},
        {{0, 0, 595, 842, 1}, "/Rotate 90"},
        {{0, 0, 595, 842, 2}, "/Rotate 180"},
        {{0, 0, 595, 842, 3}, "/Rotate 270"},
        {{0, 0, static_cast<double>(595.28f), static_cast<double>(841.89f), 0},
         "single precision widened"},
    };
    for (PageIndex i = 0; i < std::size(casi); ++i) {
        const auto geometria = page_geometry(*documento, i);
        ASSERT_TRUE(geometria.has_value()) << casi[i].perche;
        EXPECT_EQ(*geometria, casi[i].atteso) << casi[i].perche;
    }
    // Seven pages were written, so 7 is the first index out of range.
    const auto fuori = page_geometry(*documento, 7);
    ASSERT_FALSE(fuori.has_value());
    EXPECT_EQ(fuori.error(), page_index_error(7, 7));
}

// Pages whose boxes cannot be used as they stand are shown as readers show them: the crop box
// cut to the media box, the media box when the crop box is empty or wholly outside it, a letter
// page when the media box is empty too; a box the page tree hands down counts as the page's
// own. The raster covers exactly that box, so the line drawn at (72, 300) lies where the box
// puts it.
TEST(PageGeometryTest, UnusableBoxesAsReadersShowThem) {
    prova::richiedi_pdfium();
    const fixture::CartellaTemporanea cartella;
    const std::string riga = fixture::testo_in(72, 300, "Herr Hans Muster");
    // The objects refer to each other by number: the page tree names the page as object 4 and the
    // page names its content as object 3. With 1 and 2 set by hand, the stream must be added
    // before the page.
    fixture::CostruttorePdf ereditato;  // the crop box given by the page tree
    ereditato.imposta(1, "<< /Type /Catalog /Pages 2 0 R >>");
    ereditato.imposta(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 /CropBox [50 50 300 400] >>");
    ereditato.aggiungi_stream("", riga);
    ereditato.aggiungi(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 3 0 R /Resources << "
        "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>");
    struct Caso {
        std::string pdf;
        PageIndex pagina;
        PageGeometry atteso;
        const char* perche;
    };
    const std::string danneggiato = fixture::pdf_riquadri_inutilizzabili();
    const auto con_ritaglio = [&](std::array<double, 4> ritaglio) {
        return fixture::pdf_semplice({PaginaFixture{.contenuto = riga, .cropbox = ritaglio}});
    };
    // In the cut case the corner (-100, -100) moves to the media box's (0, 0), while (300, 400)
    // already lies inside and stays.
    const Caso casi[] = {
        {danneggiato, 0, {0, 0, 612, 792, 0}, "an empty media box: a letter page"},
        {danneggiato, 1, {0, 0, 595, 842, 0}, "a crop box outside the media box: the media box"},
        {danneggiato, 2, {0, 0, 612, 792, 0}, "both: a letter page"},
        {con_ritaglio({0, 0, 0, 0}), 0, {0, 0, 595, 842, 0}, "an empty crop box"},
        {con_ritaglio({-100, -100, 300, 400}),
         0,
         {0, 0, 300, 400, 0},
         "a crop box cut to the media box"},
        {ereditato.costruisci(1), 0, {50, 50, 300, 400, 0}, "a crop box of the page tree"},
    };
    int numero = 0;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.perche);
        // The counter gives each case its own file, so no document is overwritten by the next
        // case.
        const auto percorso = cartella / ("pagina" + std::to_string(numero++) + ".pdf");
        fixture::scrivi_file(percorso, caso.pdf);
        auto documento = open_pdf_file(percorso);
        ASSERT_TRUE(documento.has_value());
        for (int volta = 0; volta < 2; ++volta) {  // the same when the page is loaded again
            const auto geometria = page_geometry(*documento, caso.pagina);
            ASSERT_TRUE(geometria.has_value()) << messaggio(geometria.error());
            EXPECT_EQ(*geometria, caso.atteso);
        }
        const auto raster = render_pdf_page(*documento, caso.pagina, 72, RENDER_PLAIN);
        ASSERT_TRUE(raster.has_value()) << messaggio(raster.error());
        const auto& g = caso.atteso;
        EXPECT_EQ(raster->width, static_cast<std::uint32_t>(g.x1 - g.x0));
        EXPECT_EQ(raster->height, static_cast<std::uint32_t>(g.y1 - g.y0));
        // The line's first word, its baseline 300 points above the box's lower edge.
        const auto x = static_cast<std::uint32_t>(72 - g.x0);
        // Rows count down from the box's upper edge. For the page-tree box, x = 72 - 50 = 22 and y
        // = 400 - 300 = 100, so ink is sought in rows 91 to 100 and white in rows 120 to 129. Both
        // values are unsigned: a new case needs x0 of at most 72 and y1 of at least 309.
        const auto y = static_cast<std::uint32_t>(g.y1 - 300);
        EXPECT_GT(prova::quota_scura(*raster, x, y - 9, x + 25, y + 1), 0.1);
        EXPECT_EQ(prova::quota_scura(*raster, x, y + 20, x + 25, y + 30), 0.0) << "white below";
    }
}

TEST(RotateBoxTest, FourRotationsOfOneBox) {
    struct Caso {
        std::uint8_t rotazione;
        DocumentRect atteso;
    };
    // The results are measured from the top left corner, with y downwards. For the box (100,
    // 700)-(200, 720), no turn gives y from 842 - 720 = 122 to 142; one turn swaps the axes; two
    // give x from 595 - 200 = 395 to 495; three give x from 122 to 142 and y from 395 to 495.
    constexpr Caso casi[] = {
        {0, {100, 122, 200, 142}},
        {1, {700, 100, 720, 200}},
        {2, {395, 700, 495, 720}},
        {3, {122, 395, 142, 495}},
    };
    for (const auto& caso : casi) {
        const PageGeometry pagina{0, 0, 595, 842, caso.rotazione};
        EXPECT_EQ(rotate_box(pagina, 100, 700, 200, 720), caso.atteso) << int(caso.rotazione);
        // The same box by its opposite corners: the order in which corners are given must not
        // matter.
        EXPECT_EQ(rotate_box(pagina, 200, 720, 100, 700), caso.atteso)
            << "reversed, " << int(caso.rotazione);
    }
}

TEST(RotateBoxTest, AnOffsetPageBoxAndANaNCorner) {
    // The page box's own origin is subtracted: the full box becomes 300 - 50 = 250 wide and 400 -
    // 60 = 340 high, starting at zero. The quarter turn below swaps the two sizes.
    const PageGeometry ritagliata{50, 60, 300, 400, 0};
    EXPECT_EQ(rotate_box(ritagliata, 50, 400, 300, 60), (DocumentRect{0, 0, 250, 340}));
    const PageGeometry ruotata{50, 60, 300, 400, 1};
    EXPECT_EQ(rotate_box(ruotata, 50, 60, 300, 400), (DocumentRect{0, 0, 340, 250}));
    // The NaN is dropped in favour of the other corner, so both x edges become 200. std::min or
    // std::max with the NaN as first argument would return the NaN, so the order of comparison
    // matters in rotate_box.
    const auto con_nan = rotate_box(PageGeometry{0, 0, 595, 842, 0}, std::nan(""), 700, 200, 720);
    EXPECT_EQ(con_nan.x0, 200);
    EXPECT_EQ(con_nan.x1, 200);
}

}  // namespace
}  // namespace velocarta::pdf
