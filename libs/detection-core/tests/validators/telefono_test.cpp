#include "validators/telefono.hpp"

#include <gtest/gtest.h>

namespace velocarta::validators {
namespace {

struct Caso {
    std::string_view testo;
    std::optional<std::string> atteso;
    std::string_view perche;
};

constexpr std::string_view MOBILE = "+41791234567";

TEST(Telefono, WrittenForms) {
    const std::string m(MOBILE);
    const Caso casi[] = {
        {"079 123 45 67", m, "national 3 3 2 2"},
        {"0791234567", m, "compact"},
        {"079 1234567", m, "2 7 after the zero"},
        {"079 123 4567", m, "2 3 4"},
        {"+41 79 123 45 67", m, "international"},
        {"+41791234567", m, "international compact"},
        {"0041 79 123 45 67", m, "0041"},
        {"+41 (0)79 123 45 67", m, "trunk zero in brackets"},
        {"(079) 123 45 67", m, "area code in brackets"},
        {"079-123-45-67", m, "hyphens"},
        {"079/123 45 67", m, "slash without dots"},
        {"+41 79 12 345 67", m, "2 2 3 2 after an international prefix"},
        {"079 12 345 67", std::nullopt, "2 2 3 2 needs the international prefix"},
        {"+41 791 234 567", m, "free grouping after +41 with blanks only"},
        {"+41-791-234-567", std::nullopt, "free grouping refused with hyphens"},
        {"079 123 456 7", std::nullopt, "3 3 3 1"},
        {"0800 123 456", "+41800123456", "service number 3 3 3"},
        {"0900 123 456", std::nullopt, "900 is no service number, 90 no network code"},
        {"023 123 45 67", std::nullopt, "23 is no network code"},
        {"079 123 45 6", std::nullopt, "eight digits"},
        {"079 123 45 678", std::nullopt, "ten digits"},
        {"+49 79 123 45 67", std::nullopt, "foreign country code"},
        {"79 123 45 67", std::nullopt, "no prefix"},
        {" +41 79 123 45 67", std::nullopt, "the + is not the first character"},
        {"079 123 45 67 x", std::nullopt, "a letter"},
        {"079, 123 45 67", std::nullopt, "a comma"},
        {"", std::nullopt, "empty"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(telefono_svizzero(caso.testo), caso.atteso) << caso.perche;
}

TEST(Telefono, DottedAndSlashedForms) {
    const std::string m(MOBILE);
    const Caso casi[] = {
        {"079.123.45.67", m, "all dots"},
        {" 079.123.45.67 ", m, "all dots, trimmed"},
        {"079/123.45.67", m, "slash then dots"},
        {"079 / 123 45.67", m, "slash form with blanks and a dot"},
        {"+41 79 123.45.67", m, "dotted tail after an international prefix"},
        {"079 123.45.67", m, "dotted tail after a national prefix"},
        {"079-123.45.67", m, "one hyphen before the dotted tail"},
        {"079.123.45.678", std::nullopt, "last group of three"},
        {"123.45.67", std::nullopt, "no prefix before the dotted tail"},
        {"079.1 123.45.67", std::nullopt, "a dot in the prefix"},
        {"079 x 123.45.67", std::nullopt, "prefix ending in a letter"},
        {"080/123.45.67", std::nullopt,
         "80 is no network code; no service exception in the slash form"},
        {"0791/23.45.67", std::nullopt, "four characters before the slash"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(telefono_svizzero(caso.testo), caso.atteso) << caso.perche;
}

TEST(Telefono, NetworkCodes) {
    // Every listed code gives a number; its neighbours outside the list give none.
    for (const auto codice : PREFISSI_RETE) {
        const std::string testo = "0" + std::string(codice) + " 123 45 67";
        EXPECT_EQ(telefono_svizzero(testo), "+41" + std::string(codice) + "1234567") << testo;
    }
    for (const std::string_view codice :
         {"20", "23", "25", "28", "30", "35", "40", "42", "70", "80", "90", "99"}) {
        const std::string testo = "0" + std::string(codice) + " 123 45 67";
        EXPECT_EQ(telefono_svizzero(testo), std::nullopt) << testo;
    }
}

}  // namespace
}  // namespace velocarta::validators
