#pragma once
// Dates of birth on one page. A date counts only when a birth trigger stands shortly before it
// (Geburtsdatum: 12.03.1980, geboren am 12. März 1980, née le 1er mars 1980, nato a Lugano il
// 12 marzo 1980, Jahrgang 1980); dates elsewhere are left to other rules. The detector appends to
// the page's entity list and never reads what is already in it.
#include <cstddef>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "testo/entita.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::date_nascita {

// One date word: the cleaned, lower-case text of one token, or of several tokens that the text
// layer drew as touching pieces (12.03. and 1980).
struct ParolaData {
    std::string testo;
    std::size_t riga = 0;
    std::size_t primo_token = 0;
    std::size_t ultimo_token = 0;  // inclusive
};

// (line, first token) of every date reported on the page, so a date reached twice is one entity.
using PosizioniRiportate = std::set<std::pair<std::size_t, std::size_t>>;

// A date after "Jahrgang" may be the vintage of a wine or the volume of a journal.
enum class Jahrgang { no, si };

// Reads the first `numero_righe` lines (at most all of them).
void rileva_date_nascita(std::span<const testo::RigaTesto> righe, std::size_t numero_righe,
                         std::vector<testo::Entita>& entita);
// The same with the lines' tokens already read (token_righe of `righe`).
void rileva_date_nascita(std::span<const testo::RigaTesto> righe, testo::TokenRighe token,
                         std::size_t numero_righe, std::vector<testo::Entita>& entita);

// The entities of one date: words [inizio, fine) of the date words in use, one entity for each
// run of them on one line.
void emetti_data_nascita(std::span<const testo::RigaTesto> righe,
                         std::span<const std::vector<testo::TokenParola>> token,
                         std::span<const ParolaData* const> parole, std::size_t inizio,
                         std::size_t fine, Jahrgang jahrgang, PosizioniRiportate& riportate,
                         std::vector<testo::Entita>& entita);

}  // namespace velocarta::date_nascita
