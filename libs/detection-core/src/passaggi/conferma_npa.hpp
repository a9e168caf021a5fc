#pragma once
// A number that the classifier reads as a Swiss postcode inside a page word is a postcode only
// in an address context: a locality after it on its line, or a line that the address rules read
// as an address around it, and no date or running-text context around it.
#include <cstddef>
#include <span>
#include <string_view>
#include <unordered_map>

#include "testo/geometria_righe.hpp"
#include "testo/parola_pagina.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::passaggi {

// What the confirmation reads of a page, prepared once for all its words: the lines with their
// neighbours, and the line and the token offset of each page word in them (its first line, for
// a word found in more than one). A search through every line for each word made a page of
// numbers cost the square of its words.
struct PaginaNpa {
    struct Posizione {
        std::size_t riga = 0;
        std::size_t scarto = 0;  // line tokens before the word
    };
    explicit PaginaNpa(std::span<const testo::RigaTesto> righe);

    testo::GeometriaRighe geometria;
    std::unordered_map<const testo::ParolaPagina*, Posizione> posizioni;
};

// The window of tokens primo..ultimo of `parola` (this very page word, found in the lines by
// identity), whose trimmed text is `candidato`, holds a postcode of an address.
bool conferma_npa_in_parola(const PaginaNpa& pagina, const testo::ParolaPagina& parola,
                            std::size_t primo, std::size_t ultimo, std::string_view candidato);
// The same for a single word, the page prepared for it alone.
bool conferma_npa_in_parola(std::span<const testo::RigaTesto> righe,
                            const testo::ParolaPagina& parola, std::size_t primo,
                            std::size_t ultimo, std::string_view candidato);

}  // namespace velocarta::passaggi
