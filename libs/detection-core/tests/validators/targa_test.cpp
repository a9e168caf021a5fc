/*
 * Tests two separate plate checks, one for cantonal plates and one for military, professional and
 * diplomatic ones. Each has its own table, since they differ in separators, digit limits and
 * suffixes, and a plain cantonal plate must fail the special check.
 */
#include "validators/targa.hpp"

#include <gtest/gtest.h>

namespace velocarta::validators {
namespace {

struct Caso {
    std::string_view testo;
    bool atteso;
    std::string_view perche;
};

TEST(Targa, Cantonale) {
    // The number has one to seven digits in a single run, so "ZH 12 345" fails although its five
    // digits would fit. Blanks and hyphens count as separators, even before the code.
    constexpr Caso casi[] = {
        {"ZH 12345", true, "code and number"},
        {"ZH-12345", true, "hyphen"},
        {"ZH  12345", true, "two blanks"},
        {"ZH 1234567", true, "seven digits"},
        {"ZH 1", true, "one digit"},
        {"ZH 12345678", false, "eight digits"},
        {"zh 12345", false, "lower-case code"},
        {"XY 123", false, "no canton"},
        {"ZH", false, "code alone"},
        {"ZH 12 345", false, "number split by a blank"},
        {"ZH 12a45", false, "letter in the number"},
        {"- ZH 12345", true, "separators before the code"},
        {"\u00C4H 12345", false, "a capital outside ASCII first"},
        {"", false, "empty"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(targa_cantonale(caso.testo), caso.atteso) << caso.perche;
}

TEST(Targa, Speciale) {
    // The limits depend on the form: six digits at most after M, five before U. Forms ending in
    // CD, CC or AT need exactly one dot with digits on both sides, so "GE .12 CD" and "GE 1.2.3
    // CD" fail. Unlike the cantonal check, a leading hyphen is refused here, while leading white
    // space is accepted.
    constexpr Caso casi[] = {
        {"M 123456", true, "military"},
        {"M 1234567", false, "military with seven digits"},
        {"M12345", false, "military without blank"},
        {"m 12345", false, "lower-case M"},
        {"BE 12345 U", true, "professional"},
        {"BE 123456 U", false, "professional with six digits"},
        {"XX 123 U", false, "professional without canton"},
        {"GE 1.234 CD", true, "diplomatic CD"},
        {"GE 12.3 CC", true, "consular CC"},
        {"BE 1.23 AT", true, "administrative AT"},
        {"GE CD 1.234", false, "letters in the middle"},
        {"GE 1234 CD", false, "no dot"},
        {"GE 1.2.3 CD", false, "two dots"},
        {"GE .12 CD", false, "empty first part"},
        {"GE 12. CD", false, "empty second part"},
        {"GE 1.234 XY", false, "unknown suffix"},
        {"ZH 12345", false, "a cantonal plate is no special one"},
        {" \u00A0GE 1.234 CD", true, "white space before it"},
        {"-GE 1.234 CD", false, "a hyphen is no separator here"},
        {"", false, "empty"},
    };
    for (const auto& caso : casi) EXPECT_EQ(targa_speciale(caso.testo), caso.atteso) << caso.perche;
}

}  // namespace
}  // namespace velocarta::validators
