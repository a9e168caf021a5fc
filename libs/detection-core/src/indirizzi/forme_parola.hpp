#pragma once
// Small shape tests of one token that the address rules ask again and again. Upper case, lower
// case and letter mean ASCII or the Unicode Uppercase, Lowercase and Alphabetic properties.
#include <cstddef>
#include <string_view>

#include "testo/classi_ascii.hpp"
#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace velocarta::indirizzi {

// The text model's tests, asked here under their own names.
using testo::conta_lettere;
using testo::finisce_con_virgola;
using testo::ha_alfanumerico;
using testo::ha_cifra_ascii;
using testo::ha_lettera;
using testo::inizia_maiuscola;
using testo::inizia_minuscola;
using testo::senza_finali;

// The token holds "(" or ")".
bool ha_parentesi(std::string_view token);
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
