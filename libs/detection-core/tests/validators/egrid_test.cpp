/*
 * Tests the EGRID check with one table that varies white space, letter case, digit count and the
 * two closing check digits.
 */
#include "validators/egrid.hpp"

#include <gtest/gtest.h>

namespace velocarta::validators {
namespace {

TEST(Egrid, Mod97) {
    struct Caso {
        std::string_view testo;
        bool valido;
        std::string_view perche;
    };
    // The check digits are 97 minus the remainder of the first ten digits: 7075123456 leaves 7 on
    // division by 97, giving 90. 1000000063 leaves 0 and gives 97, which is why 00 is refused
    // although it has the same remainder.
    constexpr Caso casi[] = {
        {"CH707512345690", true, "compact"},
        {"CH 7075 1234 5690", true, "blanks"},
        {"C H707512345690", true, "white space anywhere"},
        {"ch707512345690", false, "lower-case prefix"},
        {"CH707512345691", false, "check off by one"},
        {"CH70751234569", false, "11 digits"},
        {"CH7075123456900", false, "13 digits"},
        {"CH100000006397", true, "check 97, the largest"},
        {"CH100000006300", false, "check 00 never passes"},
        {"CH70751234569O", false, "a letter in the digits"},
        {"", false, "empty"},
        {"\u3000CH707512345690", true, "white space before it"},
        {"\u00C7H707512345690", false, "a letter outside ASCII first"},
    };
    for (const auto& caso : casi) EXPECT_EQ(egrid_valido(caso.testo), caso.valido) << caso.perche;
}

}  // namespace
}  // namespace velocarta::validators
