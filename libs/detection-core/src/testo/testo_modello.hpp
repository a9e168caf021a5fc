#pragma once
// The plain text of a page's lines as the name model reads it, with the position of every token,
// so that the character spans the model answers can be mapped back to lines and boxes.
#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "testo/righe_testo.hpp"

namespace velocarta::testo {

struct PosizioneToken {
    std::size_t indice_riga = 0;   // lines without tokens keep their index
    std::size_t indice_token = 0;  // within the line's token list
    // Offsets in characters (Unicode scalar values), not bytes: the model counts characters.
    std::size_t inizio = 0;
    std::size_t fine = 0;
    friend bool operator==(const PosizioneToken&, const PosizioneToken&) = default;
};

struct TestoRighe {
    std::string testo;
    std::vector<PosizioneToken> posizioni;  // one per token, in text order
};

// One newline between lines that have tokens, one blank between tokens: the text has no other
// white space, whatever the words contained.
TestoRighe unisci_testi_righe(std::span<const std::vector<TokenParola>> righe);

void PrintTo(const PosizioneToken& posizione, std::ostream* os);

}  // namespace velocarta::testo
