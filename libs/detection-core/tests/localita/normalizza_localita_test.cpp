/*
 * Fixes how a written place name is reduced to plain letters a to z, the form in which the
 * register tables hold their names. normalizza_localita joins what is left into one string, while
 * parole_normalizzate keeps the parts between hyphens and slashes separate. Both can end up empty,
 * which callers have to expect for numbers and punctuation.
 */
#include "localita/normalizza_localita.hpp"

#include <gtest/gtest.h>

namespace velocarta::localita {
namespace {

TEST(NormalizzaLocalita, KeepsFoldedLettersOnly) {
    struct Caso {
        std::string_view testo;
        std::string_view atteso;
        std::string_view perche;
    };
    // A letter that has no folding leaves no trace: "Straße" becomes "strae" and so differs from
    // "Strasse". In "Łódź" the first and last letters go, "ó" folds to "o" and "d" stays.
    constexpr Caso casi[] = {
        {"Yverdon-les-Bains", "yverdonlesbains", "hyphens go"},
        {"L'Isle", "lisle", "apostrophe goes"},
        {"Neuchâtel", "neuchatel", "circumflex folds"},
        {"Zürich 1", "zurich", "digits and blank go"},
        {"St. Gallen", "stgallen", "period goes"},
        {"ÀÉÎÕÜÇÑ", "aeioucn", "capitals lower-case first, then fold"},
        {"Straße", "strae", "ß is dropped, not folded"},
        {"æøýÿ", "", "æ ø ý ÿ are dropped"},
        {"Łódź", "od", "letters outside Latin-1 are dropped"},
        {"1234 -/", "", "nothing left"},
        {"", "", "empty"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(normalizza_localita(caso.testo), caso.atteso) << caso.perche;
}

TEST(NormalizzaLocalita, PartsBetweenHyphensAndSlashes) {
    using V = std::vector<std::string>;
    EXPECT_EQ(parole_normalizzate("Yverdon-les-Bains"), (V{"yverdon", "les", "bains"}));
    EXPECT_EQ(parole_normalizzate("Biel/Bienne"), (V{"biel", "bienne"}));
    EXPECT_EQ(parole_normalizzate("St. Gallen"), (V{"stgallen"})) << "white space does not split";
    // The doubled hyphen and those at the edges would each produce an empty part if none were
    // dropped.
    EXPECT_EQ(parole_normalizzate("-Ste--Croix-"), (V{"ste", "croix"})) << "empty parts dropped";
    EXPECT_EQ(parole_normalizzate("12-/"), V{});
}

}  // namespace
}  // namespace velocarta::localita
