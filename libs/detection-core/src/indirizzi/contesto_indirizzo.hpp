#pragma once
// What the address rules ask about a postcode candidate, a token or a line before they emit:
// whether a four-digit number stands as a date or a year, which cell lies to the left of a line,
// whether a line holds a person's name or a street with its number, and the token shapes of
// locality, street-name and origin words and of house numbers.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "indirizzi/salto_token.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::indirizzi {

// True when the four-digit `token` is no address postcode here: a year after a month name, in
// running text, after "seit", "bis", "depuis"... `seguenti` holds up to four following tokens.
bool contesto_non_indirizzo(std::optional<std::string_view> precedente, std::string_view token,
                            std::span<const std::string_view> seguenti);

// The line of the same page that ends left of line `indice` on its row (the cell to its left):
// the one reaching furthest right, the later one on a tie.
std::optional<std::size_t> cella_a_sinistra(std::span<const testo::RigaTesto> righe,
                                            std::size_t indice);

// The title and name rules find in the line a person's name that is not an organisation.
bool riga_con_nome(Parole parole);

// Some token after the first is a house number without brackets after a full word.
bool ha_civico(Token token);

// The token can be a word of a locality name (Zürich, St., Biel/Bienne), not a country, a
// label or a form word.
bool candidata_localita(std::string_view token);

// The token can be a word of a street or place name: capitalised, a particle (de, della) or an
// elided one (l'Orbe, dell'Acqua).
bool parola_nome_via(std::string_view token);

// One of the lower-case words announces a place of origin (Heimatort, attinente, originaire).
bool parola_origine(std::span<const std::string> parole);

// A lower-case word, or a number written with , - . /
bool parola_minuscola_o_cifre(std::string_view token);

// `parola` (lower case) can stand in the body of a nationality clause; `maiuscola`: the word on
// the page begins with a capital and holds no digit.
bool parola_corpo_nazionalita(std::string_view parola, bool maiuscola);

// 1-4 digits, "/", 3-4 digits (12/345).
bool numero_con_barra(std::string_view token);

// A single letter follows the house number at `posizione` in the same cell (12 B).
bool lettera_dopo_civico(Parole parole, Token token, std::size_t posizione);

// `testo` (the token at `posizione`) is a house number or a slash number in the same cell as the
// token before it.
bool seguito_civico(Parole parole, Token token, std::size_t posizione, std::string_view testo);

}  // namespace velocarta::indirizzi
