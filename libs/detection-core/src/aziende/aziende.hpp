#pragma once
// Company names on one page: a name before its legal form (Muster Bau AG, Fiduciaire du Lac Sàrl),
// a foundation, association or cooperative word before its name (Stiftung Sonnenhalde), and such
// names broken over two lines. A name odd in shape (on two lines, of one word, with a word in
// lower case) is still reported, with lower confidence and a request to confirm it.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "testo/entita.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::aziende {

// The part of a name that stands on another line: its token range there.
struct AltraRiga {
    std::size_t riga = 0;
    std::size_t inizio = 0;
    std::size_t fine = 0;  // exclusive
    bool prima = false;    // that line comes before this one in reading order
};

// One name found on one line, as a token range of that line; the legal form and a liquidation
// tail ("in Liquidation") lie inside it.
struct CandidatoAzienda {
    std::optional<AltraRiga> altra_riga;
    std::size_t inizio = 0;
    std::size_t fine = 0;    // exclusive
    std::size_t parole = 0;  // name words counted by the rule that found it
    bool irregolare = false;
};

// Appends one entity of kind nome_azienda (rule "ch_aziende") per name found in the first
// `numero_righe` lines, line by line and within a line by position. Reads nothing of the list.
void rileva_aziende(std::span<const testo::RigaTesto> righe, std::size_t numero_righe,
                    std::vector<testo::Entita>& entita);
// The same with the lines' tokens already read (token_righe of `righe`).
void rileva_aziende(std::span<const testo::RigaTesto> righe, testo::TokenRighe token,
                    std::size_t numero_righe, std::vector<testo::Entita>& entita);

}  // namespace velocarta::aziende
