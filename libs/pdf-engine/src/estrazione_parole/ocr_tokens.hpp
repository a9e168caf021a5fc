#pragma once
// Tokens of page words for the OCR comparison: the OCR step cuts text-layer words and OCR words
// into tokens with boxes, compares them under a key of letters and digits only, and joins the
// tokens of one OCR word back into a page word.
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testo/parola_pagina.hpp"
#include "testo/rettangolo.hpp"
#include "testo/unicode.hpp"

namespace velocarta::estrazione_parole {

struct TokenBox {
    std::string text;         // one token of a page word, or the word's whole text
    testo::DocumentRect box;  // the token's box, or the word's box
    bool visible = true;      // the word's visibile
    friend bool operator==(const TokenBox&, const TokenBox&) = default;
};

void PrintTo(const TokenBox& token, std::ostream* os);

// One item per token with its own box when the word has exactly one box per token; otherwise
// one item holding the whole text (white space included) with the word's box.
std::vector<TokenBox> word_token_boxes(const testo::ParolaPagina& word);

// A walk over a page's words, token by token, that leaves out blank items. The words must
// outlive the walk; the items of the word being cut are held until taken.
class NonemptyWordWalk {
  public:
    explicit NonemptyWordWalk(std::span<const testo::ParolaPagina> words) : words_(words) {}

  private:
    friend std::optional<std::pair<std::size_t, TokenBox>> next_nonempty_word(
        NonemptyWordWalk& walk);
    std::span<const testo::ParolaPagina> words_;
    std::size_t next_word_ = 0;
    std::vector<TokenBox> pending_;
    std::size_t next_pending_ = 0;
};

// The next (position of the word in the list, item), or none at the end of the walk.
std::optional<std::pair<std::size_t, TokenBox>> next_nonempty_word(NonemptyWordWalk& walk);

// The comparison key: the alphanumeric characters (ASCII letters and digits, Unicode
// Alphabetic, numeric categories Nd, Nl, No) with their full lower-case mapping; all else goes.
inline std::string alphanumeric_only(std::string_view text) {
    return testo::chiave_alfanumerica(text);
}

// One page word from the tokens of an OCR word: texts joined with one space, box the union,
// visible, with the tokens' boxes as piece boxes when they match the joined text's tokens
// (then pezzi_ocr is set). None for no tokens.
std::optional<testo::ParolaPagina> join_word_texts(
    std::span<const std::reference_wrapper<const TokenBox>> tokens, std::uint32_t page,
    bool verticale);

}  // namespace velocarta::estrazione_parole
