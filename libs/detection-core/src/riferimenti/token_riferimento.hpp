#pragma once
// Reference tokens: the page tokens of one line with the pieces of one number glued back
// together. Text extraction and OCR often cut a number (a kerning gap, a court number broken at
// its periods), so the reference rules read these records instead of the page tokens. Three
// passes glue with growing tolerance and growing demands on the text.
#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "testo/parola_pagina.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::riferimenti {

struct TokenRiferimento {
    std::string testo;             // the raw texts of the glued tokens, concatenated
    std::string normalizzato;      // normalizza_token of `testo`
    std::size_t riga = 0;          // index of the line in the page's lines
    std::size_t primo_token = 0;   // first page token covered, in the line's token list
    std::size_t ultimo_token = 0;  // last page token covered
    friend bool operator==(const TokenRiferimento&, const TokenRiferimento&) = default;
};

// Lower case, typographic apostrophe as "'", edge brackets, quotes and separators trimmed, an
// elided "l'" or "d'" dropped before a word (l'incarto), trailing ":" and "." removed.
std::string normalizza_token(std::string_view testo);

// The last token of word `parola_sinistra` and the first of word `parola_destra` touch: no
// blank between them, and the gap between the two words is at most `fattore` times the taller
// word's height (an overlap of half a point is allowed).
bool pezzi_incollati(std::span<const testo::ParolaPagina* const> parole,
                     std::size_t parola_sinistra, std::size_t pezzo_sinistro,
                     std::size_t parola_destra, std::size_t pezzo_destro, double fattore);

// The records of one line, in the order of its tokens; together they cover every token.
std::vector<TokenRiferimento> token_riferimento_riga(const testo::RigaTesto& riga,
                                                     std::span<const testo::TokenParola> token,
                                                     std::size_t indice_riga);

void PrintTo(const TokenRiferimento& token, std::ostream* os);

}  // namespace velocarta::riferimenti
