/*
 * Checks that the search returns how many leading words form a known locality, with the second
 * argument as the upper limit and 0 for no match.
 */
#include "localita/cerca_localita_mappa.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace velocarta::localita {
namespace {

TEST(CercaLocalitaMappa, LongestLocalityFromTheFirstWord) {
    const std::string_view le_locle[] = {"Le", "Locle", "NE"};
    EXPECT_EQ(cerca_localita_mappa(le_locle, 0), 0U);
    // "Le" alone is no locality, so a limit of 1 finds nothing.
    EXPECT_EQ(cerca_localita_mappa(le_locle, 1), 0U);
    EXPECT_EQ(cerca_localita_mappa(le_locle, 2), 2U);
    EXPECT_EQ(cerca_localita_mappa(le_locle, 3), 2U);
    const std::string_view bern[] = {"Bern,"};
    EXPECT_EQ(cerca_localita_mappa(bern, 1), 1U);
    const std::string_view muster[] = {"Muster"};
    EXPECT_EQ(cerca_localita_mappa(muster, 1), 0U);
}

}  // namespace
}  // namespace velocarta::localita
