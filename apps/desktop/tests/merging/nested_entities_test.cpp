/*
 * Entities lying inside one another on drawn pages are resolved in two passes that share one
 * Ranking. trim_nested first cuts overlapping boxes and hands back a list of the same length;
 * absorb_contained then gives entities that are mostly contained to a higher-ranked one with a
 * matching text. Both act only on pages that have drawn boxes. An entity that neither pass changes
 * keeps its id, which is how the tests tell a rebuilt entity from an untouched one.
 */
#include "merging/nested_entities.hpp"

#include <gtest/gtest.h>

#include "entita_prova.hpp"

namespace velocarta::merging {
namespace {

using prova::entita;
using testo::DocumentRect;
using testo::Entita;
using testo::Tipo;
using Riquadri = std::vector<DocumentRect>;

// Page 0 is drawn all over, so for the boxes used here only their position to each other matters.
const DrawnBoxes PAGINA_DISEGNATA{{0, {{0, 0, 600, 800}}}};

// Both passes, as the consolidation runs them.
std::vector<Entita> risolvi(const std::vector<Entita>& lista, const DrawnBoxes& disegnate) {
    // The ranking is taken once from the untrimmed list and speaks of positions in it. It stays
    // usable for the second pass because trimming keeps the number and order of the entities, and
    // the areas that count are those before the cut.
    const Ranking classifica(lista);
    return absorb_contained(trim_nested(lista, classifica, disegnate), classifica, disegnate);
}

TEST(RankingTest, AreaThenTextThenNormalisedValueThenPosition) {
    const DocumentRect box{0, 0, 10, 10};
    // Each neighbouring pair differs in one criterion only. The last two "a" entries are equal in
    // all but position, and the empty normalised value sorts before "z".
    const std::vector<Entita> lista{entita(Tipo::nome_persona, {box}, "b"),
                                    entita(Tipo::nome_persona, {box}, "a"),
                                    entita(Tipo::nome_persona, {box}, "a", 0, "z"),
                                    entita(Tipo::nome_persona, {box}, "a", 0, "z"),
                                    entita(Tipo::nome_persona, {{0, 0, 20, 10}}, "z")};
    const Ranking classifica(lista);
    EXPECT_TRUE(classifica.rank_before(4, 0)) << "the larger area first";
    EXPECT_TRUE(classifica.rank_before(1, 0)) << "then the smaller text";
    EXPECT_TRUE(classifica.rank_before(1, 2)) << "then the smaller normalised value";
    EXPECT_TRUE(classifica.rank_before(2, 3)) << "then the earlier position";
    EXPECT_FALSE(classifica.rank_before(3, 2));
    // The order is strict: an entity does not rank before itself, so two equal ones cannot both
    // come first.
    EXPECT_FALSE(classifica.rank_before(2, 2));
}

TEST(TrimNestedTest, ABoxAlmostInsideAHigherRankedOneKeepsItsSliver) {
    const auto grande = entita(Tipo::nome_persona, {{100.4, 95, 300, 115}}, "Mario Rossi Bianchi");
    const auto quasi = entita(Tipo::nome_persona, {{100, 100, 200, 110}}, "Rossi");  // 99.6 % in
    // This box lies fully inside the large one, so a cut would leave the entity without a box.
    // Trimming leaves it whole; removing an entity is left to the absorbing pass.
    const auto dentro = entita(Tipo::nome_persona, {{110, 100, 200, 110}}, "Bianchi");
    const std::vector<Entita> lista{grande, quasi, dentro};
    const Ranking classifica(lista);
    const auto rifilate = trim_nested(lista, classifica, PAGINA_DISEGNATA);
    ASSERT_EQ(rifilate.size(), 3U);
    EXPECT_EQ(rifilate[0].id, grande.id);
    EXPECT_EQ(rifilate[1].rects, (Riquadri{{100, 100, 100.4, 110}}));
    EXPECT_NE(rifilate[1].id, quasi.id) << "rebuilt with its sliver";
    EXPECT_EQ(rifilate[2].id, dentro.id) << "a box that would all go is kept as it was";
    EXPECT_EQ(rifilate[2].rects, dentro.rects);
}

TEST(TrimNestedTest, ABlockOfSeveralBoxesGivesUpAStreetLineLyingHalfOutside) {
    const auto blocco =
        entita(Tipo::indirizzo, {{100, 100, 300, 110}, {100, 112, 300, 122}, {100, 124, 300, 134}},
               "Mario Rossi Via Lucino 12 6900 Lugano");
    // The block ranks first by area, 6000 against 1000, yet it is the one that gives way: its
    // middle line ends at 250 instead of 300, where the street begins.
    const auto via = entita(Tipo::indirizzo, {{250, 112, 350, 122}}, "Via Lucino 12");
    // The same two as a one-box block never lose anything.
    const auto riga = entita(Tipo::indirizzo, {{100, 200, 300, 210}}, "Via Lucino 12 Lugano");
    const auto via_riga = entita(Tipo::indirizzo, {{250, 200, 350, 210}}, "Via Lucino 12");
    const std::vector<Entita> lista{blocco, via, riga, via_riga};
    const Ranking classifica(lista);
    const auto rifilate = trim_nested(lista, classifica, PAGINA_DISEGNATA);
    ASSERT_EQ(rifilate.size(), 4U);
    EXPECT_EQ(rifilate[0].rects,
              (Riquadri{{100, 100, 300, 110}, {100, 112, 250, 122}, {100, 124, 300, 134}}));
    EXPECT_EQ(rifilate[1].id, via.id) << "the street keeps its box";
    EXPECT_EQ(rifilate[2].id, riga.id) << "a single box is never cut";
    EXPECT_EQ(rifilate[3].id, via_riga.id);
}

TEST(AbsorbContainedTest, AMostlyContainedNameGoesToItsAbsorber) {
    const auto grande = entita(Tipo::nome_persona, {{100, 100, 300, 110}}, "Mario Rossi Bianchi");
    // Of its width of 190, 180 lie under the large name. The 10 that stick out are handed to the
    // absorber, so nothing that was covered before becomes uncovered.
    const auto sporgente = entita(Tipo::nome_persona, {{120, 100, 310, 110}}, "Mario Rossi");
    const auto dentro = entita(Tipo::nome_persona, {{100, 100, 200, 110}}, "Mario Rossi");

    const auto con_sporgente = risolvi({grande, sporgente}, PAGINA_DISEGNATA);
    ASSERT_EQ(con_sporgente.size(), 1U);
    EXPECT_EQ(con_sporgente[0].rects, (Riquadri{{100, 100, 300, 110}, {300, 100, 310, 110}}));
    EXPECT_NE(con_sporgente[0].id, grande.id);
    EXPECT_EQ(con_sporgente[0].text, "Mario Rossi Bianchi");

    // The contained name stands first here, which shows that rank and not list order picks the
    // absorber.
    const auto con_dentro = risolvi({dentro, grande}, PAGINA_DISEGNATA);
    ASSERT_EQ(con_dentro.size(), 1U);
    EXPECT_EQ(con_dentro[0].id, grande.id) << "nothing added: the absorber keeps its id";

    // The box is the same as that of the absorbed name above, so only the text can keep this
    // entity apart.
    const auto altro_testo =
        risolvi({grande, entita(Tipo::nome_persona, {{120, 100, 310, 110}}, "Anna Verdi")},
                PAGINA_DISEGNATA);
    EXPECT_EQ(altro_testo.size(), 2U) << "a text that does not match is not absorbed";
}

TEST(AbsorbContainedTest, AChainEndsInItsTop) {
    const auto a = entita(Tipo::nome_persona, {{0, 100, 200, 110}}, "Mario Rossi Bianchi");
    const auto b = entita(Tipo::nome_persona, {{30, 100, 220, 110}}, "Mario Rossi");
    // Inside b, but not enough inside a to go there directly.
    const auto c = entita(Tipo::nome_persona, {{185, 100, 220, 110}}, "Rossi");
    const auto risolte = risolvi({c, b, a}, PAGINA_DISEGNATA);
    ASSERT_EQ(risolte.size(), 1U);
    EXPECT_EQ(risolte[0].text, "Mario Rossi Bianchi");
    EXPECT_EQ(risolte[0].rects, (Riquadri{{0, 100, 200, 110}, {200, 100, 220, 110}}));
}

TEST(AbsorbContainedTest, OfTwoEqualEntitiesTheFirstInRankSurvives) {
    const DocumentRect box{100, 100, 200, 110};
    // Each box covers the other completely, so containment alone would let either absorb the
    // other; the ranking settles it. The text with the extra sign is passed first, so that
    // position cannot be what decides.
    const auto punto = entita(Tipo::nome_persona, {box}, "Mario Rossi!");
    const auto semplice = entita(Tipo::nome_persona, {box}, "Mario Rossi");
    const auto per_testo = risolvi({punto, semplice}, PAGINA_DISEGNATA);
    ASSERT_EQ(per_testo.size(), 1U);
    EXPECT_EQ(per_testo[0].id, semplice.id) << "the text that sorts first";

    const auto gemella = entita(Tipo::nome_persona, {box}, "Mario Rossi");
    const auto per_posto = risolvi({semplice, gemella}, PAGINA_DISEGNATA);
    ASSERT_EQ(per_posto.size(), 1U);
    EXPECT_EQ(per_posto[0].id, semplice.id) << "the earlier one";
}

TEST(NestedEntitiesTest, NothingHappensOnAPageWithoutDrawnBoxes) {
    const std::vector<Entita> lista{
        entita(Tipo::nome_persona, {{100.4, 95, 300, 115}}, "Mario Rossi Bianchi"),
        entita(Tipo::nome_persona, {{100, 100, 200, 110}}, "Mario Rossi"),
        entita(Tipo::nome_persona, {{100, 100, 200, 110}, {100, 100, 200, 110}}, "Rossi")};
    // The drawn boxes belong to page 1 while the entities are on page 0. Even the box listed twice
    // in the third entity has to stay as it is.
    const auto risolte = risolvi(lista, DrawnBoxes{{1, {{0, 0, 600, 800}}}});
    ASSERT_EQ(risolte.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(risolte[i].id, lista[i].id) << i;
        EXPECT_EQ(risolte[i].rects, lista[i].rects) << i;
    }
}

}  // namespace
}  // namespace velocarta::merging
