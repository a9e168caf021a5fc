// The dark share of a page area, measured on a page with one black square: the area is clipped
// to the page, an area without pixels and a page outside the document are failures.
#include "verifica/quota_scura.hpp"

#include <gtest/gtest.h>

#include <variant>

#include "support/documenti_campione.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::verifica {
namespace {

struct Caso {
    testo::DocumentRect area;
    std::uint32_t pagina;
    std::variant<double, std::string> atteso;
    std::string_view perche;
};

TEST(MisuraQuotaScura, MeasuresTheDarkPixelsOfTheAreaOnThePageAsDisplayed) {
    // The square covers x 100-200 and y 100-200 of the displayed page (origin top-left); at
    // 72 dpi a point is a pixel, so the shares are exact.
    const fixture::CartellaTemporanea cartella;
    fixture::scrivi_file(
        cartella / "quadrato.pdf",
        fixture::pdf_semplice({{.contenuto = fixture::rettangolo_nero(100, 642, 200, 742)}}));
    auto documento = pdf::open_pdf_file(cartella / "quadrato.pdf");
    ASSERT_TRUE(documento);

    const Caso casi[] = {
        {{100, 100, 200, 200}, 0, 1.0, "the square itself"},
        {{300, 300, 400, 400}, 0, 0.0, "white paper"},
        {{100, 100, 300, 200}, 0, 0.5, "half on the square"},
        {{-50, -50, 150, 150}, 0, 1.0 / 9.0, "cut at the page's top-left corner"},
        {{150, 150, 1000, 1000}, 0, 2500.0 / (445.0 * 692.0), "cut at the page's far edges"},
        {{700, 100, 800, 200}, 0, std::string("area di misura vuota"), "right of the page"},
        {{200, 200, 100, 100}, 0, std::string("area di misura vuota"), "corners reversed"},
        {{100, 100, 100.5, 200}, 0, std::string("area di misura vuota"), "narrower than a pixel"},
        {{100, 100, 200, 200},
         1,
         std::string("resa della pagina: pagina PageIndex(1) fuori "
                     "intervallo: il documento ne ha 1"),
         "no such page"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.perche);
        const auto quota = misura_quota_scura(*documento, caso.pagina, caso.area, 72);
        if (const auto* attesa = std::get_if<double>(&caso.atteso)) {
            ASSERT_TRUE(quota) << quota.error();
            EXPECT_DOUBLE_EQ(*quota, *attesa);
        } else {
            ASSERT_FALSE(quota);
            EXPECT_EQ(quota.error(), std::get<std::string>(caso.atteso));
        }
    }
}

TEST(MisuraQuotaScura, ScalesTheAreaToTheResolution) {
    const fixture::CartellaTemporanea cartella;
    fixture::scrivi_file(
        cartella / "quadrato.pdf",
        fixture::pdf_semplice({{.contenuto = fixture::rettangolo_nero(0, 742, 100, 842)}}));
    auto documento = pdf::open_pdf_file(cartella / "quadrato.pdf");
    ASSERT_TRUE(documento);
    // At 144 dpi the square's 100 points are 200 pixels: an area of 200 points is a quarter dark.
    const auto quota = misura_quota_scura(*documento, 0, {0, 0, 200, 200}, 144);
    ASSERT_TRUE(quota) << quota.error();
    EXPECT_DOUBLE_EQ(*quota, 0.25);
}

}  // namespace
}  // namespace velocarta::verifica
