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
    const auto fuori = page_geometry(*documento, 7);
    ASSERT_FALSE(fuori.has_value());
    EXPECT_EQ(fuori.error(), page_index_error(7, 7));
}

TEST(RotateBoxTest, FourRotationsOfOneBox) {
    struct Caso {
        std::uint8_t rotazione;
        DocumentRect atteso;
    };
    constexpr Caso casi[] = {
        {0, {100, 122, 200, 142}},
        {1, {700, 100, 720, 200}},
        {2, {395, 700, 495, 720}},
        {3, {122, 395, 142, 495}},
    };
    for (const auto& caso : casi) {
        const PageGeometry pagina{0, 0, 595, 842, caso.rotazione};
        EXPECT_EQ(rotate_box(pagina, 100, 700, 200, 720), caso.atteso) << int(caso.rotazione);
        EXPECT_EQ(rotate_box(pagina, 200, 720, 100, 700), caso.atteso)
            << "reversed, " << int(caso.rotazione);
    }
}

TEST(RotateBoxTest, AnOffsetPageBoxAndANaNCorner) {
    const PageGeometry ritagliata{50, 60, 300, 400, 0};
    EXPECT_EQ(rotate_box(ritagliata, 50, 400, 300, 60), (DocumentRect{0, 0, 250, 340}));
    const PageGeometry ruotata{50, 60, 300, 400, 1};
    EXPECT_EQ(rotate_box(ruotata, 50, 60, 300, 400), (DocumentRect{0, 0, 340, 250}));
    const auto con_nan = rotate_box(PageGeometry{0, 0, 595, 842, 0}, std::nan(""), 700, 200, 720);
    EXPECT_EQ(con_nan.x0, 200);
    EXPECT_EQ(con_nan.x1, 200);
}

}  // namespace
}  // namespace velocarta::pdf
