/*
 * Checks two token positions against the list and leaves measuring the gap between their words to
 * testo::parole_staccate.
 */
#include "indirizzi/salto_token.hpp"

#include "testo/geometria_righe.hpp"

namespace velocarta::indirizzi {

namespace {

constexpr double altezze_cella = 1.2;

}  // namespace

bool salto_tra_token(Parole parole, Token token, std::size_t a, std::size_t b) {
    if (a >= token.size() || b >= token.size()) return false;
    return testo::parole_staccate(parole, token[a], token[b], altezze_cella);
}

}  // namespace velocarta::indirizzi
