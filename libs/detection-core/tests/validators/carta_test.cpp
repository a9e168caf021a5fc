/*
 * Tests card recognition, which returns the bare digits on success and nullopt on refusal. The
 * first table varies grouping, length, leading digits and checksum; the second passes compact
 * numbers for the rows of the circuit table, so there the result must equal the input.
 */
#include "validators/carta.hpp"

#include <gtest/gtest.h>

namespace velocarta::validators {
namespace {

TEST(Carta, GroupingCircuitAndLuhn) {
    struct Caso {
        std::string_view testo;
        std::optional<std::string> atteso;
        std::string_view perche;
    };
    // Several refused rows break one rule and satisfy the rest. 5111 1111 1111 8 has the Luhn sum
    // 30 and fails on its length; 9000 0000 0000 0001 sums to 10 and fails on its first digit. The
    // array is const, not constexpr, because a std::string may own heap memory that cannot outlive
    // compile-time evaluation.
    const Caso casi[] = {
        {"4111 1111 1111 1111", "4111111111111111", "groups of four with blanks"},
        {"4111-1111-1111-1111", "4111111111111111", "hyphens"},
        {"4111111111111111", "4111111111111111", "no separators"},
        {"4111 11 1111 1111 11", std::nullopt, "groups of 4, 2, 4, 4 and 2"},
        {"4111 1111 1111 1112", std::nullopt, "Luhn off by one"},
        {"4111 1111 1111 111", std::nullopt, "15 digits are no Visa length"},
        {"4111 1111 1111 116", std::nullopt, "15 digits, Luhn-valid, still no Visa length"},
        {"4222 2222 22222", std::nullopt, "a valid 13-digit Visa with a last group of five"},
        {"3782 822463 10005", "378282246310005", "15 digits in 4, 6 and 5"},
        {"378282246310005", "378282246310005", "15 digits compact"},
        {"3782 8224 6310 005", "378282246310005", "last group of three"},
        {"5111 1111 1111 8", std::nullopt, "13 digits beginning 5: row 2 allows 16 only"},
        {"9000 0000 0000 0001", std::nullopt, "Luhn-valid but no circuit begins 9"},
        {"4111 1111 1111 1111 x", std::nullopt, "a letter"},
        {"4111 1111 1111 11111", std::nullopt, "last group of five"},
        {"", std::nullopt, "no group"},
        {" - ", std::nullopt, "separators only"},
        {"- 4111 1111 1111 1111", "4111111111111111", "a hyphen and a blank before it"},
        {"x4111 1111 1111 1111", std::nullopt, "a letter first"},
        {"\u0664111 1111 1111 1111", std::nullopt, "an Arabic-Indic digit first"},
    };
    for (const auto& caso : casi) EXPECT_EQ(carta_valida(caso.testo), caso.atteso) << caso.perche;
}

TEST(Carta, EveryCircuit) {
    // Luhn-valid numbers of each row of the circuit table.
    constexpr std::string_view numeri[] = {
        "4222222222222",        // row 1, 13 digits
        "4111111111111111110",  // row 1, 19 digits
        "5555555555554444",     // row 2
        "2221000000000009",     // row 3
        "371449635398431",      // row 4
        "30569309025904",       // row 5
        "6011111111111117",     // row 6
        "3530111333300000",     // row 7
    };
    // 4222222222222 passes here, though the first table refuses the same digits written 4, 4 and
    // 5: the grouping rule applies to separated input.
    for (const auto numero : numeri) EXPECT_EQ(carta_valida(numero), std::string(numero)) << numero;
}

}  // namespace
}  // namespace velocarta::validators
