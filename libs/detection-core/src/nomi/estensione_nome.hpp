#pragma once
// How far a name reaches from a token: a short run of capitalised words that may hold lower-case
// particles (von der, de la) and initials, on one line, each word within reach of the one before
// it. Also the token tests the reach and the field-value readers share.
//
// All positions are token indices into the list token_parole built from `parole` (the words of
// one line or of a joined line).
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "testo/intervalli_token.hpp"
#include "testo/parola_pagina.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::nomi {

using testo::Parole;
using testo::Token;

struct EstensioneNome {
    std::size_t fine = 0;  // exclusive; the start when nothing was taken
    std::size_t parole_nome = 0;
    std::size_t iniziali = 0;
    friend bool operator==(const EstensioneNome&, const EstensioneNome&) = default;
};

// Two tokens are within reach when they lie in one page word, when either names a word outside
// the list, or when the gap between their words is at most twice the larger word height.
bool a_portata(Parole parole, Token token, std::size_t i, std::size_t j);
// Both token boxes exist and token j starts more than twice the larger height right of token i.
bool token_distanti(Parole parole, Token token, std::size_t i, std::size_t j);
// token_distanti over the tokens of one line with their boxes read once: a rule that asks it at
// every token would otherwise recount a long word's tokens for each one.
class TokenDistanti {
  public:
    TokenDistanti(Parole parole, Token token);
    bool operator()(std::size_t i, std::size_t j) const;

  private:
    Parole parole_;
    Token token_;
    std::vector<testo::RiquadroToken> riquadri_;  // one per token, or empty
};
// A token made only of - . _ – — … · (a fill or a separator).
bool token_separatore(std::string_view token);

// parola_maiuscola_nome of each token of a line, computed once: the line rules ask it several
// times for every token.
class MaiuscoleNome {
  public:
    explicit MaiuscoleNome(Token token);
    // The values of two lines' tokens one after the other: those of the lines joined.
    MaiuscoleNome(const MaiuscoleNome& prima, const MaiuscoleNome& seconda);
    bool operator[](std::size_t i) const { return i < valori_.size() && valori_[i] != 0; }

  private:
    std::vector<char> valori_;
};

// MaiuscoleNome of each line's tokens.
std::vector<MaiuscoleNome> maiuscole_righe(testo::TokenRighe token);

// The name from token s: capitalised name words (at most `limite` when given), initials and
// particles followed by a name word.
EstensioneNome estendi_nome(Parole parole, Token token, std::size_t s,
                            std::optional<std::size_t> limite);
// The same with the tokens' parola_maiuscola_nome already known.
EstensioneNome estendi_nome(Parole parole, Token token, std::size_t s,
                            std::optional<std::size_t> limite, const MaiuscoleNome& maiuscole);

// The edge-trimmed token i when it is all lower case and has no final punctuation.
std::optional<std::string> particella_seguente(Token token, std::size_t i);
// de la, van der, van den, von der.
bool coppia_particelle(std::string_view prima, std::string_view seconda);
// An elided surname written in lower case: dell'orto, d'amico.
bool elisione_minuscola(std::string_view token);

}  // namespace velocarta::nomi
