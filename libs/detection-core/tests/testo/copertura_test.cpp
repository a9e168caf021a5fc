/*
 * Checks how far rectangles cover the boxes of a text. quota_coperta gives the covered share of
 * one box along its reading direction, and raccogli_intervalli asks whether the entities of one
 * kind and page, from two lists together, cover all the boxes well enough. ordina_coppie sorts
 * pairs of doubles in an order that has a place even for NaN.
 */
#include "testo/copertura.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace velocarta::testo {
namespace {

// A rectangle counts if it overlaps the box across the reading direction by at least half of the
// smaller height. From y 6 the overlap is 4 of 10 and it is ignored; from y 5 it is 5 and it
// counts. The spans are then clipped and merged: -5 to 3 and 8 to 30 leave 3 + 2 of 10, a share of
// 0.5.
TEST(QuotaCoperta, Shares) {
    struct Caso {
        RiquadroToken riquadro;
        std::vector<DocumentRect> rettangoli;
        double atteso;
        std::string_view perche;
    };
    // The flag marks vertical text, which swaps the axes: in a box 40 high, spans of 10 at each
    // end give 20 / 40 = 0.5.
    const RiquadroToken box{{0, 0, 10, 10}, false};
    const std::vector<Caso> casi = {
        {{{5, 0, 5, 10}, false}, {}, 1.0, "a box of zero width is covered"},
        {box, {}, 0.0, "nothing covers it"},
        {box, {{0, 0, 6, 10}, {4, 0, 10, 10}}, 1.0, "overlapping rectangles count once"},
        {box, {{0, 0, 4, 10}}, 0.4, "part of the width"},
        {box, {{0, 6, 10, 20}}, 0.0, "overlaps 40 % of the smaller height"},
        {box, {{0, 5, 10, 20}}, 1.0, "overlaps half the smaller height"},
        {box, {{0, 4, 10, 5}}, 1.0, "a thin bar inside: half of the smaller (its own) height"},
        {box, {{-5, 0, 3, 10}, {8, 0, 30, 10}}, 0.5, "clipped to the box"},
        {box, {{10, 0, 20, 10}}, 0.0, "touching is not overlapping"},
        {{{0, 0, 10, 40}, true},
         {{0, 0, 10, 10}, {0, 30, 10, 40}},
         0.5,
         "vertical text measures along y"},
        {{{0, 0, 10, 40}, true},
         {{-6, 0, 4, 40}},
         0.0,
         "vertical: across overlap 4 of the smaller 10"},
    };
    for (const auto& caso : casi) {
        EXPECT_DOUBLE_EQ(quota_coperta(caso.riquadro, caso.rettangoli), caso.atteso) << caso.perche;
    }
}

// Fixes the fields that play no part in coverage, so that a case shows just kind, page and box.
Entita entita(Tipo tipo, std::uint32_t pagina, DocumentRect r) {
    return nuova_entita(tipo, pagina, {r}, "x", "x", "regola", "motivo", 1.0F, true);
}

TEST(RaccogliIntervalli, EveryBoxMustBeNinetyPercentCovered) {
    // List a covers the first box and list b the second, so a true answer needs both lists.
    const std::vector<RiquadroToken> riquadri{{{0, 0, 10, 10}, false}, {{20, 0, 30, 10}, false}};
    const std::vector<Entita> a{entita(Tipo::nome_persona, 0, {0, 0, 10, 10})};
    const std::vector<Entita> b{entita(Tipo::nome_persona, 0, {21, 0, 30, 10})};
    EXPECT_TRUE(raccogli_intervalli(riquadri, Tipo::nome_persona, 0, a, b))
        << "90 % of the second box is enough";
    // Starting at 21.5 leaves 8.5 of the 10 points covered, under the limit that 21 just meets.
    const std::vector<Entita> b_corta{entita(Tipo::nome_persona, 0, {21.5, 0, 30, 10})};
    EXPECT_FALSE(raccogli_intervalli(riquadri, Tipo::nome_persona, 0, a, b_corta)) << "85 %";
    EXPECT_FALSE(raccogli_intervalli(riquadri, Tipo::nome_azienda, 0, a, b)) << "another kind";
    EXPECT_FALSE(raccogli_intervalli(riquadri, Tipo::nome_persona, 1, a, b)) << "another page";
    EXPECT_TRUE(raccogli_intervalli({}, Tipo::nome_persona, 0, {}, {})) << "no boxes";
    EXPECT_FALSE(raccogli_intervalli(riquadri, Tipo::nome_persona, 0, {}, {}))
        << "no entity of the kind";
}

TEST(RaccogliIntervalli, SearchIdsAreNotCompared) {
    const std::vector<RiquadroToken> riquadri{{{0, 0, 10, 10}, false}};
    Uuid id;
    id.byte[0] = 7;
    const std::vector<Entita> a{nuova_entita(TipoEntita::cercato_da_te(id), 0, {{0, 0, 10, 10}},
                                             "x", "x", "r", "m", 1.0F, true)};
    // The entity carries an id and the kind asked for has none, yet they match. The empty second
    // list shows that one list can be enough.
    EXPECT_TRUE(raccogli_intervalli(riquadri, Tipo::cercato_da_te, 0, a, {}));
}

// The second value of each pair is its position in the input, so the expected list reads as where
// each pair came from. The order is -NaN, -infinity, -0, +0, 1, 1, 3, NaN, and the two pairs with
// 1 keep their input order, 3 before 6.
TEST(OrdinaCoppie, StableInTheTotalOrderOfDoubles) {
    std::vector<std::pair<double, double>> coppie{{3, 0},   {-0.0, 1}, {NAN, 2}, {1, 3},
                                                  {0.0, 4}, {-NAN, 5}, {1, 6},   {-INFINITY, 7}};
    ordina_coppie(coppie);
    std::vector<double> seconde;
    for (const auto& c : coppie) seconde.push_back(c.second);
    EXPECT_EQ(seconde, (std::vector<double>{5, 7, 1, 4, 3, 6, 0, 2}));
    // -0.0 == 0.0 is true, so the sign bit is needed to tell the two zeros apart.
    EXPECT_TRUE(std::signbit(coppie[2].first)) << "-0 before +0";
}

}  // namespace
}  // namespace velocarta::testo
