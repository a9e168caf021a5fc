#pragma once
// Tests over the lines and tokens around a postcode line: the line directly above, the locality
// words after a postcode, the words of a prefix that repeat them, where a street begins after a
// comma-separated prefix and whether that prefix names a person, and two word tests (a public
// body, a full word). None of them finds anything by itself; each answers its caller.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "testo/righe_testo.hpp"

namespace velocarta::indirizzi {

// The line above line `indice` within 1.5 line pitches, its left edge within 6 pt; the walk
// upwards stops at the first line beyond that height.
std::optional<std::size_t> riga_sopra(std::span<const testo::RigaTesto> righe, std::size_t indice,
                                      double passo_righe);

// The lower-case words of letters only after the text's first nominal postcode ("1000 Lausanne
// 25" gives lausanne); empty without a postcode.
std::vector<std::string> parole_dopo_npa(std::string_view testo);

// Positions among the first `limite` words of the text of capitalised words that equal, whole or
// by one hyphen part, one of `parole` (lower case).
std::vector<std::size_t> parole_maiuscole(std::string_view testo, std::size_t limite,
                                          std::span<const std::string> parole);

// The first position i >= 1 whose token is a house number without brackets after a full word;
// parole_escluse_indirizzo and ha_civico both look for it.
std::optional<std::size_t> posizione_civico(std::span<const testo::TokenParola> token);

// The length of a prefix closed by "," or ";" before the street of the first house number
// ("Comune di Lugano, Piazza Riforma 1" gives 3); none without one.
std::optional<std::size_t> parole_escluse_indirizzo(std::span<const testo::TokenParola> token);

// The prefix names no person: a public body or a place, not "Mario Rossi", "c/o Rossi" or
// "Studio 5". The empty text is accepted.
bool prefisso_impersonale(std::string_view testo);

// A public-body word: Gemeinde, Kanton, Bauamt, Kantonsgericht, Baubehörde ...
bool parola_ente(std::string_view parola);

// A word with a letter that is neither a house number nor a label such as Tel or Nr.
bool parola_piena(std::string_view parola);

}  // namespace velocarta::indirizzi
