/*
 * Tests postcode handling at three levels: text within the nominal range 1000 to 9658, a number
 * present in the registry, and the parsing of text into 16 bits. The registry is narrower than the
 * range, so 8000 passes the first and fails the second.
 */
#include "validators/npa.hpp"

#include <gtest/gtest.h>

namespace velocarta::validators {
namespace {

TEST(Npa, NominalAndRegistry) {
    struct Caso {
        std::string_view testo;
        bool nominale;
        std::string_view perche;
    };
    // 4294968296 is 2 to the power 32 plus 1000, so arithmetic that wrapped at 32 bits would read
    // it as the valid 1000.
    constexpr Caso casi[] = {
        {"1000", true, "lower end"},
        {"CH-1000", true, "prefix removed"},
        {"9658", true, "upper end"},
        {"999", false, "below the range"},
        {"9659", false, "above the range"},
        {"01000", true, "leading zero"},
        {"0000001000", true, "leading zeros do not count towards the 32-bit limit"},
        {"4294968296", false, "does not fit 32 bits"},
        {"CH-", false, "prefix alone"},
        {"CH-12a4", false, "letter"},
        {"ch-8001", false, "lower-case prefix stays"},
        {"CH 8001", false, "prefix with a blank stays"},
        {"+8001", false, "sign"},
        {"8001 ", false, "blank"},
        {"", false, "empty"},
    };
    for (const auto& caso : casi) EXPECT_EQ(npa_nominale(caso.testo), caso.nominale) << caso.perche;

    EXPECT_TRUE(npa_in_registro(1000));
    EXPECT_TRUE(npa_in_registro(9658));
    EXPECT_TRUE(npa_in_registro(8001));
    EXPECT_FALSE(npa_in_registro(8000)) << "nominal only";
    EXPECT_FALSE(npa_in_registro(1001));
    // This and the next value lie just outside the range on either side; the lookup must answer
    // false for them too.
    EXPECT_FALSE(npa_in_registro(999));
    EXPECT_FALSE(npa_in_registro(9659));
}

TEST(Npa, NumeroNpa) {
    struct Caso {
        std::string_view testo;
        std::optional<std::uint16_t> atteso;
    };
    // Parsing is looser than the nominal check in one point: a leading plus is accepted here and
    // refused there. 65535 is the largest value that fits the result type, so 65536 gives nullopt.
    constexpr Caso casi[] = {
        {"8001", 8001},        {"+8001", 8001},     {"65535", 65535},     {"65536", std::nullopt},
        {"", std::nullopt},    {"+", std::nullopt}, {"-1", std::nullopt}, {"12a", std::nullopt},
        {" 12", std::nullopt}, {"007", 7},
    };
    for (const auto& caso : casi) EXPECT_EQ(numero_npa(caso.testo), caso.atteso) << caso.testo;
}

}  // namespace
}  // namespace velocarta::validators
