/*
 * Checks the Swiss company number (UID) in two steps: uid_valido decides whether a whole text is a
 * valid number, and togli_suffisso_uid splits a register or VAT suffix from the text with its
 * blanks removed. The first table covers the prefix, separators, length and check digit, the
 * second the exact split. A suffix that is not recognised stays in the compact text.
 */
#include "validators/uid.hpp"

#include <gtest/gtest.h>

namespace velocarta::validators {
namespace {

TEST(Uid, CheckDigitAndWritings) {
    struct Caso {
        std::string_view testo;
        bool valido;
        std::string_view perche;
    };
    // The check digit uses the weights 5 4 3 2 7 6 5 4 modulo 11. For 10917932 the sum is 160, the
    // remainder 6, and 11 - 6 = 5, the last digit. For 10000007 the sum 33 leaves 0, so the result
    // 11 is written as 0. For 10000016 the sum 34 leaves 1, and the result 10 has no digit.
    constexpr Caso casi[] = {
        {"CHE-109.179.325", true, "dotted with hyphen"},
        {"CHE109179325", true, "compact"},
        {"CHE 109 179 325", true, "blanks"},
        {"CHE-109.179.325 MWST", true, "VAT suffix"},
        {"CHE-109.179.325 TVA", true, "French suffix"},
        {"CHE-109.179.325 HR/MWST", true, "register and VAT suffix"},
        {"CHE-109.179.325 HR", true, "register suffix alone"},
        {"CHE-109.179.325 mwst", false, "lower-case suffix stays in the compact text"},
        {"che-109.179.325", false, "lower-case prefix"},
        {"CHE-109.179.326", false, "check digit off by one"},
        {"CHE-109.179.324", false, "check digit off by one, down"},
        {"CHE-109.179.32", false, "eight digits"},
        {"CHE-109.179.3250", false, "ten digits"},
        {"CHE-100.000.070", true, "m = 11: check digit 0"},
        {"CHE-100.000.160", false, "m = 10: no check digit exists"},
        {"CHE-100.000.161", false, "m = 10, another last digit"},
        {"CHE-109-179-325", false, "hyphens in the number"},
        {"CH-109.179.325", false, "no E"},
        {"CHF 109.179.325", false, "CHF is no prefix"},
        {"C HE-109.179.325", true, "a blank inside the prefix: the words are joined"},
        {"", false, "empty"},
    };
    for (const auto& caso : casi) EXPECT_EQ(uid_valido(caso.testo), caso.valido) << caso.perche;
}

TEST(Uid, RegisterSuffix) {
    struct Caso {
        std::string_view testo;
        // Only blanks are removed from this part; hyphens and dots stay as written.
        std::string_view compatto;
        // Empty when no suffix was split off.
        std::string_view suffisso;
    };
    // A suffix counts only when it is complete and something stands before it: "HRG" and "HR/"
    // remain attached, and "MWST" alone is kept as the text itself.
    constexpr Caso casi[] = {
        {"CHE-109.179.325 MWST", "CHE-109.179.325", "MWST"},
        {"CHE-109.179.325 TVA", "CHE-109.179.325", "TVA"},
        {"CHE-109.179.325 IVA", "CHE-109.179.325", "IVA"},
        {"CHE-109.179.325 HR", "CHE-109.179.325", "HR"},
        {"CHE-109.179.325 HR/MWST", "CHE-109.179.325", "HR/MWST"},
        {"CHE-109.179.325 HR/TVA", "CHE-109.179.325", "HR/TVA"},
        {"CHE 109 179 325 HR/IVA", "CHE109179325", "HR/IVA"},
        {"CHE-109.179.325 HRG", "CHE-109.179.325HRG", ""},
        {"CHE-109.179.325 HR/", "CHE-109.179.325HR/", ""},
        {"CHE-109.179.325 mwst", "CHE-109.179.325mwst", ""},
        {"MWST", "MWST", ""},
        {"  ", "", ""},
    };
    for (const auto& caso : casi) {
        const auto [compatto, suffisso] = togli_suffisso_uid(caso.testo);
        EXPECT_EQ(compatto, caso.compatto) << caso.testo;
        EXPECT_EQ(suffisso, caso.suffisso) << caso.testo;
    }
}

}  // namespace
}  // namespace velocarta::validators
