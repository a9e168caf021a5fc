#pragma once
// IBANs (ISO 13616, check ISO 7064 mod 97-10): any IBAN of a listed country, and the Swiss one.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velocarta::validators {

struct LunghezzaIban {
    std::string_view paese;
    std::uint8_t lunghezza;
};

// Sorted by country code, searched by bisection.
inline constexpr std::array<LunghezzaIban, 83> LUNGHEZZE_IBAN{{
    {"AD", 24}, {"AE", 23}, {"AL", 28}, {"AT", 20}, {"AZ", 28}, {"BA", 20}, {"BE", 16}, {"BG", 22},
    {"BH", 22}, {"BI", 27}, {"BR", 29}, {"BY", 28}, {"CH", 21}, {"CR", 22}, {"CY", 28}, {"CZ", 24},
    {"DE", 22}, {"DJ", 27}, {"DK", 18}, {"DO", 28}, {"EE", 20}, {"EG", 29}, {"ES", 24}, {"FI", 18},
    {"FO", 18}, {"FR", 27}, {"GB", 22}, {"GE", 22}, {"GI", 23}, {"GL", 18}, {"GR", 27}, {"GT", 28},
    {"HR", 21}, {"HU", 28}, {"IE", 22}, {"IL", 23}, {"IQ", 23}, {"IS", 26}, {"IT", 27}, {"JO", 30},
    {"KW", 30}, {"KZ", 20}, {"LB", 28}, {"LC", 32}, {"LI", 21}, {"LT", 20}, {"LU", 20}, {"LV", 21},
    {"LY", 25}, {"MC", 27}, {"MD", 24}, {"ME", 22}, {"MK", 19}, {"MR", 27}, {"MT", 31}, {"MU", 30},
    {"NL", 18}, {"NO", 15}, {"PK", 24}, {"PL", 28}, {"PS", 29}, {"PT", 25}, {"QA", 29}, {"RO", 24},
    {"RS", 22}, {"RU", 33}, {"SA", 24}, {"SC", 31}, {"SD", 18}, {"SE", 24}, {"SI", 19}, {"SK", 24},
    {"SM", 27}, {"SO", 23}, {"ST", 25}, {"SV", 28}, {"TL", 23}, {"TN", 24}, {"TR", 26}, {"UA", 29},
    {"VA", 22}, {"VG", 24}, {"XK", 20},
}};

// The longest IBAN of the table (RU).
inline constexpr std::size_t IBAN_MASSIMO = 33;

// The mod 97-10 remainder of the IBAN read from its fifth character on, then its first four;
// empty when a character is neither a digit nor an ASCII letter.
std::optional<std::uint32_t> mod97_iban(std::string_view testo);
// A valid IBAN of a country of LUNGHEZZE_IBAN; white space and case do not matter.
bool iban_valido(std::string_view testo);
// A valid Swiss IBAN (21 characters, "CH"; Liechtenstein's "LI" passes only iban_valido).
bool iban_ch_valido(std::string_view testo);
// The text begins, outside white space, as every IBAN does: two ASCII letters, two digits.
bool comincia_come_iban(std::string_view testo);

}  // namespace velocarta::validators
