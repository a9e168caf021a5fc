/*
 * Checks how far a redaction bar is lengthened along its line of text, using hand-placed word
 * boxes on a blank page. Boxes are written for an upright 600 x 800 page; estendi turns them with
 * the page's Giro, has riquadri_parole work out the word boxes against the redactions and passes
 * these to extend_redaction with the page's pixels. Two tests call those functions directly,
 * because they need piece boxes or displayed coordinates. Rules meant to stop the bar must be
 * painted into the Pagina before it is extended.
 */
#include "redazione/estensione.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace velocarta::redazione {
namespace {

using testo::DocumentRect;
using testo::ParolaPagina;

// Words made here differ only in box and direction. Piece boxes stay unset, so a word counts as
// one box unless a test fills them in.
ParolaPagina parola(DocumentRect r, bool verticale = false) {
    ParolaPagina p;
    p.testo = "w";
    p.riquadro = r;
    p.verticale = verticale;
    return p;
}

// How an upright 600 x 800 point page is shown: as it is, or a quarter turn round either way,
// its lines then running across the displayed page. Boxes and pixels of the upright page are
// carried to the displayed one.
struct Giro {
    // Handed on by vista() as it stands and not read by riquadro() or pixel(), which go by
    // verticale and orario alone. It can therefore differ from the way the text runs: 0 with
    // verticale set is an unturned page with text across it.
    std::uint8_t rotazione = 0;
    bool verticale = false;  // the page's words run across the displayed page
    bool orario = false;     // shown turned clockwise: its lines read downwards
    const char* nome = "upright";

    std::uint32_t larghezza() const { return verticale ? 800 : 600; }
    std::uint32_t altezza() const { return verticale ? 600 : 800; }
    // A clockwise turn carries the point (x, y) to (800 - y, x), a counter-clockwise one to (y,
    // 600 - x). Subtracting swaps the two edges, so the far edge gives the new near one: {100,
    // 100, 160, 112} becomes {688, 100, 700, 160} clockwise and {100, 440, 112, 500}
    // counter-clockwise.
    DocumentRect riquadro(const DocumentRect& r) const {
        if (!verticale) return r;
        if (orario) return {800 - r.y1, r.x0, 800 - r.y0, r.x1};
        return {r.y0, 600 - r.x1, r.y1, 600 - r.x0};
    }
    // Pixels are cells, not edges, so the last index, 799 or 599, takes the place of the size:
    // clockwise, row 0 lands in column 799, the cell between 799 and 800 where riquadro() puts a
    // box reaching from 0 to 1.
    std::pair<std::uint32_t, std::uint32_t> pixel(std::uint32_t x, std::uint32_t y) const {
        if (!verticale) return {x, y};
        if (orario) return {799 - y, x};
        return {y, 599 - x};
    }
};

constexpr Giro DRITTO{};
// The second and last entries map boxes alike and differ only in rotazione, as do the third and
// fourth, so a result that followed the page's rotation instead of the text's direction would show
// up between them. The last test takes entry 1 by index, so the order matters.
constexpr Giro GIRI[] = {
    DRITTO,
    {1, true, true, "page shown a quarter turn clockwise"},
    {3, true, false, "page shown a quarter turn counter-clockwise"},
    {0, true, false, "upright page, text set across it reading upwards"},
    {2, true, true, "upside-down page, text set across it reading downwards"},
};

// A white page at 1 pixel a point, as displayed.
struct Pagina {
    Giro giro = DRITTO;
    // Three bytes a pixel. The buffer fits either orientation, since 600 x 800 and 800 x 600 hold
    // the same number of pixels; only the row length used to index it changes.
    std::vector<std::uint8_t> pixel = std::vector<std::uint8_t>(600 * 800 * 3, 255);
    PaginaDaEstendere vista() const {
        return {{pixel, giro.larghezza(), giro.altezza()},
                1.0,
                static_cast<double>(giro.larghezza()),
                static_cast<double>(giro.altezza()),
                giro.rotazione};
    }
    // A rule across the line at x of the upright page, from y0 to y1.
    void linea_verticale(std::uint32_t x, std::uint32_t y0, std::uint32_t y1,
                         std::uint8_t valore = 0) {
        // Row y1 itself stays white: 100 to 110 darkens ten rows. All three channels get the same
        // value, which gives a grey.
        for (auto y = y0; y < y1; ++y) {
            const auto [px, py] = giro.pixel(x, y);
            for (int c = 0; c < 3; ++c) pixel[3 * (py * giro.larghezza() + px) + c] = valore;
        }
    }
};

// Boxes are given on the upright page and carried to the displayed one by the page's turn; so
// is the answer, which is compared with the upright page's.
DocumentRect estendi(const DocumentRect& r, const std::vector<DocumentRect>& parole,
                     const Pagina& pagina, bool privacy = false,
                     const std::vector<DocumentRect>& altre_redazioni = {}) {
    const auto& giro = pagina.giro;
    std::vector<ParolaPagina> pp;
    for (const auto& b : parole) pp.push_back(parola(giro.riquadro(b), giro.verticale));
    std::vector<DocumentRect> redazioni;
    for (const auto& altra : altre_redazioni) redazioni.push_back(giro.riquadro(altra));
    // The redaction itself must be among those riquadri_parole sees, or the words under it would
    // count as uncovered and stop the bar.
    redazioni.push_back(giro.riquadro(r));
    const auto riquadri = riquadri_parole(pp, redazioni);
    // The answer is in displayed coordinates, so with a turned page the expected box has to go
    // through giro.riquadro() before comparing.
    return extend_redaction(giro.riquadro(r), riquadri, pagina.vista(), privacy);
}

TEST(EstendiRedazione, StopsFourPointsBeforeTheNextUncoveredWord) {
    const Pagina pagina;
    // "Hans Muster" redacted; "wohnt" 30 points further right.
    const DocumentRect nome{100, 100, 160, 112};
    const std::vector<DocumentRect> parole{
        {100, 100, 125, 112}, {128, 100, 160, 112}, {190, 100, 230, 112}};
    const auto esteso = estendi(nome, parole, pagina);
    EXPECT_EQ(esteso.x0, 100);
    EXPECT_EQ(esteso.x1, 186);
    EXPECT_EQ(esteso.y0, 100);
    EXPECT_EQ(esteso.y1, 112);
}

// The gaps after 160 and 200 are 10 points each and let the run go on; the one from 240 to 270
// does not, so the bar ends at 270 - 4 = 266. Without maximum privacy the first uncovered word
// already stops it, at 170 - 4 = 166.
TEST(EstendiRedazione, MaximumPrivacySwallowsTheRunUpToTheFirstWideGap) {
    const Pagina pagina;
    const DocumentRect nome{100, 100, 160, 112};
    const std::vector<DocumentRect> parole{
        {100, 100, 160, 112}, {170, 100, 200, 112}, {210, 100, 240, 112}, {270, 100, 300, 112}};
    EXPECT_EQ(estendi(nome, parole, pagina, true).x1, 266) << "gap of 30 after 240 ends the run";
    EXPECT_EQ(estendi(nome, parole, pagina, false).x1, 166);
}

TEST(EstendiRedazione, AValueInALineDrawnAsOneRunReachesTheNextWordOfTheRun) {
    // "Tel. 044 123 45 67 erreichbar bis Mai" as one page word with a piece box a token, as
    // browsers and office suites draw a line; the number is redacted.
    const Pagina pagina;
    ParolaPagina riga;
    riga.testo = "Tel. 044 123 45 67 erreichbar bis Mai";
    riga.riquadri_pezzi = {{100, 100, 120, 112}, {123, 100, 141, 112}, {144, 100, 162, 112},
                           {165, 100, 177, 112}, {180, 100, 192, 112}, {200, 100, 250, 112},
                           {253, 100, 268, 112}, {271, 100, 290, 112}};
    riga.riquadro = {100, 100, 290, 112};
    // The paragraph's next line, one run too, ends at 300.
    ParolaPagina sotto = parola({100, 116, 300, 128});
    sotto.testo = "und am Freitag nicht";
    sotto.riquadri_pezzi = {
        {100, 116, 120, 128}, {123, 116, 140, 128}, {143, 116, 270, 128}, {273, 116, 300, 128}};
    const DocumentRect numero{123, 100, 192, 112};
    const auto parole = riquadri_parole({riga, sotto}, {numero});
    const auto vista = pagina.vista();
    EXPECT_EQ(extend_redaction(numero, parole, vista, false).x1, 196)
        << "4 points before the next word";
    // The gaps after the number are 8, 3 and 3 points, so the run takes the rest of the line to
    // 290, and the line below carries the end on to 300.
    EXPECT_EQ(extend_redaction(numero, parole, vista, true).x1, 300)
        << "maximum privacy: the end of the paragraph's lines";

    // Without piece boxes the line is one box the redaction lies in: nothing to lengthen it to.
    riga.riquadri_pezzi.clear();
    // The one box spans 100 to 290, of which the redaction grown by 2 takes 121 to 194, 73 of 190
    // points, so the line counts as uncovered.
    EXPECT_EQ(extend_redaction(numero, riquadri_parole({riga, sotto}, {numero}), vista, false),
              numero);
}

TEST(EstendiRedazione, LineEndFromTheLinesAboveAndBelow) {
    const Pagina pagina;
    // Paragraph: the line above reaches 400, the redacted name ends the line at 300.
    const std::vector<DocumentRect> parole{
        {50, 80, 200, 92}, {210, 80, 400, 92}, {50, 100, 250, 112}, {260, 100, 300, 112}};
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
    // The second word shares 8 of its 14 points of height with the redacted line, 104 to 112, and
    // so stops the bar like a word of that line, at 200 - 4 = 196.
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
    const std::vector<DocumentRect> parole{
        {50, 100, 100, 112}, {92, 100, 122, 112}, {300, 100, 330, 112}};
    const DocumentRect r{50, 100, 110, 112};
    const auto esteso = estendi(r, parole, pagina);
    // Stopping 4 points before the uncovered word would mean 92 - 4 = 88, left of the redaction's
    // own edge; the bar is not cut back below the redaction and stays at 110.
    EXPECT_EQ(esteso.x1, 110) << "the bar may not grow into the uncovered word";
}

TEST(EstendiRedazione, CoveredFlagsTable) {
    struct Caso {
        DocumentRect parola;
        bool coperto;
        const char* perche;
    };
    const DocumentRect redazione{100, 100, 200, 112};
    // Grown by 2, the redaction spans 98 to 202 by 98 to 114. The word from 190 to 220 then has 12
    // of its 30 points inside. In the next to last row the shared height is 7 (107 to 114), under
    // half of the smaller height of 16; in the last it is 6 of 8.
    const Caso casi[] = {
        {{100, 100, 200, 112}, true, "same box"},
        {{98, 98, 202, 114}, true, "inside the 2-point margin"},
        {{190, 100, 220, 112}, false, "one third inside"},
        {{100, 100, 100, 112}, false, "zero width"},
        {{100, 100, 150, 100}, false, "zero area"},
        {{100, 107, 150, 131}, false, "vertical overlap below half the smaller height"},
        {{100, 108, 150, 116}, true, "half of its height overlaps the grown redaction"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(coperto_da(caso.parola, redazione), caso.coperto) << caso.perche;
        // The same rule along a line that runs down the page.
        const auto giu = [](const DocumentRect& r) { return DocumentRect{r.y0, r.x0, r.y1, r.x1}; };
        // Swapping x and y makes along and across change places, so each row must keep its answer.
        EXPECT_EQ(coperto_da(giu(caso.parola), giu(redazione), Direzione::verticale), caso.coperto)
            << caso.perche << " (running down)";
    }
}

TEST(EstendiRedazione, ResultAlwaysContainsTheRedaction) {
    const Pagina pagina;
    // The neighbouring lines end 3 points above the redaction and start 3 points below it; keeping
    // clear of them must not cut into the redaction itself.
    const std::vector<DocumentRect> parole{
        {50, 80, 400, 97}, {50, 100, 100, 112}, {50, 115, 400, 130}};
    const DocumentRect r{50, 100, 100, 112};
    const auto esteso = estendi(r, parole, pagina);
    EXPECT_LE(esteso.x0, r.x0);
    EXPECT_LE(esteso.y0, r.y0);
    EXPECT_GE(esteso.x1, r.x1);
    EXPECT_GE(esteso.y1, r.y1);
    EXPECT_EQ(esteso.x0, r.x0);
}

// One rule of the extension per row, on a white 600 x 800 point page at 1 pixel a point. The
// redacted name sits at 50..100 or 260..300 on the line 100..112.
TEST(EstendiRedazione, OneRowPerStepOfTheExtension) {
    struct Riga {
        std::uint32_t x, y0, y1;
        std::uint8_t valore;
    };
    struct Caso {
        const char* perche;
        DocumentRect r;
        std::vector<DocumentRect> parole;
        DocumentRect atteso;
        bool privacy = false;
        std::vector<DocumentRect> altre_redazioni = {};
        std::optional<Riga> riga = std::nullopt;
    };
    // For the line above, 290 to 320 is a gap of 30 points and parts it, while 290 to 310 is 20
    // and joins. The text block grows from 40..200 over 20 points to 220..450, which is listed
    // first, so a single pass in list order would miss it; the next box, 30 points on at 480,
    // stays out. The widened band is held at 96 + 2.5 = 98.5. The low mark's middle half, 114.7 to
    // 115.7, starts inside the band that ends at 115.
    const std::vector<Caso> casi = {
        {"the line above runs past the margin: the bar stops at the page width minus 20",
         {260, 100, 300, 112},
         {{50, 80, 590, 92}, {50, 100, 250, 112}, {260, 100, 300, 112}},
         {260, 100, 580, 112}},
        {"the nearest line above decides; the longer line below is not read",
         {260, 100, 300, 112},
         {{50, 80, 400, 92}, {50, 100, 250, 112}, {260, 100, 300, 112}, {50, 120, 500, 132}},
         {260, 100, 400, 112}},
        {"a nearer line that does not reach over the redaction is passed over for the next one",
         {260, 100, 300, 112},
         {{50, 60, 450, 72}, {400, 80, 550, 92}, {50, 100, 250, 112}, {260, 100, 300, 112}},
         {260, 100, 450, 112}},
        {"a gap of 24 points or more parts the line above into segments: the one over the "
         "redaction "
         "ends at 290",
         {260, 100, 300, 112},
         {{200, 80, 290, 92}, {320, 80, 450, 92}, {50, 100, 250, 112}, {260, 100, 300, 112}},
         {260, 100, 300, 112}},
        {"a gap below 24 points joins the segment",
         {260, 100, 300, 112},
         {{200, 80, 290, 92}, {310, 80, 450, 92}, {50, 100, 250, 112}, {260, 100, 300, 112}},
         {260, 100, 450, 112}},
        {"only three lines above are read; the first line below then gives the end",
         {260, 100, 300, 112},
         {{50, 52, 450, 62},
          {50, 64, 200, 74},
          {50, 76, 200, 86},
          {50, 88, 200, 98},
          {50, 100, 250, 112},
          {260, 100, 300, 112},
          {50, 120, 350, 130}},
         {260, 100, 350, 112}},
        {"no nearby line: the text block far below overlapping the redaction gives the end",
         {50, 100, 100, 112},
         {{50, 100, 100, 112}, {40, 400, 450, 412}},
         {50, 100, 450, 112}},
        {"the text block grows over passes, 24 points beside what it already took",
         {50, 100, 100, 112},
         {{50, 100, 100, 112}, {220, 500, 450, 512}, {40, 400, 200, 412}, {480, 600, 560, 612}},
         {50, 100, 450, 112}},
        {"a text block that does not reach over the redaction leaves it as it is",
         {50, 100, 100, 112},
         {{50, 100, 100, 112}, {300, 400, 450, 412}},
         {50, 100, 100, 112}},
        {"maximum privacy: a run past the page width minus 36 stops at the page width minus 20",
         {50, 100, 100, 112},
         {{50, 100, 100, 112}, {110, 100, 581, 112}},
         {50, 100, 580, 112},
         true},
        {"maximum privacy: after the wide gap the search passes over words covered by other "
         "redactions",
         {50, 100, 100, 112},
         {{50, 100, 100, 112}, {110, 100, 140, 112}, {170, 100, 200, 112}, {210, 100, 240, 112}},
         {50, 100, 206, 112},
         true,
         {{170, 100, 200, 112}}},
        {"without maximum privacy the first uncovered word stops the bar",
         {50, 100, 100, 112},
         {{50, 100, 100, 112}, {110, 100, 140, 112}, {170, 100, 200, 112}, {210, 100, 240, 112}},
         {50, 100, 106, 112},
         false,
         {{170, 100, 200, 112}}},
        {"a covered taller word widens the band; height added above stays 2.5 points clear of the "
         "word above",
         {50, 100, 100, 112},
         {{50, 97, 100, 115}, {50, 60, 300, 96}},
         {50, 98.5, 300, 115}},
        {"a low mark of the next line whose middle half lies in the band stops the bar",
         {50, 100, 100, 112},
         {{50, 97, 100, 115}, {50, 80, 400, 92}, {200, 114.2, 260, 116.2}},
         {50, 97, 196, 115}},
        {"a word of the next line just beyond the end still touched by the bar's margin pulls it "
         "back",
         {50, 100, 100, 112},
         {{50, 100, 100, 112}, {200, 100, 240, 112}, {197, 113, 260, 125}},
         {50, 100, 193, 112}},
        {"a rule dark over 10 of the 16 rows of the band is a rule",
         {50, 100, 100, 112},
         {{50, 100, 100, 112}},
         {50, 100, 346, 112},
         false,
         {},
         Riga{350, 100, 110, 0}},
        {"a rule dark over 9 of the 16 rows is not",
         {50, 100, 100, 112},
         {{50, 100, 100, 112}},
         {50, 100, 564, 112},
         false,
         {},
         Riga{350, 100, 109, 0}},
        {"grey 244 is dark",
         {50, 100, 100, 112},
         {{50, 100, 100, 112}},
         {50, 100, 346, 112},
         false,
         {},
         Riga{350, 90, 125, 244}},
        {"grey 245 is not",
         {50, 100, 100, 112},
         {{50, 100, 100, 112}},
         {50, 100, 564, 112},
         false,
         {},
         Riga{350, 90, 125, 245}},
        {"a rule beyond the page width minus 20 is never read",
         {50, 100, 100, 112},
         {{50, 80, 595, 92}, {50, 100, 100, 112}},
         {50, 100, 580, 112},
         false,
         {},
         Riga{582, 90, 125, 0}},
    };
    // Every rule holds along the line's own direction: the same page shown turned, or set
    // across, gives the same bar turned with it.
    for (const auto& giro : GIRI) {
        for (const auto& caso : casi) {
            // A fresh page for each row, since a rule painted for one row would stop the bars of
            // later ones.
            Pagina pagina{giro};
            if (caso.riga) {
                pagina.linea_verticale(caso.riga->x, caso.riga->y0, caso.riga->y1,
                                       caso.riga->valore);
            }
            // The comparison is exact: expected edges are whole or half points, which the turns
            // carry over without rounding.
            EXPECT_EQ(estendi(caso.r, caso.parole, pagina, caso.privacy, caso.altre_redazioni),
                      giro.riquadro(caso.atteso))
                << caso.perche << " (" << giro.nome << ")";
        }
    }
}

TEST(EstendiRedazione, LineRunningDownThePageGrowsAlongItNotIntoTheNextLine) {
    // A page shown a quarter turn clockwise: "Telefon" then the redacted number read downwards
    // on the line x 100..112; the next line of text, "E-Mail" and its value, lies left of it.
    const Giro giro = GIRI[1];
    const Pagina pagina{giro};
    // These boxes are already those of the displayed page, 800 wide and 600 high, so they do not
    // pass through Giro::riquadro() and are marked as running down by hand.
    std::vector<ParolaPagina> parole{
        parola({100, 50, 112, 100}, true), parola({100, 106, 112, 180}, true),
        parola({84, 50, 96, 96}, true), parola({84, 102, 96, 220}, true)};
    const DocumentRect numero{100, 106, 112, 180};
    const auto riquadri = riquadri_parole(parole, {numero});
    // The gap from 96 to 102 leaves the neighbouring line in one segment that lies beside the
    // number, and its end at 220 becomes the bar's.
    const auto esteso = extend_redaction(numero, riquadri, pagina.vista(), false);
    EXPECT_EQ(esteso.x0, 100) << "no growth across into the next line";
    EXPECT_EQ(esteso.x1, 112);
    EXPECT_EQ(esteso.y0, 106) << "the starting edge stays";
    EXPECT_EQ(esteso.y1, 220) << "the line ends where the next line's text ends";
}

}  // namespace
}  // namespace velocarta::redazione
