#pragma once
// Word tests of the birth-date detector: the cleaning of a date word, the birth triggers, the
// words that may stand between a trigger and its date, days, month names and years, the numeric
// date forms and the masks that printed forms carry (tt.mm.jjjj, 19xx). The words handed in are
// date words, already cleaned by pulisci_parola_data and so lower-case. Digits are ASCII.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velocarta::date_nascita {

// Words that may stand between a trigger and its date, compared exactly.
inline constexpr std::array<std::string_view, 34> PAROLE_RACCORDO_DATA{
    ":",    "-",          "\u2013", "\u2014", "/",   "und", "et",   "e",   "ort",
    "-ort", "geburtsort", "lieu",   "luogo",  "den", "am",  "dem",  "vom", "im",
    "jahr", "jahre",      "ist",    "le",     "du",  "en",  "est",  "il",  "del",
    "nel",  "è",          "on",     "the",    "is",  "in",  "year",
};

// Month names and abbreviations of the three languages and English, compared exactly, grouped by
// their length in bytes.
inline constexpr std::array<std::string_view, 79> NOMI_MESI{
    // 3 bytes
    "jan", "gen", "feb", "mrz", "mar", "apr", "avr", "mai", "may", "mag", "jun", "giu", "jul",
    "lug", "aug", "ago", "sep", "set", "okt", "oct", "ott", "nov", "dez", "dec", "dic",
    // 4 bytes
    "janv", "fevr", "febr", "mars", "mär", "juni", "juin", "june", "juli", "july", "juil", "aout",
    "sept", "déc",
    // 5 bytes
    "févr", "märz", "maerz", "marzo", "march", "april", "avril", "août",
    // 6 bytes
    "januar", "aprile", "maggio", "giugno", "luglio", "august", "agosto",
    // 7 bytes
    "jänner", "jaenner", "janvier", "gennaio", "january", "februar", "fevrier", "juillet",
    "oktober", "octobre", "ottobre", "october",
    // 8 bytes
    "février", "febbraio", "february", "november", "novembre", "dezember", "decembre", "dicembre",
    "december",
    // 9 bytes
    "september", "septembre", "settembre", "décembre"};

// The text without ( ) [ ] " ' « » “ ” , ; : at both ends (the period stays), lower-cased with the
// full Unicode mapping.
std::string pulisci_parola_data(std::string_view testo);

struct Innesco {
    bool trovato = false;
    std::size_t parole = 0;  // 1, 2, 3 or 5 words
    friend bool operator==(const Innesco&, const Innesco&) = default;
};
// A birth trigger at the start of `parole` (the date words from a position; missing ones count
// as empty): Geburtsdatum, geb., Jahrgang, née le, nato il, date de naissance, date of birth ...
Innesco innesco_nascita(std::span<const std::string_view> parole);

// né, née, nato, nata ... : a birth word, which alone needs a place and an article after it.
bool parola_nascita(std::string_view parola);

// a, à, in, bei ...: after a birth word, a place comes first (nato a Lugano il ...).
bool preposizione_luogo(std::string_view parola);
// er, ère, ᵉʳ: an ordinal suffix written apart from its day (1 er mars).
bool parola_ordinale(std::string_view parola);
// A day printed as a mask: tt, dd, jj, xx, or two or more masking characters.
bool giorno_mascherato(std::string_view parola);
// One of PAROLE_RACCORDO_DATA, as it stands.
bool parola_raccordo(std::string_view parola);

// The word at `posizione` introduces a date: am, le, il, on, den, nel, or an elided article
// before a digit (l'8). False past the end.
bool articolo_data(std::span<const std::string_view> parole, std::size_t posizione);
// The word without a leading l' or l’ when a digit follows it (l'8 gives 8); else unchanged.
std::string_view senza_elisione(std::string_view parola);
// Every non-empty part between "-" and "/" is a connector word (und/ort, -ort).
bool parola_di_raccordo(std::string_view parola);
// The value of one to four digits.
std::optional<int> numero_breve(std::string_view testo);
// A day of the month, 1 to 31, with trailing periods and an ordinal suffix allowed (1er, 21st, 3.).
bool giorno_del_mese(std::string_view parola);
// A month name or abbreviation, trailing periods allowed (sept.).
bool nome_mese(std::string_view parola);
// Four digits from 1850 to 2099.
bool anno_valido(std::string_view parola);
// The year of a date: anno_valido once trailing periods are removed (1980.).
bool anno_data(std::string_view parola);
// At least two characters, each a masking character (* . _ x …).
bool tutto_mascherato(std::string_view parola);
// A year printed as a mask to fill in or a partly masked year (jjjj, ____, 19xx).
bool anno_segnaposto(std::string_view parola);

enum class PosizioneParte { giorno, mese };
// A day or month part of a numeric date printed as a mask (tt, dd, jj, mm, __, ??).
bool parte_segnaposto(std::string_view parte, PosizioneParte posizione);
// Day, month and year separated by "-", "." or "/" in any mix, parts possibly masked
// (12.03.1980, 12/03/80, tt.mm.1980).
bool data_giorno_mese_anno(std::string_view testo);
// data_giorno_mese_anno, also with trailing periods, or the year-first form (1980-03-12).
bool data_numerica(std::string_view testo);

}  // namespace velocarta::date_nascita
