/*
 * Measures the line pitch of a page from lines whose left edges agree. For each line the iterator
 * takes the first later line that is aligned with it and yields the distance between the two if
 * that line lies lower; the pitch is the median of these distances, or nothing when there are
 * none. The order of the lines is part of the input, so the helper keeps them as given.
 */
#include "passaggi/passo_righe.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string_view>
#include <vector>

namespace velocarta::passaggi {
namespace {

// Left edge and vertical centre of a line; with equal heights, the difference of two centres is
// the pitch.
struct Inizio {
    double x0;
    double centro;
};

// Lines of one word each, in the order given (not re-sorted), each 10 points high.
struct Righe {
    // Each line keeps a pointer to its word. A deque leaves existing elements in place when it
    // grows at the end, whereas a vector could move them and leave the earlier lines dangling.
    // Righe{} also comes through here, with an empty list.
    explicit Righe(std::initializer_list<Inizio> inizi) {
        for (const auto& inizio : inizi) {
            auto& parola = parole.emplace_back();
            parola.testo = "Wort";
            parola.riquadro = {inizio.x0, inizio.centro - 5.0, inizio.x0 + 20.0,
                               inizio.centro + 5.0};
            righe.push_back(testo::nuova_riga({&parola}));
        }
    }
    Righe(const Righe&) = delete;  // the lines point into this very object
    Righe& operator=(const Righe&) = delete;
    std::deque<testo::ParolaPagina> parole;
    std::vector<testo::RigaTesto> righe;
};

TEST(PassoRighe, MedianOfTheAlignedPitches) {
    struct Caso {
        Righe righe;
        std::optional<double> atteso;
        std::string_view perche;
    };
    // In the case with centres 100, 90, 120, the first line meets the one at 90, which is not
    // below it, and yields nothing; the second then yields 120 - 90 = 30, the only pitch.
    const Caso casi[] = {
        {Righe{}, std::nullopt, "no lines"},
        {Righe{{72, 100}}, std::nullopt, "one line"},
        {Righe{{72, 100}, {72, 114}}, 14.0, "a single pitch"},
        {Righe{{72, 100}, {72, 112}, {72, 126}}, 12.0, "12 and 14: the lower middle value"},
        {Righe{{72, 100}, {72, 112}, {72, 125}, {72, 165}}, 13.0, "12, 13, 40: the middle one"},
        {Righe{{72, 100}, {78, 114}}, 14.0, "left edges exactly 6.0 apart are aligned"},
        {Righe{{72, 100}, {78.1, 114}}, std::nullopt, "6.1 apart are not"},
        {Righe{{72, 100}, {72, 100}}, std::nullopt, "two parts of one row: distance 0"},
        {Righe{{72, 100}, {300, 110}, {72, 500}}, 400.0, "no limit on how far down"},
        {Righe{{72, 100}, {72, 90}, {72, 120}}, 30.0,
         "the first aligned line lies above: the lower one after it is not tried"},
        {Righe{{72, 100}, {150, 114}, {250, 128}}, std::nullopt, "no two lines aligned"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(passo_righe(caso.righe.righe), caso.atteso) << caso.perche;
    }
}

// 100 to 126 gives 26. From 126 the line at x 200 is skipped as not aligned, and 138 gives 12.
// Once exhausted, the iterator keeps returning nothing.
TEST(PassoRighe, TheIteratorYieldsInLineOrder) {
    const Righe r{{72, 100}, {72, 126}, {200, 130}, {72, 138}};
    auto passi = passi_righe_allineate(r.righe);
    EXPECT_EQ(passi.prossimo(), 26.0);
    EXPECT_EQ(passi.prossimo(), 12.0) << "the line at x 200 has no aligned line and is passed";
    EXPECT_EQ(passi.prossimo(), std::nullopt);
    EXPECT_EQ(passi.prossimo(), std::nullopt);
}

}  // namespace
}  // namespace velocarta::passaggi
