#pragma once
// The word tests that decide what is left of a model span: which edge words are cut (titles,
// roles, function words), whether the rest looks like a name (a capital, no placeholder), whether
// a known word confirms it, and the shape test for a span the model was very sure of.
//
// Words are compared by their letters and digits in lower case (testo::chiave_alfanumerica), so
// "Dr." and "(Müller)" compare as "dr" and "müller".
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "testo/elenchi_parole.hpp"

namespace velocarta::nomi_modello {

// Lower-case words known from the document that confirm a span beside the first-name list.
using ParoleConferma = std::unordered_set<std::string, testo::HashTesto, std::equal_to<>>;

inline constexpr float PUNTEGGIO_MINIMO = 0.5F;
// A span that no known word confirms still counts from this score when it has a name's shape.
inline constexpr float PUNTEGGIO_FORMA = 0.95F;

// The text as Unicode characters (an ill-formed byte reads as U+FFFD, as in every count of
// characters), so that the model's character offsets index it.
std::u32string caratteri_di(std::string_view testo);

// An Italian or French elided article or preposition (l', d', dell', sull' ...) before the
// last apostrophe is cut off; `elisa` says whether it was.
struct SenzaElisione {
    std::string_view resto;
    bool elisa = false;
};
SenzaElisione senza_elisione(std::string_view parola);

// A title, public office or profession, also elided (l'avvocato), chained with periods
// (Dr.iur.) or as the end of a compound (Bezirksrichterin).
bool nome_di_ruolo(std::string_view parola);

// The strict cut also removes role nouns and function words written with accents; the lenient
// one only titles, professions, function words and a final particle.
enum class Rifilatura { stretta, larga };
enum class UltimaParola : bool { no, si };
// Whether the word is cut from the edge of a span; UltimaParola::si for the span's last word.
bool da_rifilare(std::string_view parola, UltimaParola ultima, Rifilatura modo);

// A fill-in placeholder: A___, B..., a run of "___", XXX.
bool segnaposto(std::string_view parola);
// One to three capitals with an optional final period (AG, SBB, ZH.).
bool sigla_maiuscola(std::string_view parola);
// Two capitals joined by a hyphen, the first optionally dotted: H-P, H.-P, H.-P.
bool doppia_iniziale(std::string_view parola);

// Some word begins with a capital and is neither a placeholder, an abbreviation nor a double
// initial; false when every word is a placeholder.
bool prova_maiuscola(std::span<const std::string_view> parole);
// Some word is a first name of more than one character, or a confirmation word.
bool prova_conferma(std::span<const std::string_view> parole, const ParoleConferma& conferma);

// A word naming a role or body (Vorstand, Steuerpflichtige, Gemeindeverwaltung) or an acronym
// joined to a word (SBB-Direktion).
bool parola_di_ruolo(std::string_view parola);
// A span the model scored at PUNTEGGIO_FORMA or more whose words, role words at both ends set
// aside, are capitalised words, particles or initials, at least two of them of two letters or
// more.
bool prova_forma(std::span<const std::string_view> parole, float punteggio);

// "et", "und", "e", "ed": a span of two names is split there.
bool congiunzione(std::string_view parola);
// The number of words (1 or 2) of the longest legal form the words end with, 0 for none.
std::size_t forma_giuridica_finale(std::span<const std::string_view> parole);
// Every word that holds no digit and keeps something after normalising is a name-field label.
bool solo_etichette_nome(std::span<const std::string_view> parole);

}  // namespace velocarta::nomi_modello
