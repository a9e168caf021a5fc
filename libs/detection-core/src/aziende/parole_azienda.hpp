#pragma once
// What the company-name detector asks of single words and tokens: the legal forms, the words that
// may or may not stand inside a company name, the trims it applies, and the tests built on them
// (a sentence end, the class of a word, an "AG" that is no company form, a short line that can be
// a company name on its own). Every test is a pure function of its arguments.
//
// Lists other than the legal forms and the leading forms are compared with the word lower-cased
// by the full Unicode rules, as exact strings.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "testo/elenchi_parole.hpp"
#include "testo/parola_pagina.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::aziende {

// A legal form of one or two tokens, compared case-sensitively with the tokens after
// senza_chiusura, so "S.A." and "Sàrl," match while "s.a." and "Gmbh" do not.
struct FormaGiuridica {
    std::array<std::string_view, 2> parole;
    std::size_t numero = 1;
};

// Tried in this order; the first that matches wins.
inline constexpr std::array<FormaGiuridica, 29> FORME_GIURIDICHE{{
    {{"AG"}},
    {{"SA"}},
    {{"S.A"}},
    {{"GmbH"}},
    {{"GMBH"}},
    {{"Sàrl"}},
    {{"SÀRL"}},
    {{"Sarl"}},
    {{"SARL"}},
    {{"S.à", "r.l"}, 2},
    {{"S.à.r.l"}},
    {{"Sagl"}},
    {{"SAGL"}},
    {{"KlG"}},
    {{"KG"}},
    {{"Ltd"}},
    {{"Inc"}},
    {{"LLC"}},
    {{"S.r.l"}},
    {{"Srl"}},
    {{"SNC"}},
    {{"Aktiengesellschaft"}},
    {{"Genossenschaft"}},
    {{"Kollektivgesellschaft"}},
    {{"Kommanditgesellschaft"}},
    {{"Société", "anonyme"}, 2},
    {{"Société", "coopérative"}, 2},
    {{"Società", "cooperativa"}, 2},
    {{"Società", "anonima"}, 2},
}};

// Legal-form words that stand before the name (Stiftung Sonnenhalde); case-sensitive.
inline constexpr std::array<std::string_view, 5> FORME_INIZIALI{
    "Verein", "Stiftung", "Fondation", "Fondazione", "Genossenschaft",
};

inline constexpr std::array<std::string_view, 23> CONGIUNZIONI_AZIENDA{
    "&",   "+",   "-",   "e",   "et",  "de",  "di",   "du",    "au",    "\u2013", "und",   "des",
    "von", "per", "del", "dei", "aux", "für", "pour", "della", "dello", "degli",  "delle",
};

// The connectors after which an article may stand inside a name (Banque de la Gare SA).
inline constexpr std::array<std::string_view, 12> PREPOSIZIONI_ARTICOLO{
    "de", "du", "di", "au", "des", "del", "dei", "aux", "della", "dello", "degli", "delle",
};

// Prepositions, verbs, party roles and forms of address: a company name never runs across them.
// clang-format off
inline constexpr std::array<std::string_view, 70> PAROLE_ARRESTO_AZIENDA{
    "an", "mit", "bei", "auf", "nach", "im", "am", "zum", "zur", "vom", "beim", "aus", "zu", "in",
    "ist", "sind", "wird", "hat", "oder", "sur", "par", "avec", "chez", "da", "con", "su", "nel",
    "al", "alla",
    "arbeitgeber", "arbeitnehmer", "firma", "employeur", "datore", "ditta", "absender", "empfänger",
    "rechnungsempfänger", "auftraggeber", "vermieter", "mieter", "kunde", "lieferant", "mandant",
    "gläubiger", "schuldner", "begünstigter", "versicherer", "fournisseur", "client",
    "destinataire", "expéditeur", "locataire", "bailleur", "cliente", "fornitore", "mittente",
    "destinatario",
    "herr", "herrn", "frau", "monsieur", "madame", "signor", "signora", "locatore", "conduttore",
    "creditore", "debitore", "gesellschaft",
};
// clang-format on

inline constexpr std::array<std::string_view, 34> ARTICOLI_AZIENDA{
    "der",    "die",   "das",  "den",   "dem",  "ein",    "eine",  "einen", "einem",
    "einer",  "eines", "kein", "keine", "jede", "jeder",  "jedes", "diese", "dieser",
    "dieses", "le",    "la",   "les",   "un",   "une",    "il",    "lo",    "gli",
    "i",      "uno",   "una",  "the",   "ogni", "chaque", "cette",
};

// Finite verbs: a word sequence holding one is a sentence, not a name.
inline constexpr std::array<std::string_view, 22> VERBI_FRASE{
    "ist", "sind", "wird", "werden", "wurde", "wurden", "hat", "haben", "kann", "muss", "soll",
    "est", "sont", "a",    "ont",    "fut",   "sera",   "è",   "sono",  "ha",   "era",  "erano",
};

// Link words that may follow a leading form inside one page word (Fondation en faveur ...).
inline constexpr std::array<std::string_view, 11> LEGAMI_FORMA_INIZIALE{
    "sur", "sous", "à", "en", "im", "am", "zur", "zum", "vom", "of", "the",
};

// Abbreviations whose period ends no sentence although they are four letters or more.
inline constexpr std::array<std::string_view, 7> ABBREVIAZIONI_PUNTO{
    "corp", "gebr", "bros", "prof", "dipl", "dent", "frères",
};

// French words around "AG" when it means the general assembly (assemblée générale).
inline constexpr std::array<std::string_view, 11> PRIMA_DI_AG{
    "la", "l'", "nos", "vos", "une", "notre", "votre", "cette", "chaque", "prochaine", "dernière",
};
inline constexpr std::array<std::string_view, 9> DOPO_AG{
    "hier",         "demain",         "annuelle",    "ordinaire",        "générale",
    "constitutive", "extraordinaire", "aujourd'hui", "aujourd\u2019hui",
};
// "AG du 12 mai": the assembly of a date.
inline constexpr std::array<std::string_view, 3> DATA_DOPO_AG{"du", "de", "le"};

// Exact comparison with one of the tables above.
using testo::in_elenco;
// The word after senza_virgolette, lower-cased: the form in which the lists are compared.
std::string minuscolo_senza_virgolette(std::string_view parola);
// The first character is a letter / an ASCII digit (false for an empty word).
bool comincia_con_lettera(std::string_view parola);
bool comincia_con_cifra(std::string_view parola);

// The word without its leading ( " ' « “ ” „ and its trailing ) " ' » “ ”.
std::string_view senza_virgolette(std::string_view parola);
// The word without its trailing " ' ) , . : ; “ ” » (the period of an abbreviation included).
std::string_view senza_chiusura(std::string_view parola);

// The number of tokens (1 or 2) of the first legal form starting at token `posizione`.
std::optional<std::size_t> forma_giuridica(std::span<const testo::TokenParola> token,
                                           std::size_t posizione);
// One-token legal form: another company ends at such a word.
bool forma_una_parola(std::string_view parola);
bool forma_iniziale(std::string_view parola);

// Ends with , : or ; (a list or a label ends there).
bool chiude_elenco(std::string_view parola);
// The word without its trailing , : ;.
std::string_view senza_punteggiatura_elenco(std::string_view parola);
// The word ends a sentence: a final period after at least four characters that are no known
// abbreviation (Dr., Co., Prof. and S.p.A. end none).
bool fine_frase(std::string_view parola);
// Digits with ' ’ , . between them (quotes and trailing punctuation removed).
bool e_numero(std::string_view parola);
// Every character is alphanumeric or one of & ' + - . ’.
bool caratteri_nome(std::string_view parola);

enum class ClasseParola : std::uint8_t { nome = 0, congiunzione = 1, arresto = 2 };
ClasseParola classe_parola(std::string_view parola);
// The word cannot stand inside a company name that one page word holds whole.
bool interrompe_nome(std::string_view parola);
// The word begins with neither an upper-case letter nor a digit (false for an empty word).
bool non_maiuscola(std::string_view parola);
// Four digits that are a postcode of the register.
bool npa_registrato(std::string_view parola);

// Tokens a (left) and b (right) of a line lie too far apart to belong to one name: more than 1.2
// times the taller word between their two page words. Tokens of one page word never do.
bool parole_staccate(std::span<const testo::ParolaPagina* const> parole,
                     const testo::TokenParola& a, const testo::TokenParola& b);

// The "AG" at `posizione`, after a name of `parole_nome` name words starting at `inizio`, is no
// company form: a cantonal plate (AG 12345), the French general assembly (notre AG, AG
// ordinaire) or the canton after a locality (5000 Aarau AG).
bool ag_non_societa(std::span<const testo::TokenParola> token, std::size_t inizio,
                    std::size_t posizione, std::size_t parole_nome);

// A line of one to three capitalised name words that can be a company name standing on its own
// above its legal form; the number of name words.
std::optional<std::size_t> riga_nome_azienda(std::span<const testo::ParolaPagina* const> parole,
                                             std::span<const testo::TokenParola> token);

}  // namespace velocarta::aziende
