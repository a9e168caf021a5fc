#pragma once
// Address blocks. In letters, forms and court papers a recipient's address stands as a block of
// left-aligned lines: the name (often after a form of address such as Herrn or Madame, or after
// a form label ending in a colon), the street with its house number, the postcode with the
// locality. The block is recognised by position alone, without any list of names: the name line
// becomes a person name, the whole block one postal address covered as far as possible by one
// rectangle, and when the top line names an authority or a place instead of a person, its
// words that repeat the block's locality become localities.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "indirizzi/parole_indirizzo.hpp"
#include "testo/entita.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::passaggi {

using indirizzi::APPELLATIVI;

// Name particles that may stand in lower case inside a recipient's name.
inline constexpr std::array<std::string_view, 17> PARTICELLE_BLOCCO{
    "de",  "di",  "da",  "du",  "le",  "la",  "zu",    "von",   "van",
    "del", "dei", "dal", "des", "der", "den", "della", "degli",
};

// Line `cur` read as the postcode line of a block above it on a page of line pitch `passo`:
// appends the block's name (or repeated localities) and then the block itself, or nothing.
void regole_blocco(std::span<const testo::RigaTesto> righe, std::size_t cur, double passo,
                   std::vector<testo::Entita>& entita);

// A house number after a word with a letter: "Bahnhofstrasse 12" and "Bahnhofstrasse 12, 8001
// Zürich" hold a street, "12 Bahnhofstrasse" and "8001 Zürich" do not.
bool riga_con_civico(std::string_view testo);

// The boxes of the line's tokens from `k` on, one per word (the pieces from `k` of a word cut
// there); the whole line's box when no word reaches past `k`.
std::vector<testo::DocumentRect> riquadri_da_token(const testo::RigaTesto& riga, std::size_t k);

// The white-space words of the text after the first `k`, joined by one blank.
std::string testo_dopo_token(std::string_view testo, std::size_t k);

// A street line whose first `k` tokens are a sender's prefix that names no person ("Comune di
// Lugano, Piazza Riforma 1"): (true, k); (false, 0) otherwise.
std::pair<bool, std::size_t> prefisso_via_impersonale(const testo::RigaTesto& riga);

// The text without "," ";" ":" at both ends.
std::string_view togli_virgole_bordi(std::string_view testo);

}  // namespace velocarta::passaggi
