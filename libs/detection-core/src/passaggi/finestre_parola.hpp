#pragma once
// The first stage of the identifier pass: values inside one page word. A word of the text layer
// often holds a whole run of text ("IBAN: CH93 0076 2011 6238 5295 7"); windows of up to six of
// its tokens, separated by single blanks, are classified longest first, and a window that gives
// a finding consumes its tokens.
#include <span>
#include <vector>

#include "testo/entita.hpp"
#include "testo/parola_pagina.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::passaggi {

// The longest window, in tokens.
inline constexpr std::size_t finestra_massima = 6;

// Appends the findings of every page word, in page order. A postcode is kept only when the
// address context of its line confirms it.
void finestre_parole(std::span<const testo::ParolaPagina> parole,
                     std::span<const testo::RigaTesto> righe, std::vector<testo::Entita>& entita);

}  // namespace velocarta::passaggi
