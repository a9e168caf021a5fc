/*
 * Pins down how many leading records a value takes under a given set of rule bits, along with the
 * small text shapes tested beside it. Each row of the main table builds its records in place,
 * hands their span and the row's bits to forma_valore, and compares the returned result as a
 * whole. The later tests call the text predicates directly on string views and need no records.
 * Cases share nothing but the constant refusal, so rows can be added or moved without touching
 * others.
 */
#include "riferimenti/forma_valore.hpp"

#include <gtest/gtest.h>

#include "record_prova.hpp"

namespace velocarta::riferimenti {
namespace {

// The length counts records, not characters: "12-34" in one record gives 1, while "AZ", "12",
// "345" taken together give 3.
EsitoValore accettato(std::size_t lunghezza) {
    return {true, lunghezza};
}
// A default-built result doubles as the refusal, so a change to the type's default members changes
// what each refused row expects.
const EsitoValore rifiutato{};

TEST(FormaValore, LengthAndRuleBits) {
    struct Caso {
        // RecordProva can't be copied, because its pointers lead into its own vector. Each row
        // must therefore build it from a braced list directly in the array.
        RecordProva record;
        std::uint16_t regole;
        EsitoValore atteso;
        std::string_view perche;
    };
    // The bits decide as much as the text. "7" is refused with no bits and taken with 0x0001;
    // "123", "-", "456" gives 3 with no bits but 1 with 0x0021, where the value ends before the
    // dash.
    const Caso casi[] = {
        // Konto
        {{"1234"}, 0x0010, rifiutato, "four characters"},
        {{"12-34"}, 0x0010, accettato(1), "five characters"},
        // ID
        {{"AB12345"}, 0x0030, rifiutato, "a letter"},
        {{"12345"}, 0x0030, accettato(1), "digits"},
        {{"1234"}, 0x0030, rifiutato, "four characters"},
        // Ref.
        {{"2020"}, 0x0008, rifiutato, "a year"},
        {{"2021/5"}, 0x0008, accettato(1), "not only a year"},
        {{"1899"}, 0x0008, accettato(1), "before 1900"},
        // CCP
        {{"12-3456-7"}, 0x0004, accettato(1), "postal account"},
        {{"12", "3456", "7"}, 0x0004, rifiutato, "postal account in groups"},
        // No bits: capital code and groups.
        {{"AZ", "12", "345"}, 0, accettato(3), "code and two short groups"},
        {{"AZ", "12345"}, 0, accettato(2), "code and a number"},
        {{"ZH", "12345"}, 0, accettato(2), "a canton code is a code here"},
        {{"AZ", "12", "34567"}, 0, accettato(2), "second group too long"},
        {{"AZ", "1"}, 0, rifiutato, "one digit after the code"},
        {{"AZ", "1.2.2020"}, 0, rifiutato, "a date after the code"},
        {{"Az", "12345"}, 0, rifiutato, "not in capitals"},
        {{"CHF", "12345"}, 0, rifiutato, "a currency"},
        {{"AZ"}, 0, rifiutato, "a code alone"},
        {{"B1", "12", "34"}, 0, accettato(3), "code with a digit and groups"},
        {{"7"}, 0, rifiutato, "one digit"},
        {{"7"}, 0x0001, accettato(1), "a list label needs no two digits"},
        {{"5"}, 0x0180, accettato(1), "a value taken with its label"},
        // Dash form
        {{"123", "-", "456"}, 0x0021, accettato(1), "a list label: no dash form"},
        {{"123", "-", "456"}, 0, accettato(3), "dash form"},
        {{"123", "–", "456"}, 0, accettato(3), "en dash, no core of its own"},
        {{"123", "-", "Zürich"}, 0, accettato(1), "no number after the dash"},
        // PART
        {{"1."}, 0x0221, rifiutato, "an enumeration number"},
        {{"1234"}, 0x0221, accettato(1), "a parcel number"},
        // Az., Urteil
        {{"12345"}, 0x0002, rifiutato, "no letter"},
        {{"AB12"}, 0x0002, accettato(1), "letter and digits"},
        {{"A12"}, 0x0002, rifiutato, "three characters"},
        // Postulat, Motion
        {{"12"}, 0x0040, rifiutato, "two bytes"},
        {{"12.3"}, 0x0040, accettato(1), "with a period"},
        {{"A123"}, 0x0040, rifiutato, "begins with a letter"},
        {{"1A23"}, 0x0040, accettato(1), "a letter after a digit"},
        // Nothing to read
        {{"01.02.2020"}, 0, rifiutato, "a date"},
        {{"—"}, 0, rifiutato, "no core"},
        {{"Zürich"}, 0x0001, rifiutato, "no core"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(forma_valore(caso.record.da(), caso.regole), caso.atteso) << caso.perche;

    // Empty braces reach the initializer-list constructor with no texts, so da() yields an empty
    // span, which must be refused without reading a first record.
    const RecordProva vuota{};
    EXPECT_EQ(forma_valore(vuota.da(), 0), rifiutato) << "no records";
}

// "NR", "CHF", "SMS" and "KG" have the same shape as accepted codes, so only an exclusion can
// refuse them. "Ä" takes two bytes in UTF-8 and would get past a length check made on bytes.
TEST(SiglaMaiuscola, CapitalsWithoutExcludedCodes) {
    struct Caso {
        std::string_view testo;
        bool sigla;
    };
    constexpr Caso casi[] = {
        {"AZ", true},    {"VB", true},  {"B1", true},    {"ABC", true},  {"Az", false},
        {"ABCD", false}, {"NR", false}, {"AB12", false}, {"CHF", false}, {"SMS", false},
        {"KG", false},   {"", false},   {"1", false},    {"Ä", false},   {"A-", false},
    };
    for (const auto& caso : casi) EXPECT_EQ(sigla_maiuscola(caso.testo), caso.sigla) << caso.testo;
}

// The middle group runs from one to six digits. Only the shape counts here: "12-3456-7" passes
// although the postal check digit for that number would be 0.
TEST(FormaContoPostale, TwoDigitsGroupOneDigit) {
    EXPECT_TRUE(forma_conto_postale("12-3456-7"));
    EXPECT_TRUE(forma_conto_postale("12-123456-7"));
    EXPECT_TRUE(forma_conto_postale("12-1-7"));
    EXPECT_FALSE(forma_conto_postale("12-1234567-7"));
    EXPECT_FALSE(forma_conto_postale("1-3456-7"));
    EXPECT_FALSE(forma_conto_postale("12--7"));
    EXPECT_FALSE(forma_conto_postale("12-3456-78"));
    EXPECT_FALSE(forma_conto_postale("12-3456"));
}

// The accepted texts have two or three characters, which is why "1.." passes and "12.." doesn't.
// At least one digit and one period are needed.
TEST(NumeroElenco, OneOrTwoDigitsAndPeriods) {
    EXPECT_TRUE(numero_elenco("1."));
    EXPECT_TRUE(numero_elenco("12."));
    EXPECT_TRUE(numero_elenco("1.."));
    EXPECT_FALSE(numero_elenco("123."));
    EXPECT_FALSE(numero_elenco("12"));
    EXPECT_FALSE(numero_elenco("."));
    EXPECT_FALSE(numero_elenco("a."));
    EXPECT_FALSE(numero_elenco("12.."));
}

}  // namespace
}  // namespace velocarta::riferimenti
