/*
 * Checks that two boxes count as overlapping when they share area, not merely an edge, and that
 * the answer does not depend on their order.
 */
#include "testo/rettangolo.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace velocarta::testo {
namespace {

TEST(Rettangolo, SovrappostiNeedsAreaInBothAxes) {
    struct Caso {
        DocumentRect altro;
        bool atteso;
        std::string_view perche;
    };
    // Against the box [0, 0, 10, 10].
    const Caso casi[] = {
        {{5, 5, 15, 15}, true, "a corner inside"},
        {{2, 2, 4, 4}, true, "inside"},
        {{10, 0, 20, 10}, false, "touching on the right"},
        {{0, 10, 10, 20}, false, "touching below"},
        {{5, 11, 8, 12}, false, "apart across, overlapping along"},
        {{5, NAN, 8, 5}, false, "a NaN side"},
    };
    // A box that starts at x 10, where this one ends, shares an edge but no area. A comparison
    // with NaN is false, so a box with such a side overlaps nothing here.
    const DocumentRect box{0, 0, 10, 10};
    for (const auto& caso : casi) {
        EXPECT_EQ(sovrapposti(box, caso.altro), caso.atteso) << caso.perche;
        EXPECT_EQ(sovrapposti(caso.altro, box), caso.atteso) << caso.perche << ", swapped";
    }
}

}  // namespace
}  // namespace velocarta::testo
