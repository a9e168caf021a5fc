#pragma once
// The word lists of the address rules that only those rules read. The French and Italian street
// words live in the text model (testo/parole_stradali.hpp), whose street-type test reads them,
// and the canton codes in localita/sigle_cantoni.hpp; every other list is here, compared exactly
// with a lower-cased word unless a rule says otherwise.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "testo/elenchi_parole.hpp"

namespace velocarta::indirizzi {

// German street suffixes, tried as word endings.
inline constexpr std::array<std::string_view, 6> SUFFISSI_STRADALI_DE{
    "strasse", "straße", "gasse", "wegs", "weg", "gässli",
};

// German prepositions that begin a street name: "Im Grund 5", "Auf der Mauer 2".
inline constexpr std::array<std::string_view, 8> PREPOSIZIONI_VIA_DE{
    "an", "am", "im", "in", "zum", "zur", "auf", "bei",
};

// Particles inside a street or place name (rue de la Gare, Via della Posta).
inline constexpr std::array<std::string_view, 20> PARTICELLE_VIA{
    "de",  "du",  "la",  "le",  "au",  "en",  "di",    "da",    "al",    "des",
    "les", "aux", "sur", "del", "dei", "sul", "della", "dello", "degli", "delle",
};

// Prepositions that introduce a place before its postcode ("à 1950 Sion", "Grossacker 5 in 8001
// Zürich"), or the name after a domicile trigger.
inline constexpr std::array<std::string_view, 5> PREPOSIZIONI_LUOGO{"a", "à", "in", "en", "au"};

// First parts of -weg compounds that name a path, not a street (Fussweg, Waldweg).
inline constexpr std::array<std::string_view, 20> RADICI_SENTIERO{
    "fuss",        "fahr",  "wander", "rad",  "zugangs", "zufahrts", "verbindungs",
    "haupt",       "neben", "rück",   "um",   "ab",      "aus",      "hin",
    "wirtschafts", "feld",  "wald",   "bahn", "dienst",  "flucht",
};

// A domicile, birth-place or origin phrase: one to three lower-case words.
struct Innesco {
    std::array<std::string_view, 3> parole_;
    std::size_t numero = 0;
    constexpr std::span<const std::string_view> parole() const {
        return std::span<const std::string_view>(parole_).first(numero);
    }
};

// Tried in this order.
inline constexpr std::array<Innesco, 35> INNESCHI_DOMICILIO{{
    {{"domicilio"}, 1},
    {{"domiciliato"}, 1},
    {{"domiciliata"}, 1},
    {{"nato", "a"}, 2},
    {{"nata", "a"}, 2},
    {{"luogo", "di", "nascita"}, 3},
    {{"luogo", "d'origine"}, 2},
    {{"attinente", "di"}, 2},
    {{"attinente", "a"}, 2},
    {{"attinenza"}, 1},
    {{"residente", "a"}, 2},
    {{"originario", "di"}, 2},
    {{"originaria", "di"}, 2},
    {{"domicile"}, 1},
    {{"domicilié"}, 1},
    {{"domiciliée"}, 1},
    {{"né", "à"}, 2},
    {{"née", "à"}, 2},
    {{"nee", "à"}, 2},
    {{"lieu", "de", "naissance"}, 3},
    {{"lieu", "d'origine"}, 2},
    {{"originaire", "de"}, 2},
    {{"ressortissant", "de"}, 2},
    {{"ressortissante", "de"}, 2},
    {{"droit", "de", "cité"}, 3},
    {{"wohnhaft"}, 1},
    {{"wohnort"}, 1},
    {{"wohnsitz"}, 1},
    {{"geboren", "in"}, 2},
    {{"geburtsort"}, 1},
    {{"heimatort"}, 1},
    {{"heimatgemeinde"}, 1},
    {{"heimatberechtigt", "in"}, 2},
    {{"bürger", "von"}, 2},
    {{"bürgerin", "von"}, 2},
}};

// The canton codes in lower case, appended to a bare name of places in several cantons
// ("buchs" + "sg").
inline constexpr std::array<std::string_view, 26> SIGLE_CANTONI_MINUSCOLE{
    "ag", "ai", "ar", "be", "bl", "bs", "fr", "ge", "gl", "gr", "ju", "lu", "ne",
    "nw", "ow", "sg", "sh", "so", "sz", "tg", "ti", "ur", "vd", "vs", "zg", "zh",
};

// Forms of address before a recipient's name (lower case): the line prefix that holds one
// names a person, and an address block's name line may begin with one.
inline constexpr std::array<std::string_view, 20> APPELLATIVI{
    "m",       "mme",     "sig",     "herr",     "frau",     "cher",       "sehr",
    "herrn",   "madame",  "signor",  "chère",    "familie",  "signore",    "signora",
    "egregio", "gentile", "geehrte", "monsieur", "geehrter", "spettabile",
};

// Address complements (apartment, staircase, floor), compared after trimming, lower-casing and
// removing trailing , . : ;
inline constexpr std::array<std::string_view, 18> PAROLE_COMPLEMENTO{
    "og",      "int",     "app",      "apt",       "whg",         "appt",
    "scala",   "piano",   "stock",    "etage",     "étage",       "appart",
    "interno", "wohnung", "escalier", "stockwerk", "appartement", "appartamento",
};

// Month names of the three languages and English: a four-digit number after one is a year.
inline constexpr std::array<std::string_view, 42> MESI{
    "gennaio", "febbraio",  "marzo",   "aprile",    "maggio",   "giugno",   "luglio",
    "agosto",  "settembre", "ottobre", "novembre",  "dicembre", "janvier",  "février",
    "mars",    "avril",     "mai",     "juin",      "juillet",  "août",     "septembre",
    "octobre", "décembre",  "januar",  "februar",   "märz",     "juni",     "juli",
    "oktober", "dezember",  "january", "february",  "march",    "april",    "may",
    "june",    "july",      "august",  "september", "october",  "november", "december",
};

// Words that end a run of locality words: articles, prepositions, labels.
inline constexpr std::array<std::string_view, 83> PAROLE_NON_LOCALITA{
    "die",      "der",   "das",     "den",   "dem",    "des",    "ein", "eine", "einer",   "und",
    "oder",     "im",    "am",      "an",    "von",    "vom",    "zum", "zur",  "zu",      "mit",
    "bei",      "für",   "ist",     "wird",  "werden", "wurde",  "hat", "le",   "la",      "les",
    "un",       "une",   "et",      "ou",    "du",     "de",     "sur", "au",   "aux",     "dans",
    "est",      "il",    "lo",      "gli",   "i",      "di",     "da",  "del",  "della",   "e",
    "o",        "per",   "con",     "nel",   "sono",   "che",    "non", "tel",  "telefon", "tél",
    "fax",      "mail",  "e-mail",  "email", "natel",  "mobile", "www", "iban", "uid",     "ahv",
    "avs",      "seite", "datum",   "date",  "data",   "art",    "abs", "nr",   "no",      "cp",
    "postfach", "case",  "casella",
};

using testo::in_elenco;

}  // namespace velocarta::indirizzi
