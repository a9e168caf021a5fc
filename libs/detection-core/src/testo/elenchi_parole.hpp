#pragma once
// The compiled-in word lists of the detectors: names, titles, roles, form labels, authorities.
// Each structure is built from its text the first time anyone asks for it (the first caller
// builds, concurrent first callers wait, later callers read without a lock) and is then shared
// read-only by the whole process.
//
// Raw sets hold the words unchanged (byte-exact, case-sensitive); folded sets and the
// folded list hold them through minuscolo_senza_accenti, so a caller folds only its query word.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace velocarta::testo {

// Exact membership in a short list written inline by a rule (a few words, scanned in order).
constexpr bool in_elenco(std::span<const std::string_view> elenco, std::string_view parola) {
    return std::ranges::find(elenco, parola) != elenco.end();
}

struct HashTesto {
    using is_transparent = void;
    std::size_t operator()(std::string_view testo) const {
        return std::hash<std::string_view>{}(testo);
    }
};

// Borrows the program's constant text: nothing is copied.
using InsiemeGrezzo = std::unordered_set<std::string_view, HashTesto, std::equal_to<>>;
// Owned folded strings; looked up with a folded string_view.
using InsiemePiegato = std::unordered_set<std::string, HashTesto, std::equal_to<>>;

// Word text: words separated by white space, no comment syntax.
InsiemeGrezzo insieme_grezzo(std::string_view testo);
InsiemePiegato insieme_piegato(std::string_view testo);
// Line text: one entry a line (a carriage return before the line feed is dropped), trimmed of
// white space; empty lines and lines beginning with "#" are skipped. An entry may hold a blank.
InsiemeGrezzo insieme_righe(std::string_view testo);

// PARTICELLE_NOME: name particles (von, de, della ...); exact word.
const InsiemeGrezzo& particelle_nome();
// ETICHETTE_NOME: labels that announce a person's name (Vorname, prénom ...); folded word.
const InsiemePiegato& etichette_nome();
// NOMI_BATTESIMO: given names, lower case, some with a hyphen or an inner blank; exact word.
const InsiemeGrezzo& nomi_battesimo();
// TITOLI: forms of address and academic titles; exact word.
const InsiemeGrezzo& titoli();
// PROFESSIONI: roles, professions and kinship words; exact word.
const InsiemeGrezzo& professioni();
// PAROLE_FUNZIONE_DE: articles, conjunctions and prepositions (de, fr, it); exact word.
const InsiemeGrezzo& parole_funzione_de();
// PAROLE_FUNZIONE_DE_SENZA_ACCENTI: the same, folded.
const InsiemePiegato& parole_funzione_de_senza_accenti();
// PROFESSIONI_LUNGHE: the folded PROFESSIONI of more than 8 characters, for suffix tests of
// compound words (repeats kept: "présidente" and "presidente" both give presidente).
const std::vector<std::string>& professioni_lunghe();
// CARICHE_PUBBLICHE: public offices and collective salutations; folded word.
const InsiemePiegato& cariche_pubbliche();
// TITOLI_CARICHE_SENZA_ACCENTI: TITOLI, PROFESSIONI and CARICHE_PUBBLICHE, folded.
const InsiemePiegato& titoli_cariche_senza_accenti();
// NOMI_BATTESIMO_SENZA_ACCENTI: NOMI_BATTESIMO, folded.
const InsiemePiegato& nomi_battesimo_senza_accenti();
// ETICHETTE_MODULO: labels of form fields that are not names, plus ETICHETTE_NOME; folded.
const InsiemePiegato& etichette_modulo();
// RUOLI_PARTE: party roles in proceedings and contracts, written without accents; exact word.
const InsiemeGrezzo& ruoli_parte();
// AUTORITA: authorities, institutions and organisation words, without accents; exact word.
const InsiemeGrezzo& autorita();

}  // namespace velocarta::testo
