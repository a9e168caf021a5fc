/*
 * Tests two AVS checks with tables of inputs: the 13-digit number with its check digit, and the
 * older eleven-digit shape, where the rows vary grouping and separators. Each row carries its
 * expected answer and a reason, which the loop streams into the failure message so that a failing
 * row names itself.
 */
#include "validators/avs.hpp"

#include <gtest/gtest.h>

namespace velocarta::validators {
namespace {

TEST(Avs, CurrentNumber) {
    struct Caso {
        std::string_view testo;
        bool valido;
        std::string_view perche;
    };
    // The digits weigh 1 and 3 in turn: 756123456789 sums to 123, so 7 completes it to 130. With
    // 757 the sum is 124 and the check digit 6, so that row has a fitting checksum and fails on
    // its prefix alone.
    constexpr Caso casi[] = {
        {"756.1234.5678.97", true, "dotted"},
        {"7561234567897", true, "13 digits"},
        {"756 1234 5678 97", true, "blanks in place of dots"},
        {"756\u00A01234.5678 97", true, "mixed white space and dots"},
        {"756-1234-5678-97", false, "hyphens"},
        {"756.1234.5678.98", false, "check digit off by one"},
        {"756.1234.5678.96", false, "check digit off by one, down"},
        {"757.1234.5678.96", false, "757 with its recomputed check digit"},
        {"756123456789", false, "12 digits"},
        {"75612345678970", false, "14 digits"},
        {"", false, "empty"},
    };
    for (const auto& caso : casi) EXPECT_EQ(avs_valido(caso.testo), caso.valido) << caso.perche;
}

TEST(Avs, OldShape) {
    struct Caso {
        std::string_view testo;
        // A set of permitted characters, not a sequence: with ". " either a dot or a blank may
        // divide the groups, but one number must keep to the same one.
        std::string_view separatori;
        bool forma;
        std::string_view perche;
    };
    constexpr Caso casi[] = {
        {"123.45.678.901", ".", true, "dotted"},
        {"123 45 678 901", ".", false, "blanks, not a separator here"},
        {"123 45 678 901", ". ", true, "blanks allowed by the context rule"},
        {"123.45 678.901", ". ", false, "dots and a blank mixed"},
        {"123.45.678.90", ".", false, "last group of two"},
        {"12.345.678.901", ".", false, "groups 2, 3, 3, 3"},
        {"123.45.678.901.", ".", false, "five parts"},
        {"123.4a.678.901", ".", false, "a letter in a group"},
        {"12345678901", ". ", false, "no separator at all"},
        {"12.03.2024", ".", false, "a date"},
        {"123-45-678-901", ". ", false, "a separator not allowed"},
        {"", ".", false, "empty"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(avs_vecchio_forma(caso.testo, caso.separatori), caso.forma) << caso.perche;
    }
}

}  // namespace
}  // namespace velocarta::validators
