#pragma once
// What the four stages of the identifier pass share: the byte ranges of a text's tokens, the
// trim of a candidate, a value written together with its label, the box of a token range of one
// word, and the notes appended to a reason.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "testo/entita.hpp"
#include "testo/parola_pagina.hpp"
#include "validators/classificatore.hpp"

namespace velocarta::passaggi {

using validators::IntervalloToken;

// Tokens in front of a value that name it rather than belong to it, compared trimmed and
// lower-cased.
inline constexpr std::array<std::string_view, 29> ETICHETTE_VALORE{
    "tél",    "tel",   "telefon", "telefono", "téléphone", "fax",       "natel", "nat",
    "sms",    "t",     "f",       "mobile",   "mob",       "cell",      "iban",  "bic",
    "e-mail", "email", "mail",    "courriel", "adresse",   "indirizzo", "nr",    "no",
    "n°",     "ch",    "konto",   "conto",    "compte",
};

// The (start, end) byte offsets of the text's white-space tokens, in order.
std::vector<IntervalloToken> intervalli_token(std::string_view testo);
// The same into a list the caller keeps, so a loop over many words reuses one buffer.
void intervalli_token(std::string_view testo, std::vector<IntervalloToken>& token);

// The text without , ; : ! ? ( ) [ ] { } ' . " ‘ ’ “ ” at both ends.
std::string_view pulisci_candidato(std::string_view testo);

// The value of a candidate that begins with a value label written together with it: the label
// (ETICHETTE_VALORE, any case), then a colon or full stop, or nothing before a "+", then the
// value ("Tel.+41 44 …" gives "+41 44 …", "IBAN:CH93 …" gives "CH93 …"). None otherwise.
std::optional<std::string_view> valore_dopo_etichetta(std::string_view candidato);

// A value found behind a glued label: the classifier's answer and the value's text, a part of
// the candidate. A postcode is no such value: a label names a phone, an account or an address,
// and a number after "Nr." is none.
struct ValoreEtichettato {
    validators::Riconoscimento riconoscimento;
    std::string_view valore;
};
std::optional<ValoreEtichettato> classifica_dopo_etichetta(std::string_view candidato);

// The box of tokens primo..ultimo (both included) of a word: the word's box when it has not one
// piece box per token; the whole word's box, widened to pieces that stick out by more than a
// fifth of its height, when the range covers the word; otherwise the union of the pieces.
testo::DocumentRect riquadro_token_parola(const testo::ParolaPagina& parola,
                                          std::size_t numero_token, std::size_t primo,
                                          std::size_t ultimo);

// The classifier's reason, then " — scritto in N pezzi di testo separati" for a value in two or
// more words (pezzi), then the hidden-layer note when a word of it is hidden.
enum class Visibilita { visibile, nascosta };
std::string motivo_identificativo(std::string_view motivo, std::size_t pezzi,
                                  Visibilita visibilita);

// Two neighbouring words of a line are written together at tolerance `tolleranza` (a share of
// the taller height): the gap between them is at most that, and they are not drawn on top of
// each other (overlapping by more than 0.3 of the height and half the narrower width).
bool scritte_unite(const testo::ParolaPagina& prima, const testo::ParolaPagina& dopo,
                   double tolleranza);

// The finding of a value as an entity of the page.
testo::Entita entita_identificativo(validators::Riconoscimento r, std::uint32_t pagina,
                                    std::vector<testo::DocumentRect> riquadri,
                                    std::string_view testo, std::size_t pezzi,
                                    Visibilita visibilita);

}  // namespace velocarta::passaggi
