#pragma once
// The word tests of the rule-based name finders: whether one word can be part of a person's
// name, is a title, an initial, a particle, a common noun or an organisation word, and whether a
// run of words ends with the label of a name field. They are pure functions of the word's text
// (and of the process-wide word lists), tuned to German, French and Italian; callers combine
// them, so each one keeps its own exact notion of what it accepts.
//
// Upper case, lower case and letter mean ASCII or the Unicode Uppercase, Lowercase and
// Alphabetic properties; an apostrophe is U+0027 or U+2019.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "testo/righe_testo.hpp"

namespace velocarta::nomi {

// ' (U+0027) or ’ (U+2019).
bool e_apostrofo(char32_t c);
// The last character is one of , . : ; ! ? ) " ” (U+201D).
bool punteggiatura_finale(std::string_view token);
// The text equals its own full Unicode lower-case form.
bool tutto_minuscolo(std::string_view testo);
// Edge-trimmed (pulisci_bordi) and lower-cased.
std::string minuscola_pulita(std::string_view parola);
// Edge-trimmed (pulisci_bordi) and folded (minuscolo_senza_accenti).
std::string piegata_pulita(std::string_view parola);

// A name particle (von, de, della ...) written in lower case: "von" passes, "Von" does not.
bool particella_in_minuscolo(std::string_view parola);
// Exactly "Ph." or "Th." once trailing , : ; are removed.
bool abbreviazione_ph_th(std::string_view parola);
// A dotted initial of up to three letters (H., H.-P., J.M., É.), or Ph. / Th.
bool iniziale_nome(std::string_view parola);
// A form of address or title (Herr, Dr., Madame, sig.ra); "M." and "Me" only in exactly that case.
bool titolo_cortesia(std::string_view parola);
// The edge-trimmed word without a leading elided article of 1-4 lower-case letters before a
// capital (l'Avvocato gives Avvocato); otherwise the edge-trimmed word.
std::string_view togli_elisione(std::string_view parola);
// A capitalised word that may be a name: letters, "'" and "-" only, no role noun, form label,
// organisation word, street-type word or title.
bool parola_maiuscola_nome(std::string_view parola);
// A capitalised word that is in fact a common noun, a function word or a broken word.
bool parola_non_nome(std::string_view parola);
// A function word or name particle; `l` is already edge-trimmed and lower-cased.
bool particella_minuscola(std::string_view l);
// A word that can be a word of a person's name.
bool parola_nome(std::string_view parola);
// The word, or a part of more than two characters of a hyphenated word, is a listed first name.
bool parola_in_elenco(std::string_view parola);
// The token just before `inizio` or the token at `fine` is an organisation word (Müller AG,
// Studio Rossi); [inizio, fine) is a candidate span.
bool parola_organizzazione(std::span<const testo::TokenParola> token, std::size_t inizio,
                           std::size_t fine);
// The words end with the label of a name field (Name:, Nom de famille:, Cognome e nome:).
bool etichetta_campo_nome(std::span<const std::string_view> parole);
// Of the first n words, the one k places before word n-1, edge-trimmed and folded.
std::optional<std::string> parola_precedente_piegata(std::span<const std::string_view> parole,
                                                     std::size_t n, std::size_t k);
// The lower-cased word without the characters that are neither letters nor digits at its ends.
std::string nucleo_minuscolo(std::string_view parola);
// Some ending of `desinenze` ends the word; `desinenze` is left after the ending that matched
// (empty when none did), so a caller can go on searching from there.
bool fine_con_desinenza(std::span<const std::string_view>& desinenze, std::string_view parola);

}  // namespace velocarta::nomi
