/*
 * Checks the register tables themselves: the postcodes, the localities per postcode and the list
 * of locality names. The first two run in parallel, with row i of LOCALITA_PER_NPA belonging to
 * entry i of REGISTRO_NPA, so an entry added to one needs its row in the other. The rows hold
 * localities as separate words, whereas NOMI_LOCALITA holds them joined and, for names shared by
 * several cantons, with the canton code at the end. Postcodes and names must ascend strictly
 * because they are bisected.
 */
#include "localita/tabelle.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "localita/localita.hpp"

namespace velocarta::localita {
namespace {

using Parole = std::vector<std::string>;

std::vector<Parole> come_testi(std::span<const Localita> localita) {
    std::vector<Parole> testi;
    for (const auto& l : localita) testi.emplace_back(l.begin(), l.end());
    return testi;
}

bool solo_a_z(std::string_view testo) {
    // The test for empty is needed because all_of is true on an empty range.
    return !testo.empty() &&
           std::ranges::all_of(testo, [](char c) { return c >= 'a' && c <= 'z'; });
}

TEST(RegistroNpa, SortedWithTheKnownEntries) {
    ASSERT_FALSE(REGISTRO_NPA.empty());
    // adjacent_find returns the first neighbours where the left is greater than or equal to the
    // right, so reaching the end rules out wrong order and duplicates in one pass.
    EXPECT_TRUE(std::ranges::adjacent_find(REGISTRO_NPA, std::ranges::greater_equal()) ==
                REGISTRO_NPA.end())
        << "strictly ascending";
    EXPECT_EQ(REGISTRO_NPA.front(), 1000);
    EXPECT_EQ(REGISTRO_NPA.back(), 9658);
    const std::vector<std::uint16_t> inizio(REGISTRO_NPA.begin(), REGISTRO_NPA.begin() + 4);
    EXPECT_EQ(inizio, (std::vector<std::uint16_t>{1000, 1003, 1004, 1005}));
    // These values lie between the first and last entry, so a mere range check would accept them;
    // 8000 is absent although 8001 is present.
    for (const std::uint16_t assente : {1001, 1002, 8000}) {
        EXPECT_FALSE(std::ranges::binary_search(REGISTRO_NPA, assente)) << assente;
    }
    EXPECT_TRUE(std::ranges::binary_search(REGISTRO_NPA, std::uint16_t{8001}));
}

TEST(LocalitaPerNpa, OneRowPerRegistryPostcodeInItsOrder) {
    // Equal sizes are asserted first because the loop uses one index for both tables.
    ASSERT_EQ(LOCALITA_PER_NPA.size(), REGISTRO_NPA.size());
    for (std::size_t i = 0; i < REGISTRO_NPA.size(); ++i) {
        ASSERT_EQ(LOCALITA_PER_NPA[i].npa, REGISTRO_NPA[i]) << i;
        ASSERT_FALSE(LOCALITA_PER_NPA[i].localita.empty()) << REGISTRO_NPA[i];
        for (const auto& localita : LOCALITA_PER_NPA[i].localita) {
            ASSERT_FALSE(localita.empty()) << REGISTRO_NPA[i];
            for (const auto parola : localita)
                ASSERT_TRUE(solo_a_z(parola)) << REGISTRO_NPA[i] << " " << parola;
        }
    }
}

TEST(LocalitaPerNpa, TellingRows) {
    struct Caso {
        std::uint16_t npa;
        std::vector<Parole> localita;
        std::string_view perche;
    };
    // A canton code is dropped only as the last word: "Buchs SG" becomes "buchs", but "Laax GR 2"
    // ends in a number, so "gr" stays while the number vanishes. Dropping it can make two entries
    // equal, as with Mur (Vully) in FR and VD, and the row then keeps one. Hyphens, slashes and
    // brackets separate words, while an apostrophe joins them, so "L'Isle" is the single word
    // "lisle".
    const Caso casi[] = {
        {1000, {{"lausanne"}}, "Lausanne 25, 26 and 27: the numbers are no words, one locality"},
        {1008, {{"jouxtens", "mezery"}, {"prilly"}}, "hyphen splits, accent folds"},
        {1400, {{"cheseaux", "noreaz"}, {"yverdon", "les", "bains"}}, "directory order"},
        {1450,
         {{"la", "sagne", "ste", "croix"},
          {"le", "chateau", "de", "ste", "croix"},
          {"ste", "croix"}},
         "parentheses split"},
        {1148,
         {{"chavannes", "le", "veyron"},
          {"cuarnens"},
          {"lisle"},
          {"la", "coudre"},
          {"la", "praz"},
          {"mauraz"},
          {"moiry"},
          {"mont", "la", "ville"},
          {"villars", "bozon"}},
         "nine localities; the apostrophe of L'Isle joins"},
        {6900, {{"lugano"}, {"massagno"}, {"paradiso"}}, "three localities"},
        {8001, {{"zurich"}}, "umlaut folds"},
        {9000, {{"st", "gallen"}}, "the period of St. goes"},
        {9470, {{"buchs"}, {"werdenberg"}}, "Buchs SG: the canton code is no word of the locality"},
        {1787, {{"mur", "vully"}, {"motier", "vully"}}, "Mur (Vully) FR and VD: one locality once"},
        {2502, {{"biel", "bienne"}}, "slash splits"},
        {7032, {{"laax", "gr"}}, "Laax GR 2: only a last word is a canton suffix"},
        {8624, {{"grut", "gossau", "zh"}}, "Grüt (Gossau ZH): the code inside the brackets stays"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(come_testi(localita_registrate(caso.npa)), caso.localita) << caso.perche;
    // 1001 is a gap inside the table, and 999 and 9659 lie one step outside its ends at 1000 and
    // 9658. A search that returned the nearest row would fail here.
    EXPECT_TRUE(localita_registrate(1001).empty());
    EXPECT_TRUE(localita_registrate(999).empty());
    EXPECT_TRUE(localita_registrate(9659).empty());
}

TEST(NomiLocalita, SortedNormalisedAndSuffixedWhereShared) {
    EXPECT_TRUE(std::ranges::adjacent_find(NOMI_LOCALITA, std::ranges::greater_equal()) ==
                NOMI_LOCALITA.end())
        << "strictly ascending by bytes";
    for (const auto nome : NOMI_LOCALITA) ASSERT_TRUE(solo_a_z(nome)) << nome;
    // The samples cover a shared name with each of its codes, such as "wilag", "wilsg" and
    // "wilzh", long names joined without blanks or hyphens, and the very short "gy".
    for (const std::string_view presente :
         {"aadorf", "aarau", "buchssg", "buchsag", "wilsg", "wilzh", "wilag", "steinar", "aeschzh",
          "yverdonlesbains", "lachauxdefonds", "flumserbergtannenbodenalp", "gy", "lausanne",
          "stgallen", "zwingen"}) {
        EXPECT_TRUE(std::ranges::binary_search(NOMI_LOCALITA, presente)) << presente;
    }
    // The bare names of places in several cantons are only in the name tests' own list.
    for (const auto condiviso : NOMI_CONDIVISI) {
        // The name tests expect localita_nota to refuse "Wil" and "Buchs", which depends on the
        // bare forms staying out of this list.
        EXPECT_FALSE(std::ranges::binary_search(NOMI_LOCALITA, condiviso)) << condiviso;
    }
}

}  // namespace
}  // namespace velocarta::localita
