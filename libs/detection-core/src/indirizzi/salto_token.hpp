#pragma once
// The cell boundary of the address rules: two tokens of different words lie in different table
// cells when the gap between the words is wider than 1.2 times the taller word. Tokens of one
// word always share a cell. Every range the rules build stops at such a gap.
#include <cstddef>
#include <span>

#include "testo/parola_pagina.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::indirizzi {

using testo::Parole;
using testo::Token;

// A wide gap separates token a from the later token b; false for a position outside the list.
bool salto_tra_token(Parole parole, Token token, std::size_t a, std::size_t b);

}  // namespace velocarta::indirizzi
