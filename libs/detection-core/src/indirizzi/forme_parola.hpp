#pragma once
// Small shape tests of one token that the address rules ask again and again. Upper case, lower
// case and letter mean ASCII or the Unicode Uppercase, Lowercase and Alphabetic properties.
#include <cstddef>
#include <string_view>

#include "testo/unicode.hpp"

namespace velocarta::indirizzi {

// The text's first character is an upper-case (lower-case) letter; false for an empty text.
bool inizia_maiuscola(std::string_view testo);
bool inizia_minuscola(std::string_view testo);
// The token's last byte is "," or ";" (the end of a clause or of a list item).
bool finisce_con_virgola(std::string_view token);
// The token holds "(" or ")".
bool ha_parentesi(std::string_view token);
// Some character is a letter (digit) of any script.
bool ha_lettera(std::string_view testo);
bool ha_lettera_o_cifra(std::string_view testo);
bool ha_cifra_ascii(std::string_view testo);
// The number of letters of any script.
std::size_t conta_lettere(std::string_view testo);
// The text without the trailing characters of `finali` (ASCII), any number of them.
std::string_view senza_finali(std::string_view testo, std::string_view finali);
// A non-empty text whose every character passes `ammesso` (a char32_t test).
template <typename Prova>
bool solo_caratteri(std::string_view testo, Prova ammesso);
// A house number (numero_civico) written without brackets: "12a", not "(12)".
bool civico_senza_parentesi(std::string_view token);

template <typename Prova>
bool solo_caratteri(std::string_view testo, Prova ammesso) {
    if (testo.empty()) return false;
    for (std::size_t pos = 0; pos < testo.size();) {
        if (!ammesso(testo::prossimo_carattere(testo, pos))) return false;
    }
    return true;
}

}  // namespace velocarta::indirizzi
