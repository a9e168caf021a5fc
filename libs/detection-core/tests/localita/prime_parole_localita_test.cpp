/*
 * Tests the map that leads from the first word of a locality to the localities beginning with it.
 * Each list keeps the order of the postcode table and holds a locality once, however many
 * postcodes it serves. Some known entries are checked by name, then a loop checks these rules for
 * the whole map.
 */
#include "localita/prime_parole_localita.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace velocarta::localita {
namespace {

std::vector<std::vector<std::string>> come_testi(const std::vector<Localita>& lista) {
    std::vector<std::vector<std::string>> testi;
    // The words are copied into strings so that they can be compared with literal lists and
    // printed on failure.
    for (const auto& l : lista) testi.emplace_back(l.begin(), l.end());
    return testi;
}

TEST(PrimeParoleLocalita, DistinctLocalitiesByFirstWordInTableOrder) {
    const auto& mappa = prime_parole_localita();
    ASSERT_TRUE(mappa.contains("lausanne"));
    // 1000 and a dozen more postcodes all serve Lausanne: one entry.
    EXPECT_EQ(come_testi(mappa.at("lausanne")),
              (std::vector<std::vector<std::string>>{{"lausanne"}}));
    const auto st = come_testi(mappa.at("st"));
    EXPECT_EQ(std::ranges::count(st, std::vector<std::string>{"st", "gallen"}), 1);
    const auto chavannes = come_testi(mappa.at("chavannes"));
    const auto veyron =
        std::ranges::find(chavannes, std::vector<std::string>{"chavannes", "le", "veyron"});
    const auto renens =
        std::ranges::find(chavannes, std::vector<std::string>{"chavannes", "pres", "renens"});
    ASSERT_NE(veyron, chavannes.end());
    ASSERT_NE(renens, chavannes.end());
    EXPECT_LT(renens, veyron) << "1022 comes before 1148";
    for (const auto& [parola, lista] : mappa) {
        for (const auto& l : lista) ASSERT_EQ(l.front(), parola);
        auto testi = come_testi(lista);
        // Sorting brings equal entries together for adjacent_find. It is done on the copy, since
        // the order of the list itself is part of what is tested.
        std::ranges::sort(testi);
        ASSERT_TRUE(std::ranges::adjacent_find(testi) == testi.end()) << parola;
    }
    // "gallen" is only a later word of "st gallen", so a search has to begin at the first word of
    // a name.
    EXPECT_FALSE(mappa.contains("gallen"));
}

}  // namespace
}  // namespace velocarta::localita
