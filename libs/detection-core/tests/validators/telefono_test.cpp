/*
 * Pins down which writings of a Swiss phone number telefono_svizzero accepts and the single form
 * it returns for them. An accepted text gives "+41" followed by nine national digits, and a
 * refused one gives std::nullopt. Two tests run hand-written tables for grouping and separators,
 * while the other two build their inputs from service prefixes and two-digit network codes. The
 * tests share only the row type and the expected mobile number, so their order does not matter.
 */
#include "validators/telefono.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace velocarta::validators {
namespace {

// One table row: the input, the expected result (std::nullopt when the text must be refused) and
// the reason, which is printed only when the row fails.
struct Caso {
    std::string_view testo;
    std::optional<std::string> atteso;
    std::string_view perche;
};

constexpr std::string_view MOBILE = "+41791234567";

TEST(Telefono, WrittenForms) {
    // A std::string is needed here because a std::string_view does not convert implicitly to the
    // std::optional<std::string> in a row.
    const std::string m(MOBILE);
    // The zero is dropped and +41 put in front: "079 123 45 67" gives 791234567 and then
    // +41791234567. Most group counts in the reasons start after the prefix, so "079 123 4567" is
    // 2 3 4, but "3 3 2 2" and "3 3 3 1" count the zero as part of the first group.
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
        {"+41 79 12 34 5 67", m, "free grouping: five groups"},
        {"+41 79 12 34 5 6 7", std::nullopt, "free grouping: six groups are too many"},
        {"0791 234 567", std::nullopt, "3 3 3 is for service numbers only"},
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
    // A leading blank is accepted before a dotted national number, whereas the table above refuses
    // one before a plus sign.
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
        {"080/123.45.67", std::nullopt, "80 is no network code"},
        {"080/012.34.56", std::nullopt,
         "800 begins a service number, but the slash form has no service exception"},
        {"080 012 34 56", "+41800123456", "the same digits without the slash form"},
        {"0791/23.45.67", std::nullopt, "four characters before the slash"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(telefono_svizzero(caso.testo), caso.atteso) << caso.perche;
}

TEST(Telefono, ServiceNumbers) {
    // Grouped 3 3 3, which only a service number may be, and with codes that are no network
    // code: the service prefix alone decides.
    struct Servizio {
        // The first three national digits, without the leading zero.
        std::string_view prefisso;
        bool ammesso;
    };
    // The refused rows are mostly direct neighbours of accepted prefixes, such as 841 and 843
    // around 842, so a check widened to a range or to two digits would fail here.
    constexpr Servizio casi[] = {
        {"800", true},  {"840", true},  {"842", true},  {"844", true},  {"848", true},
        {"860", true},  {"878", true},  {"801", false}, {"841", false}, {"843", false},
        {"849", false}, {"870", false}, {"879", false}, {"900", false},
    };
    for (const auto& caso : casi) {
        // Three prefix digits and six fixed ones make the nine national digits: 800 gives
        // 800123456, written as "0800 123 456" and expected as +41800123456.
        const std::string nazionali = std::string(caso.prefisso) + "123456";
        const auto atteso =
            caso.ammesso ? std::optional<std::string>("+41" + nazionali) : std::nullopt;
        EXPECT_EQ(telefono_svizzero("0" + std::string(caso.prefisso) + " 123 456"), atteso)
            << caso.prefisso;
    }
}

TEST(Telefono, NetworkCodes) {
    // Every two-digit code, against the list written out here rather than read from the
    // table, in the grouped and in the slash form (which has its own check). The digits after
    // the code begin with 1, so no service number can make up for a code.
    constexpr std::string_view ammessi[] = {"21", "22", "24", "26", "27", "31", "32", "33", "34",
                                            "41", "43", "44", "51", "52", "55", "56", "58", "59",
                                            "61", "62", "71", "81", "91", "68", "69", "72", "73",
                                            "74", "75", "76", "77", "78", "79"};
    for (int n = 0; n < 100; ++n) {
        // Both digits are built separately so that codes below ten keep their zero: 7 becomes
        // "07".
        const std::string codice{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
        const bool ammesso = std::ranges::find(ammessi, codice) != std::end(ammessi);
        // Code 79 expects +41791234567. Code 80 yields 801234567, which starts with 801 and not
        // with the service prefix 800, so it must be refused.
        const auto atteso =
            ammesso ? std::optional<std::string>("+41" + codice + "1234567") : std::nullopt;
        // Code 04 is a special case: "004 123 45 67" starts with the digits 0041, but only six
        // digits follow them, so it must not pass as an international number either.
        EXPECT_EQ(telefono_svizzero("0" + codice + " 123 45 67"), atteso) << codice;
        EXPECT_EQ(telefono_svizzero("0" + codice + "/123.45.67"), atteso) << codice << " slash";
    }
}

}  // namespace
}  // namespace velocarta::validators
