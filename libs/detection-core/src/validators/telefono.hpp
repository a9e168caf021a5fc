#pragma once
// Swiss phone numbers as written on letters and forms, normalised to "+41" and the nine
// national digits. A phone number has no check digit, so the test rests on the grouping of the
// digits, the trunk or country prefix and a known network code (or a service number).
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velocarta::validators {

// Searched linearly against the first two national digits.
inline constexpr std::array<std::string_view, 33> PREFISSI_RETE{
    "21", "22", "24", "26", "27", "31", "32", "33", "34", "41", "43",
    "44", "51", "52", "55", "56", "58", "59", "61", "62", "71", "81",
    "91", "68", "69", "72", "73", "74", "75", "76", "77", "78", "79",
};

// National digits beginning so are service numbers, whatever their network code.
inline constexpr std::array<std::string_view, 7> PREFISSI_SERVIZIO{"800", "840", "842", "844",
                                                                   "848", "860", "878"};

// Also the dotted and slashed forms (079.123.45.67, 079/123.45.67, +41 79 123.45.67).
std::optional<std::string> telefono_svizzero(std::string_view testo);
// The grouped-digit forms of a text without "."; white space, "-" and "/" separate groups.
std::optional<std::string> telefono_normalizzato(std::string_view testo);

}  // namespace velocarta::validators
