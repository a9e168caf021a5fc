#pragma once
// What kind of word a detector is looking at: a given name, a word whose core is a given name,
// an authority phrase, a German-style street name.
#include <array>
#include <cstddef>
#include <string_view>

namespace velocarta::testo {

// Words that name a public body or a place as an authority (Stadt, Comune, Kanton ...), lower case.
inline constexpr std::array<std::string_view, 17> PAROLE_AUTORITA{
    "stadt",     "ville",     "citta",      "città",         "comune",         "palais",
    "bezirk",    "kanton",    "commune",    "pretura",       "kantons",        "gemeinde",
    "municipio", "kantonale", "kantonales", "publizierende", "kantonspolizei",
};

// The word without the characters that are neither letters nor digits (Unicode) at its two
// ends; empty for a word without letters or digits.
std::string_view nucleo(std::string_view parola);
// The word (callers pass it lower-cased) is in NOMI_BATTESIMO, or its fold is in the folded list.
bool e_nome_battesimo(std::string_view parola);
// The word as found on the page, without its edge punctuation, is a given name; a word in
// capitals never is. Of a hyphenated word one part of more than two characters is enough.
bool nucleo_in_elenco(std::string_view parola);
// The phrase begins with an authority word (Comune, Kanton, Steueramt, Bezirksgericht ...) and has
// at most `massimo_parole` content words, particles not counted.
bool parola_autorita(std::string_view testo, std::size_t massimo_parole);
// A capitalised word with a German street ending (Bahnhofstrasse, Hauptstr., Dorfweg, Allee).
bool parola_stradale(std::string_view parola);

}  // namespace velocarta::testo
