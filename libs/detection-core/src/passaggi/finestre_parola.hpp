#pragma once
// The first stage of the identifier pass: values inside one page word. A word of the text layer
// often holds a whole run of text ("IBAN: CH93 0076 2011 6238 5295 7"); windows of up to six of
// its tokens, separated by single blanks, are classified longest first, and a window that gives
// a finding consumes its tokens. A window that begins like an IBAN may grow to nine tokens, as
// many groups of four as the longest IBAN of the length table needs (a French or Italian one
// takes seven), and gives nothing but an IBAN past six: every other kind keeps the windows it
// had, and the classifier calls stay linear in the tokens.
#include <span>
#include <string_view>
#include <vector>

#include "testo/entita.hpp"
#include "testo/parola_pagina.hpp"
#include "testo/righe_testo.hpp"
#include "validators/iban.hpp"

namespace velocarta::passaggi {

// The longest window, in tokens.
inline constexpr std::size_t finestra_massima = 6;
// The longest window that begins like an IBAN: the longest IBAN written in groups of four.
inline constexpr std::size_t finestra_iban = (validators::IBAN_MASSIMO + 3) / 4;

// The longest window whose first token (or segment, in the token-segment stage) is `primo`.
// A label glued to the value ("IBAN:CH93") does not count.
std::size_t finestra_da(std::string_view primo);
// A window of `lunghezza` tokens whose candidate is `candidato` goes to the classifier: past
// finestra_massima only a valid IBAN does (after its glued label), which the classifier can only
// read as an IBAN.
bool da_classificare(std::string_view candidato, std::size_t lunghezza);

// Appends the findings of every page word, in page order. A postcode is kept only when the
// address context of its line confirms it. A value written together with its label is found
// behind the label, and the finding's text is the value.
void finestre_parole(std::span<const testo::ParolaPagina> parole,
                     std::span<const testo::RigaTesto> righe, std::vector<testo::Entita>& entita);

}  // namespace velocarta::passaggi
