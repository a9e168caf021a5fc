#pragma once
// Lines and tokens: a page read as lines of words in reading order, and the tokens the
// detectors match word sequences on. Lines and tokens borrow from the page's word list, which
// must outlive them; nothing is copied.
#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "testo/parola_pagina.hpp"

namespace velocarta::testo {

struct RigaTesto {
    // In reading order (left to right, for upright text); they point into the word list the
    // line was built from.
    std::vector<const ParolaPagina*> parole;
    // The words' texts trimmed of white space at both ends, joined by one blank.
    std::string testo;
    // The token count of each word of `parole`: which word each token of `testo` belongs to.
    std::vector<std::size_t> pezzi_per_parola;
    // Mean of the words' vertical centres.
    double centro_y = 0.0;
};

struct TokenParola {
    std::string_view testo;  // borrowed from the word's text
    std::size_t indice_parola = 0;
    std::size_t indice_pezzo = 0;
    friend bool operator==(const TokenParola&, const TokenParola&) = default;
};

// A line's words and its tokens, as the detectors read them.
using Parole = std::span<const ParolaPagina* const>;
using Token = std::span<const TokenParola>;

// Groups a page's words into lines in reading order: bands of words at the same height, cut
// at wide gaps (columns, table cells), stacked words in one cell told apart, and text written on
// a fill-in line of underscores put before the line. Words of white space only are in no line.
// Turned text (Verso) is banded in its own frame, with the words of its way only: its lines list
// their words in reading order and follow the upright lines, in the frame's reading order. A word
// marked as running across the page whose way is not known is a line of its own.
std::vector<RigaTesto> costruisci_righe(std::span<const ParolaPagina> parole);

// The line of one group of words already in line order.
RigaTesto nuova_riga(std::vector<const ParolaPagina*> parole);

// For each word in order, its tokens in text order.
std::vector<TokenParola> token_parole(std::span<const ParolaPagina* const> parole);
// token_parole of each line's words, line by line.
std::vector<std::vector<TokenParola>> token_righe(std::span<const RigaTesto> righe);
// The tokens of a page's lines as token_righe gives them: the page pass reads them once and
// hands them to every detector.
using TokenRighe = std::span<const std::vector<TokenParola>>;

void PrintTo(const RigaTesto& riga, std::ostream* os);
void PrintTo(const TokenParola& token, std::ostream* os);

}  // namespace velocarta::testo
