#pragma once
// Payment card numbers: the grouping people write, a circuit's prefix and length, and Luhn.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velocarta::validators {

struct CircuitoCarta {
    std::span<const std::string_view> prefissi;
    std::span<const std::uint8_t> lunghezze;
};

namespace detail {
inline constexpr std::string_view prefissi_1[] = {"4"};
inline constexpr std::string_view prefissi_2[] = {"51", "52", "53", "54", "55"};
inline constexpr std::string_view prefissi_3[] = {"22", "23", "24", "25", "26", "27"};
inline constexpr std::string_view prefissi_4[] = {"34", "37"};
inline constexpr std::string_view prefissi_5[] = {"36",  "38",  "300", "301",
                                                  "302", "303", "304", "305"};
inline constexpr std::string_view prefissi_6[] = {"6011", "65",  "644", "645",
                                                  "646",  "647", "648", "649"};
inline constexpr std::string_view prefissi_7[] = {"352", "353", "354", "355", "356", "357", "358"};
inline constexpr std::uint8_t lunghezze_1[] = {13, 16, 19};
inline constexpr std::uint8_t lunghezze_16[] = {16};
inline constexpr std::uint8_t lunghezze_15[] = {15};
inline constexpr std::uint8_t lunghezze_14[] = {14};
inline constexpr std::uint8_t lunghezze_16_19[] = {16, 19};
}  // namespace detail

// Tried in order; the first circuit whose prefix and length fit is enough.
inline constexpr std::array<CircuitoCarta, 7> CIRCUITI_CARTA{{
    {detail::prefissi_1, detail::lunghezze_1},
    {detail::prefissi_2, detail::lunghezze_16},
    {detail::prefissi_3, detail::lunghezze_16},
    {detail::prefissi_4, detail::lunghezze_15},
    {detail::prefissi_5, detail::lunghezze_14},
    {detail::prefissi_6, detail::lunghezze_16_19},
    {detail::prefissi_7, detail::lunghezze_16_19},
}};

// The card number's digits, or empty: groups of four (the last of 1-4) or 4-6-5, separated
// by white space or "-", a listed circuit, and a valid Luhn sum.
std::optional<std::string> carta_valida(std::string_view testo);

}  // namespace velocarta::validators
