#pragma once
// Token ranges of a line turned into what an entity needs: the range's text, the page boxes that
// cover it, and the box of each token. Also the small index set the detectors use to act on an
// index only the first time it comes up.
#include <cstddef>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "testo/parola_pagina.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::testo {

// The box of one token; coverage is measured along x, or along y for vertical text.
struct RiquadroToken {
    DocumentRect riquadro;
    bool verticale = false;
    friend bool operator==(const RiquadroToken&, const RiquadroToken&) = default;
};
inline void PrintTo(const RiquadroToken& r, std::ostream* os) {
    PrintTo(r.riquadro, os);
    if (r.verticale) *os << " verticale";
}

struct TestoRiquadri {
    std::vector<DocumentRect> riquadri;  // one per page word touched, in order
    std::string testo;                   // the token texts joined by one blank
    bool visibile = false;               // at least one of the words is visible
};

// Tokens [primo, fine) over `parole` (usually a line's words): nothing when the range is empty
// or out of bounds, or a token names a word that is not there.
std::optional<TestoRiquadri> testo_riquadri_intervallo(std::span<const ParolaPagina* const> parole,
                                                       std::span<const TokenParola> token,
                                                       std::size_t primo, std::size_t fine);

// A whole word's box, widened to the outermost piece edge on a side where its piece boxes reach
// beyond it by more than a fifth of its height (a box drawn too narrow by the producer).
DocumentRect riquadro_parola_intera(const ParolaPagina& parola);
// The union of the word's piece boxes lo..hi, both included; the word's box when they are not
// among its pieces.
DocumentRect riquadro_parte(const ParolaPagina& parola, std::size_t lo, std::size_t hi);

// One box per token of [primo, fine): its piece box when the word has one per token, else the
// word box. Empty when the range is out of bounds or a token names a word that is not there.
std::vector<RiquadroToken> token_intervallo(std::span<const ParolaPagina* const> parole,
                                            std::span<const TokenParola> token, std::size_t primo,
                                            std::size_t fine);

using InsiemeIndici = std::unordered_set<std::size_t>;
// True when the index was already in the set; otherwise it is added and the answer is false.
bool insieme_contiene(InsiemeIndici& insieme, std::size_t indice);

}  // namespace velocarta::testo
