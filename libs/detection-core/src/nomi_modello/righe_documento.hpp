#pragma once
// One page of the document read the way the model's text was built: words repaired, lines in
// reading order, each line's tokens, and the tokens in the form the name searches compare
// (edge punctuation trimmed, lower case).
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "nomi/nomi_testo.hpp"
#include "testo/parola_pagina.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::nomi_modello {

struct RighePagina {
    // `parole` must outlive the page read from it.
    explicit RighePagina(const std::vector<testo::ParolaPagina>& parole);
    RighePagina(const RighePagina&) = delete;
    RighePagina& operator=(const RighePagina&) = delete;

    const nomi::ParoleRiparate riparate;
    const std::vector<testo::RigaTesto> righe;
    const std::vector<std::vector<testo::TokenParola>> token;
    const std::vector<std::vector<std::string>> token_normali;
};

// The pages of a document in order; a deque, since a page read is never moved.
using PagineLette = std::deque<RighePagina>;

// The words follow one another exactly from token `posizione` of the line.
bool parole_da(std::span<const std::string> token_normali, std::size_t posizione,
               std::span<const std::string> parole);

}  // namespace velocarta::nomi_modello
