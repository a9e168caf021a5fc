/*
 * Refuses a token with a round bracket anywhere in it before numero_civico judges it as a house
 * number.
 */
#include "indirizzi/forme_parola.hpp"

#include <algorithm>

namespace velocarta::indirizzi {

bool ha_parentesi(std::string_view token) {
    return token.find_first_of("()") != std::string_view::npos;
}

bool civico_senza_parentesi(std::string_view token) {
    return !ha_parentesi(token) && testo::numero_civico(token);
}

}  // namespace velocarta::indirizzi
