#include "redazione/estensione.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace velocarta::redazione {
namespace {

using testo::DocumentRect;
using testo::ParolaPagina;

ParolaPagina parola(DocumentRect r) {
    ParolaPagina p;
    p.testo = "w";
    p.riquadro = r;
    return p;
}

// A white page of 600 x 800 points at 1 pixel a point.
struct Pagina {
    std::uint32_t larghezza = 600;
    std::uint32_t altezza = 800;
    std::vector<std::uint8_t> pixel = std::vector<std::uint8_t>(600 * 800 * 3, 255);
    VistaRaster vista() const { return {pixel, larghezza, altezza}; }
    void linea_verticale(std::uint32_t x, std::uint32_t y0, std::uint32_t y1) {
        for (auto y = y0; y < y1; ++y) {
            for (int c = 0; c < 3; ++c) pixel[3 * (y * larghezza + x) + c] = 0;
        }
    }
};

DocumentRect estendi(const DocumentRect& r, const std::vector<DocumentRect>& parole, const Pagina& pagina,
                     bool privacy = false, const std::vector<DocumentRect>& altre_redazioni = {}) {
    std::vector<ParolaPagina> pp;
    for (const auto& b : parole) pp.push_back(parola(b));
    auto redazioni = altre_redazioni;
    redazioni.push_back(r);
    const auto riquadri = riquadri_parole(pp, redazioni);
    return extend_redaction(r, riquadri, pagina.vista(), 1.0, pagina.larghezza, privacy);
}

TEST(EstendiRedazione, StopsFourPointsBeforeTheNextUncoveredWord) {
    const Pagina pagina;
    // "Hans Muster" redacted; "wohnt" 30 points further right.
    const DocumentRect nome{100, 100, 160, 112};
    const std::vector<DocumentRect> parole{{100, 100, 125, 112}, {128, 100, 160, 112}, {190, 100, 230, 112}};
    const auto esteso = estendi(nome, parole, pagina);
    EXPECT_EQ(esteso.x0, 100);
    EXPECT_EQ(esteso.x1, 186);
    EXPECT_EQ(esteso.y0, 100);
    EXPECT_EQ(esteso.y1, 112);
}

TEST(EstendiRedazione, MaximumPrivacySwallowsTheRunUpToTheFirstWideGap) {
    const Pagina pagina;
    const DocumentRect nome{100, 100, 160, 112};
    const std::vector<DocumentRect> parole{{100, 100, 160, 112}, {170, 100, 200, 112}, {210, 100, 240, 112},
                                           {270, 100, 300, 112}};
    EXPECT_EQ(estendi(nome, parole, pagina, true).x1, 266) << "gap of 30 after 240 ends the run";
    EXPECT_EQ(estendi(nome, parole, pagina, false).x1, 166);
}

TEST(EstendiRedazione, LineEndFromTheLinesAboveAndBelow) {
    const Pagina pagina;
    // Paragraph: the line above reaches 400, the redacted name ends the line at 300.
    const std::vector<DocumentRect> parole{{50, 80, 200, 92}, {210, 80, 400, 92}, {50, 100, 250, 112},
                                           {260, 100, 300, 112}};
    const auto esteso = estendi({260, 100, 300, 112}, parole, pagina);
    EXPECT_EQ(esteso.x1, 400);
    EXPECT_EQ(esteso.y0, 100) << "the word of the line above keeps the bar clear";
}

TEST(EstendiRedazione, OnlyLineOnThePageRunsToTheMarginMinus36) {
    const Pagina pagina;
    const std::vector<DocumentRect> parole{{50, 100, 100, 112}};
    EXPECT_EQ(estendi({50, 100, 100, 112}, parole, pagina).x1, 564);
}

TEST(EstendiRedazione, DarkRuleStopsTheBarButAGlyphInsideALineWordDoesNot) {
    Pagina pagina;
    pagina.linea_verticale(350, 90, 125);
    const std::vector<DocumentRect> parole{{50, 100, 100, 112}};
    EXPECT_EQ(estendi({50, 100, 100, 112}, parole, pagina).x1, 346);

    Pagina con_glifo;
    // An ink column inside the next (covered) word of the line is no rule.
    con_glifo.linea_verticale(130, 98, 114);
    const std::vector<DocumentRect> due{{50, 100, 100, 112}, {110, 100, 150, 112}};
    EXPECT_EQ(estendi({50, 100, 150, 112}, due, con_glifo).x1, 564);
}

TEST(EstendiRedazione, WordOfTheNextLineReachingIntoTheBandStopsTheBar) {
    const Pagina pagina;
    const std::vector<DocumentRect> parole{{50, 100, 100, 112}, {200, 104, 260, 118}};
    const auto esteso = estendi({50, 100, 100, 112}, parole, pagina);
    EXPECT_EQ(esteso.x1, 196);
}

TEST(EstendiRedazione, NoWordsLeavesTheRectangleAsItIs) {
    const Pagina pagina;
    const DocumentRect r{50, 100, 100, 112};
    EXPECT_EQ(estendi(r, {}, pagina), r);
}

TEST(EstendiRedazione, WordTwoThirdsInsideIsNotCoveredAndLimitsTheBar) {
    const Pagina pagina;
    // The redaction grown by 2 covers 20 of the second word's 30 points.
    const std::vector<DocumentRect> parole{{50, 100, 100, 112}, {92, 100, 122, 112}, {300, 100, 330, 112}};
    const DocumentRect r{50, 100, 110, 112};
    const auto esteso = estendi(r, parole, pagina);
    EXPECT_EQ(esteso.x1, 110) << "the bar may not grow into the uncovered word";
}

TEST(EstendiRedazione, CoveredFlagsTable) {
    struct Caso {
        DocumentRect parola;
        bool coperto;
        const char* perche;
    };
    const DocumentRect redazione{100, 100, 200, 112};
    const Caso casi[] = {
        {{100, 100, 200, 112}, true, "same box"},
        {{98, 98, 202, 114}, true, "inside the 2-point margin"},
        {{190, 100, 220, 112}, false, "one third inside"},
        {{100, 100, 100, 112}, false, "zero width"},
        {{100, 100, 150, 100}, false, "zero area"},
        {{100, 107, 150, 131}, false, "vertical overlap below half the smaller height"},
        {{100, 108, 150, 116}, true, "half of its height overlaps the grown redaction"},
    };
    for (const auto& caso : casi) EXPECT_EQ(coperto_da(caso.parola, redazione), caso.coperto) << caso.perche;
}

TEST(EstendiRedazione, ResultAlwaysContainsTheRedaction) {
    const Pagina pagina;
    const std::vector<DocumentRect> parole{{50, 80, 400, 97}, {50, 100, 100, 112}, {50, 115, 400, 130}};
    const DocumentRect r{50, 100, 100, 112};
    const auto esteso = estendi(r, parole, pagina);
    EXPECT_LE(esteso.x0, r.x0);
    EXPECT_LE(esteso.y0, r.y0);
    EXPECT_GE(esteso.x1, r.x1);
    EXPECT_GE(esteso.y1, r.y1);
    EXPECT_EQ(esteso.x0, r.x0);
}

}  // namespace
}  // namespace velocarta::redazione
