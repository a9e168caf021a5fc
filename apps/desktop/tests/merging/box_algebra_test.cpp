/*
 * Exact results pin down the rectangle arithmetic under merging: the area of a union, one box cut
 * out of another, neighbours joined, and what a list of boxes leaves free. The first three run
 * through tables of cases, with boxes given as x0, y0, x1, y1. Vectors are compared element by
 * element, so the order of the resulting boxes is checked as well as their shape.
 */
#include "merging/box_algebra.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace velocarta::merging {
namespace {

using Riquadri = std::vector<DocumentRect>;

// In the last case the second box lies inside the third, so the union is 100 + 225 less the 50
// that the first and third share: 275.
TEST(UnionAreaTest, EachPointCountsOnce) {
    struct Caso {
        Riquadri riquadri;
        double atteso;
        const char* perche;
    };
    const Caso casi[] = {
        {{}, 0, "no box"},
        {{{0, 0, 10, 10}, {0, 0, 10, 10}}, 100, "two identical boxes: the area of one"},
        {{{0, 0, 10, 10}, {5, 0, 15, 10}}, 150, "overlapping by half: one and a half"},
        {{{0, 0, 10, 10}, {10, 0, 20, 10}}, 200, "touching along an edge"},
        {{{0, 0, 10, 10}, {2, 2, 4, 4}, {20, 0, 20, 10}}, 100, "a box inside and an empty one"},
        {{{0, 0, 10, 10}, {5, 5, 15, 15}, {0, 5, 15, 20}},
         275,
         "one inside another, one over both"},
    };
    for (const auto& caso : casi)
        EXPECT_DOUBLE_EQ(union_area(caso.riquadri), caso.atteso) << caso.perche;
}

// The side strips take the full height and the top and bottom ones only the width of the cut, so
// the pieces do not overlap: the hole leaves 40 + 40 + 8 + 8 = 96, which is 100 less its own 4.
TEST(RectMinusTest, StripsLeftRightTopBottom) {
    struct Caso {
        DocumentRect s;
        Riquadri atteso;
        const char* perche;
    };
    const DocumentRect r{0, 0, 10, 10};
    const Caso casi[] = {
        {{20, 20, 30, 30}, {r}, "apart"},
        {{10, 0, 20, 10}, {r}, "touching along an edge is no overlap"},
        {{4, 4, 6, 6},
         {{0, 0, 4, 10}, {6, 0, 10, 10}, {4, 0, 6, 4}, {4, 6, 6, 10}},
         "a hole: full-height sides, overlap-wide top and bottom"},
        {{-5, -5, 15, 15}, {}, "covered"},
        {{5, -5, 15, 15}, {{0, 0, 5, 10}}, "the right half"},
        {{-5, 3, 15, 7}, {{0, 0, 10, 3}, {0, 7, 10, 10}}, "a band across"},
    };
    for (const auto& caso : casi) EXPECT_EQ(rect_minus(r, caso.s), caso.atteso) << caso.perche;
}

// Boxes side by side join only with equal heights: 10 and 9 stay apart, since one box around both
// would claim a 5 × 1 strip that neither holds.
TEST(CoalesceRectsTest, RowsAndColumnsThatTouchBecomeOne) {
    struct Caso {
        Riquadri riquadri;
        Riquadri atteso;
        const char* perche;
    };
    const Caso casi[] = {
        {{{0, 0, 5, 10}, {5, 0, 10, 10}}, {{0, 0, 10, 10}}, "one row, touching"},
        {{{0, 0, 10, 5}, {0, 3, 10, 10}}, {{0, 0, 10, 10}}, "one column, overlapping"},
        {{{0, 0, 5, 10}, {6, 0, 10, 10}}, {{0, 0, 5, 10}, {6, 0, 10, 10}}, "a gap between"},
        {{{0, 0, 5, 10}, {5, 0, 10, 9}}, {{0, 0, 5, 10}, {5, 0, 10, 9}}, "other heights"},
        // The first two join only once the third has grown the first.
        {{{0, 0, 5, 5}, {0, 5, 10, 10}, {5, 0, 10, 5}},
         {{0, 0, 10, 10}},
         "a merge that enables another"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(coalesce_rects(caso.riquadri), caso.atteso) << caso.perche;
}

TEST(UncoveredPartsTest, WhatIsLeftIsCoalesced) {
    // The left and right strips of the first cut are cut again by the second subtrahend.
    const Riquadri sottrarre{{4, -1, 6, 11}, {-1, 4, 11, 6}};
    EXPECT_EQ(uncovered_parts({0, 0, 10, 10}, sottrarre),
              (Riquadri{{0, 0, 4, 4}, {0, 6, 4, 10}, {6, 0, 10, 4}, {6, 6, 10, 10}}));
    // Neither half covers the box alone; the subtrahends count together.
    EXPECT_EQ(uncovered_parts({0, 0, 10, 10}, Riquadri{{0, 0, 10, 5}, {0, 5, 10, 10}}), Riquadri{});
    EXPECT_EQ(uncovered_parts({0, 0, 10, 10}, Riquadri{}), (Riquadri{{0, 0, 10, 10}}));
}

}  // namespace
}  // namespace velocarta::merging
