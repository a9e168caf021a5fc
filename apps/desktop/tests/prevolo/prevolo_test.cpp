#include "prevolo/prevolo.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/documenti_campione.hpp"
#include "support/pdf_fixture.hpp"
#include "support/sessione_prova.hpp"

namespace velocarta::prevolo {
namespace {

constexpr std::uint32_t DPI = 150;

std::string courier(double x, double y, std::string_view testo) {
    return fixture::testo_in(x, y, testo, 10, "F3") + "\n";
}

// A filled rectangle in the colour given as PDF colour components, drawn over what is there.
std::string riempito(std::string_view colore, double x0, double y0, double x1, double y1) {
    return "q " + std::string(colore) + " rg " + fixture::numero_pdf(x0) + " " +
           fixture::numero_pdf(y0) + " " + fixture::numero_pdf(x1 - x0) + " " +
           fixture::numero_pdf(y1 - y0) + " re f Q\n";
}

constexpr std::string_view GRIGIO = "0.470588 0.501961 0.533333";  // 120, 128, 136

struct Caso {
    std::string contenuto;
    std::size_t zone;                  // zones measured on the page
    std::size_t segnalate;             // of which flagged
    std::uint64_t riquadri_segnalati;  // boxes of the flagged zones
    const char* perche;
};

TEST(PrevoloTest, FlatDarkAreasOverTextAreFlagged) {
    const std::vector<Caso> casi = {
        {fixture::testo_in(100, 700, "Mario Rossi Bellinzona") + "\n" +
             fixture::rettangolo_nero(95, 690, 230, 715),
         1, 1, 3, "a black box over three words: one zone"},
        {fixture::testo_in(100, 700, "Mario Rossi Bellinzona"), 0, 0, 0,
         "black text on white is never flat"},
        {courier(100, 600, "HHHHH") + riempito(GRIGIO, 95, 590, 140, 615), 1, 0, 0,
         "grey 30 points wide: too coloured to flag"},
        {courier(100, 600, "HHHHHHH") + riempito(GRIGIO, 95, 590, 152, 615), 1, 1, 1,
         "grey 42 points wide is flagged"},
        {courier(100, 600, "HHHH") + courier(127, 600, "HHHH") +
             fixture::rettangolo_nero(95, 590, 160, 615),
         1, 1, 2, "boxes 3 points apart join"},
        {courier(100, 600, "HHHH") + courier(129, 600, "HHHH") +
             fixture::rettangolo_nero(95, 590, 160, 615),
         2, 2, 2, "boxes 5 points apart stay two zones"},
        {"BT 3 Tr /F1 12 Tf 100 700 Td (Mario Rossi) Tj ET\n" +
             fixture::rettangolo_nero(95, 690, 230, 715),
         0, 0, 0, "hidden text gives no box"},
        {courier(100, 600, "H") + fixture::rettangolo_nero(95, 590, 140, 615), 1, 0, 0,
         "a dark zone 6 points wide is never flagged"},
    };
    std::vector<fixture::PaginaFixture> pagine;
    for (const auto& caso : casi) pagine.push_back({.contenuto = caso.contenuto});

    auto stato = state::app_state_new();
    fixture::CartellaTemporanea cartella;
    const auto id =
        prova::registra_pdf(*stato, cartella, "prevolo.pdf", fixture::pdf_semplice(pagine));
    const auto misura = esegui_prevolo(*stato, id, DPI);
    ASSERT_TRUE(misura.has_value());
    EXPECT_EQ(misura->pages, casi.size());
    EXPECT_EQ(misura->pages_failed, 0U);
    const auto segnalate = filtra_zone_prevolo(misura->zones);

    for (std::uint32_t pagina = 0; pagina < casi.size(); ++pagina) {
        const auto& caso = casi[pagina];
        std::size_t zone = 0;
        for (const auto& z : misura->zones) zone += z.page == pagina ? 1 : 0;
        std::size_t segnalate_qui = 0;
        std::uint64_t riquadri = 0;
        for (const ZonaMisurata& z : segnalate) {
            if (z.page != pagina) continue;
            ++segnalate_qui;
            riquadri += z.boxes;
            EXPECT_EQ(z.dark_boxes, z.boxes) << caso.perche;
        }
        EXPECT_EQ(zone, caso.zone) << caso.perche;
        EXPECT_EQ(segnalate_qui, caso.segnalate) << caso.perche;
        EXPECT_EQ(riquadri, caso.riquadri_segnalati) << caso.perche;
    }
}

TEST(PrevoloTest, AZoneKeepsTheColourAndBoxesItWasMeasuredWith) {
    auto stato = state::app_state_new();
    fixture::CartellaTemporanea cartella;
    const std::string contenuto = courier(100, 600, "HHHHH") + riempito(GRIGIO, 95, 590, 140, 615);
    const auto id = prova::registra_pdf(*stato, cartella, "grigio.pdf",
                                        fixture::pdf_semplice({{.contenuto = contenuto}}));
    const auto misura = esegui_prevolo(*stato, id, DPI);
    ASSERT_TRUE(misura.has_value());
    ASSERT_EQ(misura->zones.size(), 1U);
    const ZonaMisurata& zona = misura->zones[0];
    EXPECT_EQ(zona.boxes, 1U);
    EXPECT_EQ(zona.dark_boxes, 1U);  // luminance 126.5
    EXPECT_NEAR(zona.red_sum, 120, 1);
    EXPECT_NEAR(zona.green_sum, 128, 1);
    EXPECT_NEAR(zona.blue_sum, 136, 1);
    EXPECT_DOUBLE_EQ(testo::larghezza(zona.rect), 30);
    EXPECT_EQ(zona.wide, (testo::DocumentRect{zona.rect.x0 - 2, zona.rect.y0 - 2, zona.rect.x1 + 2,
                                              zona.rect.y1 + 2}));
}

TEST(PrevoloTest, FormFieldValuesAreLeftOut) {
    auto stato = state::app_state_new();
    fixture::CartellaTemporanea cartella;
    // The field's value lies under its black appearance, but it is no page text to hide.
    const auto id = prova::registra_pdf(*stato, cartella, "modulo.pdf",
                                        fixture::pdf_campo_testo({100, 600, 300, 640}));
    const auto misura = esegui_prevolo(*stato, id, DPI);
    ASSERT_TRUE(misura.has_value());
    EXPECT_EQ(misura->pages, 1U);
    EXPECT_TRUE(misura->zones.empty());
}

TEST(PrevoloTest, AnUnknownDocumentHasNoResult) {
    auto stato = state::app_state_new();
    EXPECT_FALSE(
        esegui_prevolo(*stato, *testo::leggi_uuid("00000000-0000-4000-8000-000000000000"), DPI));
    EXPECT_EQ(stato->pending_requests.load(), 0U);
}

}  // namespace
}  // namespace velocarta::prevolo
