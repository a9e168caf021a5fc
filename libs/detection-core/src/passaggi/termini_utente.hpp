#pragma once
// A term the user asked to cover everywhere (a name, a number, any phrase), found among the
// words of one page. The comparison is word by word: case and the punctuation at the edges of
// words do not matter, a word may be one part of a hyphenated word or follow an elided article,
// and a match never crosses a line.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "testo/entita.hpp"
#include "testo/parola_pagina.hpp"
#include "testo/uuid.hpp"

namespace velocarta::passaggi {

// One white-space token of a page word with the forms a term word may match.
struct FormeToken {
    std::string testo;               // unchanged from the page word
    std::string minuscolo;           // edge-trimmed, lower-cased
    std::vector<std::string> forme;  // byte-sorted, no repeats, always holding `minuscolo`
    testo::DocumentRect riquadro;
    friend bool operator==(const FormeToken&, const FormeToken&) = default;
};

// The term's white-space words, edge-trimmed and lower-cased; empty ones dropped.
std::vector<std::string> parole_termine(std::string_view termine);
// The term's words joined by one blank: two terms with the same form find the same words.
std::string termine_normalizzato(std::string_view termine);
// At least three characters that are not white space: the shortest term a user may search for.
bool conta_caratteri(std::string_view testo);
// One record per token of each word, words in order, tokens in text order.
std::vector<FormeToken> forme_parole_riga(std::span<const testo::ParolaPagina* const> parole);

// One finding of kind cercato_da_te (with the search id) per occurrence of the term on the page;
// overlapping occurrences each give one.
std::vector<testo::Entita> match_user_terms(std::span<const testo::ParolaPagina> parole,
                                            std::string_view termine, const testo::Uuid& search_id);

}  // namespace velocarta::passaggi
