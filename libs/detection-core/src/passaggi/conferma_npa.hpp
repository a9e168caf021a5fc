#pragma once
// A number that the classifier reads as a Swiss postcode inside a page word is a postcode only
// in an address context: a locality after it on its line, or a line that the address rules read
// as an address around it, and no date or running-text context around it.
#include <cstddef>
#include <span>
#include <string_view>

#include "testo/parola_pagina.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::passaggi {

// The window of tokens primo..ultimo of `parola` (this very page word, found in the lines by
// identity), whose trimmed text is `candidato`, holds a postcode of an address.
bool conferma_npa_in_parola(std::span<const testo::RigaTesto> righe,
                            const testo::ParolaPagina& parola, std::size_t primo,
                            std::size_t ultimo, std::string_view candidato);

}  // namespace velocarta::passaggi
