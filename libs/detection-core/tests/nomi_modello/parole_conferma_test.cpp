/*
 * Checks which words of a text may later confirm a surname. A word qualifies by standing next to a
 * known first name, and it is stored in lower case without apostrophes or hyphens. The helpers
 * sort the result so that it compares with a plain list whatever its iteration order.
 */
#include "nomi_modello/parole_conferma.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace velocarta::nomi_modello {
namespace {

std::vector<std::string> ordinate(const ParoleConferma& parole) {
    std::vector<std::string> v(parole.begin(), parole.end());
    std::ranges::sort(v);
    return v;
}

std::vector<std::string> da(std::string_view testo) {
    const std::string_view testi[] = {testo};
    return ordinate(parole_conferma(testi));
}

using Parole = std::vector<std::string>;

TEST(ParoleConferma, NeighboursOfFirstNames) {
    EXPECT_EQ(da("Anna Keller"), Parole{"keller"});
    EXPECT_EQ(da("Keller Anna"), Parole{"keller"}) << "the surname first";
    EXPECT_EQ(da("Anna Maria"), (Parole{"anna", "maria"})) << "two first names confirm each other";
    EXPECT_EQ(da("Anna,\nKeller"), Parole{"keller"}) << "punctuation and line ends lie between";
    EXPECT_EQ(da("Anna D'Amico"), Parole{"damico"}) << "an apostrophe followed by a letter";
    // Only the joined form is stored, so this text does not make Keller or Moser a confirming word
    // by itself.
    EXPECT_EQ(da("Anna Keller-Moser"), Parole{"kellermoser"}) << "a double surname";
    EXPECT_EQ(da("Keller Moser"), Parole{}) << "no first name";
}

TEST(ParoleConferma, WordsThatConfirmNothing) {
    // Anna is present in each of these texts, so the empty result comes from the word beside it.
    EXPECT_EQ(da("Anna keller"), Parole{}) << "no capital";
    EXPECT_EQ(da("Anna SBB"), Parole{}) << "an abbreviation";
    EXPECT_EQ(da("Anna H-P"), Parole{}) << "a double initial";
    EXPECT_EQ(da("Gemeinderat Anna"), Parole{}) << "a role noun";
}

TEST(ParoleConferma, EveryTextCounts) {
    const std::string_view testi[] = {"Anna Keller", "Peter Moser"};
    EXPECT_EQ(ordinate(parole_conferma(testi)), (Parole{"keller", "moser"}));
}

}  // namespace
}  // namespace velocarta::nomi_modello
