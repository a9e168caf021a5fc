/*
 * Draws real QR codes into grey images, runs detection on them and compares the boxes found, in
 * page units, with where the codes were drawn. Most detection tests call detect_qr_codes with its
 * default reader. Two pass a reader of their own, one counting its calls and one throwing for a
 * chosen image width. The last two tests skip drawing and feed hand-made corner points to
 * qr_result_box and filtra_qr_doppi. Drawn codes are checked with a tolerance through
 * copre_il_codice, so that helper is itself tested first.
 */
#include "qr/codici_qr.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "copre_codice.hpp"
#include "qrencode_fixture.hpp"

namespace velocarta::qr {
namespace {

using prova::copre_il_codice;
using prova::disegna_qr;
using prova::immagine_bianca;
using prova::moduli_qr;
using testo::DocumentRect;

// Spelled out in full, so that a change to the wording an entity carries makes the comparison
// below fail.
constexpr std::string_view MOTIVO_QR =
    "codice QR letto nell'immagine della pagina (anche la polizza QR-fattura): copre il codice "
    "intero";

// EXPECT_NONFATAL_FAILURE wants exactly one failure holding the given text, so each box breaks a
// single bound. With a 50-unit code and module 2 the right edge must reach 60 − 2 = 58, and 57
// does not. The left edge may lie at most 0.03 × 50 + 1 + 2 = 4.5 outside, that is at 5.5, and 5
// is too far.
TEST(DetectQrCodes, CoverageHelperFailsOnAMisplacedBox) {
    EXPECT_NONFATAL_FAILURE(
        copre_il_codice({10, 10, 57, 60}, {10, 10, 60, 60}, 2, "troppo stretto"), "troppo stretto");
    EXPECT_NONFATAL_FAILURE(copre_il_codice({5, 10, 60, 60}, {10, 10, 60, 60}, 2, "troppo largo"),
                            "troppo largo");
}

TEST(DetectQrCodes, OneCodeBecomesOneEntityThatSaysNothingOfItsContent) {
    const auto moduli = moduli_qr("CH4431999123000889012");
    auto immagine = immagine_bianca(400, 300);
    disegna_qr(immagine, moduli, 100, 50, 6);
    const double lato = 6.0 * moduli.size();
    // The page measures 400 × 300 like the image, so pixels and page units coincide and the box
    // can be compared with the drawing coordinates directly.
    const auto entita = detect_qr_codes({immagine}, 4, 400, 300);
    ASSERT_EQ(entita.size(), 1U);
    const auto& e = entita[0];
    EXPECT_EQ(e.kind, testo::Tipo::codice_qr);
    EXPECT_EQ(e.page, 4U);
    EXPECT_EQ(e.text, "[codice QR]");
    EXPECT_EQ(e.normalized_value, "codice_qr");
    EXPECT_EQ(e.rule_code, "codice_qr");
    EXPECT_EQ(e.reason, MOTIVO_QR);
    EXPECT_EQ(e.confidence, 1.0F);
    EXPECT_TRUE(e.visible);
    EXPECT_FALSE(e.needs_confirmation);
    ASSERT_EQ(e.rects.size(), 1U);
    copre_il_codice(e.rects[0], {100, 50, 100 + lato, 50 + lato}, 6, "page units equal pixels");
}

TEST(DetectQrCodes, PixelsAreScaledToPageUnits) {
    // Rendered at twice the page size in points (144 dpi): pixel coordinates are halved.
    const auto moduli = moduli_qr("SCALA 144 DPI");
    auto immagine = immagine_bianca(800, 600);
    disegna_qr(immagine, moduli, 200, 100, 8);
    const double lato = 8.0 * moduli.size();
    // 800 pixels map to 400 page units: the corner drawn at (200, 100) is expected at (100, 50),
    // and a module of 8 pixels becomes the tolerance of 4 units.
    const auto entita = detect_qr_codes({immagine}, 0, 400, 300);
    ASSERT_EQ(entita.size(), 1U);
    copre_il_codice(entita[0].rects[0], {100, 50, 100 + lato / 2, 50 + lato / 2}, 4, "halved");
}

TEST(DetectQrCodes, TwoCodesSideBySideAndARotatedOne) {
    const auto primo = moduli_qr("PRIMO CODICE");
    const auto secondo = moduli_qr("SECONDO CODICE 2");
    const auto girato = moduli_qr("GIRATO DI TRENTA GRADI");
    auto immagine = immagine_bianca(900, 500);
    disegna_qr(immagine, primo, 40, 40, 6);
    disegna_qr(immagine, secondo, 300, 40, 6);
    disegna_qr(immagine, girato, 600, 220, 6, 30.0);
    auto entita = detect_qr_codes({immagine}, 0, 900, 500);
    ASSERT_EQ(entita.size(), 3U);
    // Sorting by left edge makes the indices below independent of the order in which the codes are
    // returned.
    std::ranges::sort(entita, {}, [](const testo::Entita& e) { return e.rects[0].x0; });
    const double l1 = 6.0 * primo.size();
    const double l2 = 6.0 * secondo.size();
    copre_il_codice(entita[0].rects[0], {40, 40, 40 + l1, 40 + l1}, 6, "first");
    copre_il_codice(entita[1].rects[0], {300, 40, 300 + l2, 40 + l2}, 6, "second");
    // The turned code's corners span its rotated square: side × (cos 30° + sin 30°).
    const double l3 = 6.0 * girato.size();
    // Half the width of the upright box around the turned square. For a code of 21 modules the
    // side is 126, the span 126 × 1.366 ≈ 172.1 and the half about 86.1. disegna_qr turns the code
    // about its centre, so the box is measured from there.
    const double meta = l3 * (std::cos(M_PI / 6) + std::sin(M_PI / 6)) / 2.0;
    const double cx = 600 + l3 / 2;
    const double cy = 220 + l3 / 2;
    copre_il_codice(entita[2].rects[0], {cx - meta, cy - meta, cx + meta, cy + meta}, 6, "rotated");
}

// Both drawings land on the same place of the page: 60 pixels of 300 and 120 of 600 are both 60
// units. Each image is first read alone, because the single entity from both must carry exactly
// the union of the two separate boxes.
TEST(DetectQrCodes, ACodeInTwoImagesOfThePageIsOneEntity) {
    const auto moduli = moduli_qr("DUE RENDERING");
    auto piccola = immagine_bianca(300, 300);
    disegna_qr(piccola, moduli, 60, 60, 5);
    auto grande = immagine_bianca(600, 600);
    disegna_qr(grande, moduli, 120, 120, 10);
    const auto una = detect_qr_codes({piccola}, 0, 300, 300);
    const auto due = detect_qr_codes({grande}, 0, 300, 300);
    const auto entrambe = detect_qr_codes({piccola, grande}, 0, 300, 300);
    ASSERT_EQ(una.size(), 1U);
    ASSERT_EQ(due.size(), 1U);
    ASSERT_EQ(entrambe.size(), 1U);
    EXPECT_EQ(entrambe[0].rects[0], testo::unione(una[0].rects[0], due[0].rects[0]));
}

TEST(DetectQrCodes, BoxIsCutAtThePageEdges) {
    // The code sits two pixels from the right and bottom edges: its grown box reaches beyond.
    const auto moduli = moduli_qr("AL BORDO");
    const double lato = 6.0 * moduli.size();
    auto immagine = immagine_bianca(300, 250);
    disegna_qr(immagine, moduli, 300 - lato - 2, 250 - lato - 2, 6);
    const auto entita = detect_qr_codes({immagine}, 0, 150, 125);
    ASSERT_EQ(entita.size(), 1U);
    // The drawn code ends at pixel 298 of 300, page unit 149. Growing the box carries it past 150,
    // so the cut must give the page edge itself, compared without tolerance.
    EXPECT_EQ(entita[0].rects[0].x1, 150.0);
    EXPECT_EQ(entita[0].rects[0].y1, 125.0);
    // The drawn left edge is at 150 − lato / 2 − 1 page units. The bound lies 4 units to its
    // right, so a cut that also moved the left side inwards by more than that would fail.
    EXPECT_LT(entita[0].rects[0].x0, 150.0 - lato / 2 + 3);
}

// Shared between lettore_contato and the test that passes it, which must reset it before counting.
int letture = 0;
std::vector<RisultatoQr> lettore_contato(const testo::ImmagineGrigia& immagine) {
    ++letture;
    return leggi_codici_qr(immagine);
}

// An image reaches the reader only when both sides are nonzero and the buffer holds exactly width
// × height bytes: 99 and 101 bytes are both refused for 10 × 10. The blank image at the end is
// valid, so it raises the count to 1, which shows that the zero before it came from skipping and
// not from a counter that never moves.
TEST(DetectQrCodes, UnusableImagesAreSkippedUnread) {
    letture = 0;
    EXPECT_TRUE(detect_qr_codes({}, 0, 100, 100, lettore_contato).empty());
    testo::ImmagineGrigia senza_larghezza{{}, 0, 10};
    testo::ImmagineGrigia senza_altezza{std::vector<std::uint8_t>(10, 255), 10, 0};
    testo::ImmagineGrigia corta{std::vector<std::uint8_t>(99, 255), 10, 10};
    testo::ImmagineGrigia lunga{std::vector<std::uint8_t>(101, 255), 10, 10};
    EXPECT_TRUE(detect_qr_codes({senza_larghezza, senza_altezza, corta, lunga}, 0, 100, 100,
                                lettore_contato)
                    .empty());
    EXPECT_EQ(letture, 0);
    EXPECT_TRUE(detect_qr_codes({immagine_bianca(50, 50)}, 0, 100, 100, lettore_contato).empty())
        << "a blank image has no code";
    EXPECT_EQ(letture, 1);
}

TEST(LeggiCodiciQr, RefusesUnusableImagesItself) {
    // Called directly, without detect_qr_codes: an image of height 0 with no pixels once made
    // the QR library read through a null pointer.
    const testo::ImmagineGrigia immagini[] = {
        {{}, 10, 0},
        {{}, 0, 0},
        {std::vector<std::uint8_t>(99, 255), 10, 10},
    };
    for (const auto& immagine : immagini) EXPECT_TRUE(leggi_codici_qr(immagine).empty());
}

// The width 123 marks the image that must fail; other images go to the real reader.
std::vector<RisultatoQr> lettore_fragile(const testo::ImmagineGrigia& immagine) {
    if (immagine.larghezza == 123) throw std::runtime_error("errore interno del lettore");
    return leggi_codici_qr(immagine);
}

TEST(DetectQrCodes, AReaderFaultLosesThatImageOnly) {
    const auto moduli = moduli_qr("DOPO IL GUASTO");
    auto buona = immagine_bianca(300, 300);
    disegna_qr(buona, moduli, 50, 50, 6);
    auto guasta = immagine_bianca(123, 123);
    // A failing image stands both before and after the good one, so the exception may neither end
    // the loop nor discard what was already found.
    const auto entita = detect_qr_codes({guasta, buona, guasta}, 2, 300, 300, lettore_fragile);
    ASSERT_EQ(entita.size(), 1U);
    EXPECT_EQ(entita[0].page, 2U);
}

RisultatoQr risultato(std::vector<PuntoQr> punti, std::string testo = "x",
                      std::uint32_t formato = 1) {
    return {std::move(testo), formato, std::move(punti)};
}

// Corners run around the square from (x, y), so consecutive points share an edge.
std::vector<PuntoQr> quadrato(float x, float y, float lato) {
    return {{x, y}, {x + lato, y}, {x + lato, y + lato}, {x, y + lato}};
}

TEST(QrResultBox, GrownByItsLargerSide) {
    struct Caso {
        std::vector<PuntoQr> punti;
        std::optional<DocumentRect> atteso;
        std::string_view perche;
    };
    const std::vector<Caso> casi = {
        {{{10, 20}, {110, 20}, {110, 80}, {10, 80}},
         DocumentRect{6, 16, 114, 84},
         "100 × 60: margin 4, 108 × 68"},
        {{{0, 0}, {3.9F, 0}, {3.9F, 3.9F}, {0, 3.9F}}, std::nullopt, "side below 4 pixels"},
        {{{0, 0}, {4, 0}, {4, 4}, {0, 4}},
         DocumentRect{-1.12, -1.12, 5.12, 5.12},
         "side of exactly 4 pixels"},
        {{{0, 0}, {50, 0}, {50, 50}}, std::nullopt, "three points"},
        {{{30, 40}, {10, 90}, {70, 60}, {50, 5}},
         DocumentRect{6.45, 1.45, 73.55, 93.55},
         "corners in any order: 60 × 85, margin 3.55"},
    };
    for (const auto& caso : casi) {
        const auto box = qr_result_box(risultato(caso.punti));
        // Must be fatal: the comparisons below dereference caso.atteso, which is empty wherever no
        // box is expected.
        ASSERT_EQ(box.has_value(), caso.atteso.has_value()) << caso.perche;
        if (!box) continue;
        EXPECT_NEAR(box->x0, caso.atteso->x0, 1e-5) << caso.perche;
        EXPECT_NEAR(box->y0, caso.atteso->y0, 1e-5) << caso.perche;
        EXPECT_NEAR(box->x1, caso.atteso->x1, 1e-5) << caso.perche;
        EXPECT_NEAR(box->y1, caso.atteso->y1, 1e-5) << caso.perche;
    }
}

// A later result drops an earlier four-cornered one when one of its points falls inside it: (40,
// 40) lies in the square 0 to 50, (60, 0) does not. The test runs one way, so an earlier single
// point inside a later square is kept. Two results with too few points are repeats when text and
// format both agree. In the last case c never touches a, yet a goes, because b counts against it
// even though b is itself dropped.
TEST(FiltraQrDoppi, LaterRepeatsDropEarlierResults) {
    struct Caso {
        std::vector<RisultatoQr> risultati;
        std::vector<std::string> tenuti;
        std::string_view perche;
    };
    const std::vector<Caso> casi = {
        {{risultato(quadrato(0, 0, 50), "a"), risultato(quadrato(40, 40, 50), "b")},
         {"b"},
         "overlapping corners"},
        {{risultato(quadrato(0, 0, 50), "a"), risultato(quadrato(60, 0, 50), "b")},
         {"a", "b"},
         "side by side"},
        {{risultato(quadrato(0, 0, 50), "a"), risultato(quadrato(0, 51, 50), "b")},
         {"a", "b"},
         "one under the other"},
        {{risultato(quadrato(0, 0, 50), "a"), risultato({{25, 25}, {80, 80}}, "b")},
         {"b"},
         "a later point inside"},
        {{risultato(quadrato(0, 0, 50), "a"), risultato({{60, 60}, {80, 80}}, "b")},
         {"a", "b"},
         "later points outside"},
        {{risultato({{1, 1}}, "a"), risultato({{90, 90}}, "a")},
         {"a"},
         "few points, same text and format"},
        {{risultato({{1, 1}}, "a", 1), risultato({{90, 90}}, "a", 2)},
         {"a", "a"},
         "few points, another format"},
        {{risultato({{1, 1}}, "a"), risultato(quadrato(0, 0, 50), "b")},
         {"a", "b"},
         "few points before four"},
        {{risultato(quadrato(0, 0, 50), "a"), risultato(quadrato(40, 40, 50), "b"),
          risultato(quadrato(80, 80, 40), "c")},
         {"c"},
         "b drops a although c drops b"},
    };
    for (const auto& caso : casi) {
        std::vector<std::string> tenuti;
        for (const auto& r : filtra_qr_doppi(caso.risultati)) tenuti.push_back(r.testo);
        EXPECT_EQ(tenuti, caso.tenuti) << caso.perche;
    }
}

}  // namespace
}  // namespace velocarta::qr
