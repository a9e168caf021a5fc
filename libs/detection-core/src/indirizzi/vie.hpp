#pragma once
// The street and complement readers of one line: where the street part begins that ends right
// before a given token (usually the postcode), and an address complement (apartment, staircase,
// floor) at a given token.
#include <cstddef>
#include <optional>
#include <string_view>

#include "indirizzi/salto_token.hpp"

namespace velocarta::indirizzi {

// The start s of the street over tokens [s, fine): a house number after its street words
// (Bahnhofstrasse 12) or before them (12 rue du Lac); at most seven tokens, never across a comma
// that closes a prefix or a cell boundary.
std::optional<std::size_t> inizio_via(Parole parole, Token token, std::size_t fine);

// A German street word or a French or Italian street-type word (parola_stradale or
// parola_tipo_via).
bool parola_via(std::string_view token);

// A street word among tokens [da, a).
bool parola_via_nel_tratto(Token token, std::size_t da, std::size_t a);

// An address complement word: piano, Whg., étage ...
bool parola_complemento(std::string_view parola);

// A floor ordinal: 2, 3., 1er, 2e, 3°, 4ème.
bool ordinale_piano(std::string_view parola);

// The end (posizione + 2) of a complement starting at `posizione`: a complement word with its
// value (piano 3, Whg. 12, scala B) or a floor ordinal with its word (2e étage, 3. Stock).
std::optional<std::size_t> leggi_complemento(Parole parole, Token token, std::size_t posizione);

}  // namespace velocarta::indirizzi
