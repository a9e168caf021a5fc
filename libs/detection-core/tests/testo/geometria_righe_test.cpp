/*
 * Checks how lines of a page are related by position: whether two words stand apart, which line is
 * the neighbour above or below in the same column, and which cell lies to the right at the same
 * height. Small hand-placed pages fix the limits of each rule. A last test builds random pages and
 * requires the index over all lines to give the same answers as the functions that look at the
 * lines directly. Coordinates grow to the right and downwards.
 */
#include "testo/geometria_righe.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <random>

namespace velocarta::testo {
namespace {

// Holds the words so that the lines can point at them.
struct Pagina {
    // Has to be a deque: push_back leaves its existing elements where they are, whereas a growing
    // vector would move them and leave the pointers in the lines dangling.
    std::deque<ParolaPagina> parole;
    std::vector<RigaTesto> righe;
    // Adds one line whose words all lie on the given page. Its index in righe is the number of
    // earlier calls, and the tests refer to lines by that index.
    void riga(std::vector<std::pair<std::string, DocumentRect>> celle, std::uint32_t pagina = 0) {
        std::vector<const ParolaPagina*> riferimenti;
        for (auto& [t, r] : celle) {
            ParolaPagina p;
            p.testo = t;
            p.riquadro = r;
            p.pagina = pagina;
            parole.push_back(std::move(p));
            riferimenti.push_back(&parole.back());
        }
        righe.push_back(nuova_riga(std::move(riferimenti)));
    }
};

TEST(ParoleStaccate, GapAgainstTheTallerWord) {
    Pagina p;
    // Height 10 and 20: gaps of 24 and 26 points after the first and the second word.
    p.riga({{"Rossi", {0, 0, 30, 10}}, {"AG", {54, 0, 70, 20}}, {"Bern", {96, 0, 120, 10}}});
    // The gaps are 54 - 30 = 24 and 96 - 70 = 26, and the taller word of both pairs is 20 high.
    // The ratio has to exceed the factor, so exactly 1.2 is not yet apart.
    const auto token = token_parole(p.righe[0].parole);
    const auto& parole = p.righe[0].parole;
    EXPECT_FALSE(parole_staccate(parole, token[0], token[1], 1.2)) << "24 of 20: exactly 1.2";
    EXPECT_TRUE(parole_staccate(parole, token[1], token[2], 1.2)) << "26 of 20: 1.3";
    EXPECT_FALSE(parole_staccate(parole, token[1], token[2], 2.0)) << "another factor";
    // The second number is the index of the page word, the third the piece within it. Pieces of
    // one page word never count as apart, not even with factor 0.
    const TokenParola stessa{"Rossi", 0, 1};
    EXPECT_FALSE(parole_staccate(parole, token[0], stessa, 0.0)) << "one page word";
    // Word 7 does not exist on a line of three words; the answer is false rather than a read past
    // the end.
    const TokenParola fuori{"x", 7, 0};
    EXPECT_FALSE(parole_staccate(parole, token[0], fuori, 0.0)) << "no such word";
}

TEST(ColonnaTabella, NeighbourInTheSameColumn) {
    Pagina p;
    p.riga({{"Cognome", {100, 100, 150, 110}}});     // 0: centre 105, height 10
    p.riga({{"Rossi", {105, 112, 140, 122}}});       // 1: 12 below, 5 further right
    p.riga({{"Nascosta", {100, 103, 150, 113}}});    // 2: only 3 below
    p.riga({{"Lontana", {100, 140, 150, 150}}});     // 3: 40 below
    p.riga({{"Altrove", {105, 112, 140, 122}}}, 1);  // 4: like 1, on another page
    EXPECT_EQ(colonna_tabella(p.righe, 0, Direzione::sotto), 1U);
    EXPECT_EQ(colonna_tabella(p.righe, 0, Direzione::sopra), std::nullopt);
    EXPECT_EQ(colonna_tabella(p.righe, 1, Direzione::sopra), 2U)
        << "line 2, 9 above, is nearer than line 0";
    EXPECT_EQ(colonna_tabella(p.righe, 9, Direzione::sotto), std::nullopt);
}

TEST(ColonnaTabella, LimitsOfDistanceAndLeftEdge) {
    struct Caso {
        DocumentRect sotto;
        bool trovata;
        std::string_view perche;
    };
    // The current line: height 10, centre 5, left edge 0.
    constexpr Caso casi[] = {
        {{0, 3, 40, 13}, false, "3 points: overlapping lines"},
        {{0, 9.1, 40, 19.1}, true, "just over 0.4 of the height"},
        {{0, 25, 40, 35}, true, "2.5 times the height"},
        {{0, 26, 40, 36}, false, "beyond 2.5 times the height"},
        {{30, 12, 70, 22}, true, "left edge 30 away: 3 times the height"},
        {{31, 12, 70, 22}, false, "left edge 31 away"},
        {{0, 10, 40, 40}, true, "a taller line below sets the scale: 20 of 30"},
    };
    // Every case has just two lines, so the result depends on the one box alone. Both upper limits
    // are inclusive: a centre distance of 25 and a left-edge offset of 30 still pass, 26 and 31 do
    // not.
    for (const auto& caso : casi) {
        Pagina p;
        p.riga({{"Etichetta", {0, 0, 40, 10}}});
        p.riga({{"Valore", caso.sotto}});
        EXPECT_EQ(colonna_tabella(p.righe, 0, Direzione::sotto).has_value(), caso.trovata)
            << caso.perche;
    }
}

TEST(ColonnaTabella, NearestWinsAndLowerIndexOnTies) {
    Pagina p;
    p.riga({{"Etichetta", {0, 0, 40, 10}}});
    p.riga({{"Seconda", {0, 24, 40, 34}}});
    p.riga({{"Prima", {0, 12, 40, 22}}});
    p.riga({{"Gemella", {2, 12, 40, 22}}});
    EXPECT_EQ(colonna_tabella(p.righe, 0, Direzione::sotto), 2U);
}

TEST(RigheStessaAltezza, NearestValueCellToTheRight) {
    Pagina p;
    p.riga({{"Nome:", {0, 0, 30, 10}}});       // 0
    p.riga({{"Lontano", {200, 0, 240, 10}}});  // 1
    p.riga({{"Mario", {100, 1, 130, 11}}});    // 2: the nearer
    p.riga({{"Dentro", {25, 0, 60, 10}}});     // 3: starts left of the label's right edge
    p.riga({{"--", {50, 0, 60, 10}}});         // 4: punctuation only
    p.riga({{"Sotto", {60, 5.5, 90, 15.5}}});  // 5: half a line lower
    p.riga({{"Pagina", {40, 0, 60, 10}}}, 1);  // 6: another page
    EXPECT_EQ(righe_stessa_altezza(p.righe, 0), 2U);
    EXPECT_EQ(righe_stessa_altezza(p.righe, 1), std::nullopt) << "nothing right of the last cell";
    EXPECT_EQ(righe_stessa_altezza(p.righe, 7), std::nullopt);
}

TEST(RigheStessaAltezza, ComparesWithTheLastWordOfTheLine) {
    Pagina p;
    // A label of two words whose last one sits lower; the value is level with it.
    p.riga({{"Data", {0, 0, 20, 10}}, {"nascita", {22, 4, 60, 14}}});
    p.riga({{"1.1.1970", {70, 8, 110, 18}}});
    // The centre of the value is 13, that of "nascita" 9 and that of "Data" 5. Measured from the
    // first word the value would be 8 lower, more than half a line, and would be missed.
    EXPECT_EQ(righe_stessa_altezza(p.righe, 0), 1U);
    // Holds the index of the current line, the line, its last word and the right edge of that
    // word, here 60.
    const ContestoRiga contesto{0, &p.righe[0], p.righe[0].parole.back(), 60};
    EXPECT_TRUE(stessa_altezza(contesto, 1, p.righe[1]));
    EXPECT_FALSE(stessa_altezza(contesto, 0, p.righe[1])) << "the line itself";
    // A line without words has no box to compare, so it is rejected before any word is read.
    const RigaTesto vuota;
    EXPECT_FALSE(stessa_altezza(contesto, 1, vuota));
}

// Pages of table cells on a coarse grid, so that ties, equal heights, lines of several words,
// lines of another page and cells of punctuation abound: the indexed answers are the walks'.
TEST(GeometriaRighe, AnswersAsAWalkOverEveryLine) {
    // The fixed seed gives the same pages on every run, so the line and test numbers in a failure
    // message can be reproduced.
    std::mt19937 caso(5);
    for (int prova = 0; prova < 40; ++prova) {
        Pagina p;
        const int righe = 30 + static_cast<int>(caso() % 60);
        for (int r = 0; r < righe; ++r) {
            std::vector<std::pair<std::string, DocumentRect>> celle;
            const int parole = 1 + static_cast<int>(caso() % 3);
            // Left edges are multiples of 10 up to 110 and tops multiples of 6 up to 114. So few
            // positions for 30 to 89 lines make equal distances frequent, which tests the tie
            // rule.
            double x = static_cast<double>(caso() % 12) * 10;
            const double y = static_cast<double>(caso() % 20) * 6;
            for (int w = 0; w < parole; ++w) {
                const double altezza_parola = 4 + static_cast<double>(caso() % 3) * 4;
                // Shifts each word by 0 to 2 points, so words of one line differ in centre and it
                // matters which of them is compared.
                const double alto = y + static_cast<double>(caso() % 3);
                celle.push_back(
                    {caso() % 5 == 0 ? "--" : "Wert", {x, alto, x + 8, alto + altezza_parola}});
                x += 10;
            }
            p.riga(std::move(celle), caso() % 7 == 0 ? 1 : 0);
        }
        // Built once all lines are in place, then asked about every line in both directions. Any
        // rule changed in the direct functions has to be changed in the index too, or this test
        // fails.
        const GeometriaRighe geometria(p.righe);
        for (std::size_t i = 0; i < p.righe.size(); ++i) {
            for (const auto direzione : {Direzione::sopra, Direzione::sotto}) {
                EXPECT_EQ(geometria.colonna(i, direzione), colonna_tabella(p.righe, i, direzione))
                    << "line " << i << " of test " << prova;
            }
            EXPECT_EQ(geometria.stessa_altezza(i), righe_stessa_altezza(p.righe, i))
                << "line " << i << " of test " << prova;
        }
    }
}

}  // namespace
}  // namespace velocarta::testo
