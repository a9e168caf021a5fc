/*
 * Tests the Swiss and the international IBAN check side by side on the same inputs, then the
 * modulo-97 helper on its own, then the country table. The rows accepted as Swiss are accepted
 * internationally as well, while Liechtenstein and Germany pass only the international check.
 */
#include "validators/iban.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace velocarta::validators {
namespace {

struct Caso {
    std::string_view testo;
    bool ch;
    bool internazionale;
    std::string_view perche;
};

TEST(Iban, SwissAndInternational) {
    constexpr Caso casi[] = {
        {"CH9300762011623852957", true, true, "compact Swiss IBAN"},
        {"ch93 0076 2011 6238 5295 7", true, true, "lower case and groups of four"},
        {"CH93\u00A00076\u20092011 6238 5295 7", true, true, "any Unicode white space"},
        {"CH9400762011623852957", false, false, "check digit off by one"},
        {"CH9300762011623852958", false, false, "last digit off by one"},
        {"CH930076201162385295", false, false, "20 characters"},
        {"CH93007620116238529571", false, false, "22 characters"},
        {"CH2400762ABC123456789", true, true, "letters in the account part"},
        {"CH93A0762011623852957", false, false, "letter in the bank number"},
        // Their checksums fit: only the rule that check digits are digits refuses them.
        {"DEA9370400440532010044", false, false, "a letter for the first check digit"},
        {"DE8B370400440532010022", false, false, "a letter for the second check digit"},
        {"CHAB00762011623852918", false, false, "letters for the Swiss check digits"},
        {"LI72088000002324013AA", false, true, "Liechtenstein: international only"},
        {"DE89 3704 0044 0532 0130 00", false, true, "German IBAN in groups"},
        {"DE89370400440532013000 0", false, false, "German IBAN one character longer"},
        {"DE8937040044053201300", false, false, "German IBAN one character shorter"},
        {"CH93-0076-2011-6238-5295-7", false, false, "hyphen"},
        {"CH93/00762011623852957", false, false, "slash"},
        {"US64SVBKUS6S3300958879", false, false, "country not in the table"},
        {" \u3000ch93 0076 2011 6238 5295 7", true, true, "white space before it"},
        {"de89 3704 0044 0532 0130 00", false, true, "a lower-case country code"},
        {"1CH9300762011623852957", false, false, "a digit before it"},
        {"\u00C7H9300762011623852957", false, false, "a letter outside ASCII first"},
        {"\xC3H9300762011623852957", false, false, "an ill-formed byte first"},
        {"   ", false, false, "white space only"},
        {"", false, false, "empty"},
        {"C", false, false, "one character"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(iban_ch_valido(caso.testo), caso.ch) << caso.perche;
        EXPECT_EQ(iban_valido(caso.testo), caso.internazionale) << caso.perche;
    }
}

TEST(Iban, Mod97) {
    // A valid IBAN leaves remainder 1 once its first four characters move to the end and letters
    // become numbers, with C as 12 and H as 17.
    EXPECT_EQ(mod97_iban("CH9300762011623852957"), 1U);
    EXPECT_EQ(mod97_iban("ch9300762011623852957"), 1U) << "either case";
    // Raising the check digits from 93 to 94 adds 1 to the rearranged number, so the remainder
    // goes from 1 to 2.
    EXPECT_EQ(mod97_iban("CH9400762011623852957"), 2U)
        << "the check digits end the rearranged number";
    // A character that is neither a letter nor a digit gives no remainder at all, rather than
    // being skipped.
    EXPECT_EQ(mod97_iban("CH93-0076"), std::nullopt);
    EXPECT_EQ(mod97_iban("CH93\u00E9"), std::nullopt);
}

TEST(Iban, CountryTableIsSortedWithPlausibleLengths) {
    // The projection compares entries by country code alone, so a new country has to be inserted
    // at its place in the order.
    EXPECT_TRUE(std::ranges::is_sorted(LUNGHEZZE_IBAN, {}, &LunghezzaIban::paese));
    // Ties the constant to the longest entry: adding a country with a longer IBAN means changing
    // both together.
    EXPECT_EQ(std::ranges::max(LUNGHEZZE_IBAN, {}, &LunghezzaIban::lunghezza).lunghezza,
              IBAN_MASSIMO);
}

}  // namespace
}  // namespace velocarta::validators
