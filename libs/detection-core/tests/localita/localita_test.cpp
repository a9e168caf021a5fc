/*
 * Tests the matching of words on a page against registered localities, from a single name up to
 * the words that follow a postcode. The locality side is given as normalised lower-case words, the
 * page side as written, with capitals, periods and brackets. EsitoLocalita pairs a flag with a
 * count whose unit depends on the function: localita_corrisponde counts locality words used up by
 * one page word, the other functions count page words used up. Mixing the two units would move a
 * caller to the wrong word.
 */
#include "localita/localita.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace velocarta::localita {
namespace {

using Parole = std::vector<std::string_view>;

TEST(Localita, ShortListsAreAsSearched) {
    EXPECT_TRUE(std::ranges::is_sorted(NOMI_CONDIVISI)) << "the bare-name list is bisected";
    // Looking at neighbours is enough to find a duplicate only because the list is sorted, which
    // the line above checks.
    EXPECT_TRUE(std::ranges::adjacent_find(NOMI_CONDIVISI) == NOMI_CONDIVISI.end());
}

TEST(Localita, KnownPlaceNames) {
    struct Caso {
        std::string_view parola;
        bool nota;
        bool localita;
        std::string_view perche;
    };
    // The two flags differ for bare shared names: localita_nota refuses "Wil" and "Buchs",
    // e_localita accepts them. In the table, a name that passes the first check also passes the
    // second.
    constexpr Caso casi[] = {
        {"Zürich", true, true, "register name"},
        {"Ginevra", true, true, "Italian form of Geneva"},
        {"Sanktgallen", true, true, "German form, exonym list"},
        {"Yverdon-les-Bains", true, true, "multi-word name normalised whole"},
        {"La Chaux-de-Fonds", true, true, "blanks and hyphens go"},
        {"Buchs SG", true, true, "shared name with its canton"},
        {"Wil", false, true,
         "only wilag, wilsg and wilzh are stored; the bare name is in the shared list"},
        {"Buchs", false, true, "bare shared name"},
        {"Musterwil", false, false, "no place"},
        {"1234", false, false, "normalises to nothing"},
        {"", false, false, "empty"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(localita_nota(caso.parola), caso.nota) << caso.perche;
        EXPECT_EQ(e_localita(caso.parola), caso.localita) << caso.perche;
    }
}

TEST(Localita, OneWordAgainstTheRemainingLocalityWords) {
    struct Caso {
        std::string_view parola;
        Parole localita;
        EsitoLocalita atteso;
        std::string_view perche;
    };
    // The count tells the caller how many locality words are done. "L.S." uses up "la" and "sagne"
    // and leaves "ste" and "croix" for the next page word, and "Ste-Croix" uses up two at once. A
    // failed match reports 0 even when some parts agreed, as "Ste-Croce" shows.
    const Caso casi[] = {
        {"St.", {"st", "gallen"}, {true, 1}, "equal once normalised"},
        {"Chav.", {"chavannes", "le", "veyron"}, {true, 1}, "abbreviation with a period"},
        {"Chav", {"chavannes", "le", "veyron"}, {false, 0}, "no period, no abbreviation"},
        {"C.L.V.", {"chavannes", "le", "veyron"}, {true, 3}, "initials"},
        {"L.S.", {"la", "sagne", "ste", "croix"}, {true, 2}, "initials of the first two words"},
        {"C.L.V.X.", {"chavannes", "le", "veyron"}, {false, 0}, "more initials than words"},
        {"Chavannes.", {"chavannes"}, {true, 1}, "equal even with a period"},
        {"Ste-Croix", {"ste", "croix"}, {true, 2}, "hyphen parts match word by word"},
        {"Ste-Croce", {"ste", "croix"}, {false, 0}, "one part differs"},
        {"Yverdon-les-Bains", {"yverdon", "les"}, {false, 0}, "more parts than words left"},
        {"Gallen", {}, {false, 0}, "nothing left to match"},
        {"...", {"st"}, {false, 0}, "normalises to nothing"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(localita_corrisponde(caso.parola, caso.localita), caso.atteso) << caso.perche;
}

TEST(Localita, PageWordsAgainstALocality) {
    struct Caso {
        Parole pagina;
        Parole localita;
        EsitoLocalita atteso;
        std::string_view perche;
    };
    // A page word can cover several locality words, so the count may be smaller than the locality:
    // "Chavannes-le" takes two of three, "V." takes the last, and the result is 2. Unlike
    // localita_corrisponde, a failure keeps the count reached so far: "St. Moritz" against "st
    // gallen" gives false with 1.
    const Caso casi[] = {
        {{"Lugano", "und"}, {"lugano"}, {true, 1}, "one-word locality is complete at once"},
        {{"St.", "Gallen,", "Schweiz"},
         {"st", "gallen"},
         {true, 2},
         "second word trimmed and matched"},
        {{"(Yverdon-les-Bains)"},
         {"yverdon", "les", "bains"},
         {true, 1},
         "all words in the first page word"},
        {{"Chavannes-le", "V."}, {"chavannes", "le", "veyron"}, {true, 2}, "abbreviated last word"},
        {{"St.", "Moritz"}, {"st", "gallen"}, {false, 1}, "second word differs"},
        {{"St."}, {"st", "gallen"}, {false, 1}, "page words run out"},
        {{"Lugano"}, {}, {false, 0}, "empty locality"},
        {{"()"}, {"lugano"}, {false, 0}, "no parts"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(stesse_parole(caso.pagina, caso.localita), caso.atteso) << caso.perche;
}

// Here a match of the first words is enough. "Yverdon Lausanne" stops at "les" and still yields
// true with 1, where stesse_parole reports false for a locality left incomplete. A canton code in
// capitals right after the name adds one more word to the count.
TEST(Localita, WordsAfterAPostcodeAgainstOneLocality) {
    struct Caso {
        Parole pagina;
        Parole localita;
        EsitoLocalita atteso;
        std::string_view perche;
    };
    const Caso casi[] = {
        {{"Lausanne", "VD"}, {"lausanne"}, {true, 2}, "canton code counted"},
        {{"Lausanne", "vd"}, {"lausanne"}, {true, 1}, "a lower-case code is no canton code"},
        {{"St.", "Gallen", "SG"}, {"st", "gallen"}, {true, 3}, "words, then the canton"},
        {{"La", "Sagne", "Ste-Croix"},
         {"la", "sagne", "ste", "croix"},
         {true, 3},
         "hyphenated last word"},
        {{"Yverdon", "Lausanne"},
         {"yverdon", "les", "bains"},
         {true, 1},
         "a partial locality still counts"},
        {{"Lausen"}, {"lausanne"}, {false, 0}, "first word differs"},
        {{}, {"lausanne"}, {false, 0}, "no page words"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(localita_parole_npa(caso.pagina, caso.localita), caso.atteso) << caso.perche;
    }
}

TEST(Localita, LocalityOfARegistryPostcode) {
    struct Caso {
        std::uint16_t npa;
        Parole pagina;
        EsitoLocalita atteso;
        std::string_view perche;
    };
    // The localities of the postcode's row compete and the one covering the most page words is
    // taken. For 1450, "La Sagne (Ste-Croix)" covers three page words. For 9000, "St.", "Gallen"
    // and "SG" use up the three words that are read, so "Schweiz" has no influence. An
    // unregistered postcode such as 1001 gives false with 0 even before a real place name.
    const Caso casi[] = {
        {1400, {"Yverdon-les-Bains,", "Rue", "du"}, {true, 1}, "one page word holds the locality"},
        {1000, {"Lausanne", "VD"}, {true, 2}, "canton code counted"},
        {1000, {"lausanne"}, {false, 0}, "lower-case initial"},
        {1450, {"Ste-Croix"}, {true, 1}, "hyphenated locality"},
        {1450, {"La", "Sagne", "(Ste-Croix)"}, {true, 3}, "the longest matching locality wins"},
        {1148, {"Chavannes-le-Veyron"}, {true, 1}, "one of nine"},
        {6900, {"Paradiso"}, {true, 1}, "third locality of the row"},
        {9000, {"St.", "Gallen", "SG", "Schweiz"}, {true, 3}, "only three page words are read"},
        {1001, {"Lausanne"}, {false, 0}, "not in the register"},
        {8001, {"Bern"}, {false, 0}, "another postcode's locality"},
        {8001, {}, {false, 0}, "no page words"},
        {8001, {"(Zürich)"}, {true, 1}, "edge punctuation trimmed first"},
        {8001,
         {"Écublens"},
         {false, 0},
         "a Unicode capital passes the initial test but is no locality of 8001"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(localita_di_npa(caso.npa, caso.pagina), caso.atteso) << caso.perche;
}

}  // namespace
}  // namespace velocarta::localita
