#pragma once
// Swiss postcodes at two strengths: nominal (a number in 1000..9658) and registry (a postcode of
// REGISTRO_NPA, localita/tabelle.hpp, that has a locality).
#include <cstdint>
#include <optional>
#include <string_view>

namespace velocarta::validators {

inline constexpr std::uint32_t NPA_MINIMO = 1000;
inline constexpr std::uint32_t NPA_MASSIMO = 9658;

// Digits only after an optional exact "CH-", valued 1000..9658 ("01000" is 1000).
bool npa_nominale(std::string_view testo);
// Plain decimal u16 with one optional leading "+"; empty when the text is no such number.
std::optional<std::uint16_t> numero_npa(std::string_view testo);
// Bisection of REGISTRO_NPA.
bool npa_in_registro(std::uint16_t npa);

}  // namespace velocarta::validators
