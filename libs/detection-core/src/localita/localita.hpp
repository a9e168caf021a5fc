#pragma once
// Is a word a Swiss place name, and how many of the words after a postcode belong to its
// locality. The name tests read NOMI_LOCALITA and two short lists; the matchers compare page
// words with the normalised words of a locality, allowing abbreviations with a period
// ("Chav.", "St.") and initials ("C.L.V.").
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string_view>

#include "localita/tabelle.hpp"

namespace velocarta::localita {

// Language forms of the large towns and cantons, normalised, searched in order.
inline constexpr std::array<std::string_view, 42> ESONIMI{
    "zurigo",       "zurich",   "zuerich",   "ginevra",   "geneve",   "genf",      "geneva",
    "berna",        "bern",     "berne",     "basilea",   "basel",    "bale",      "lucerna",
    "luzern",       "lucerne",  "losanna",   "lausanne",  "sangallo", "stgallen",  "sanktgallen",
    "coira",        "chur",     "neuchatel", "neuenburg", "bienne",   "biel",      "friburgo",
    "fribourg",     "freiburg", "sion",      "sitten",    "soletta",  "solothurn", "sciaffusa",
    "schaffhausen", "zugo",     "zug",       "glarona",   "glarus",   "turgovia",  "argovia",
};

// Names of places in several cantons, which NOMI_LOCALITA holds only with the canton appended;
// normalised, sorted for bisection.
inline constexpr std::array<std::string_view, 34> NOMI_CONDIVISI{
    "aesch",      "alterswil",  "bielbenken", "bremgarten",    "brienz",   "buchs",
    "carouge",    "colombier",  "cugy",       "eschlikon",     "fluhli",   "hofstetten",
    "kefikon",    "kilchberg",  "laroche",    "mettendorf",    "mezieres", "oberglatt",
    "pfaffikon",  "rapperswil", "reinach",    "ringgenberg",   "romont",   "rossens",
    "schlatt",    "schmitten",  "schwanden",  "schwarzenberg", "staubin",  "stein",
    "villeneuve", "wetzikon",   "wil",        "wohlen",
};

// A matcher's answer: whether the words match, and how many words (of the locality or of the
// page, as each function says) the match used.
struct EsitoLocalita {
    bool corrisponde = false;
    std::size_t parole = 0;
    friend bool operator==(const EsitoLocalita&, const EsitoLocalita&) = default;
};

// In NOMI_LOCALITA or one of the language forms.
bool localita_nota(std::string_view parola);
// localita_nota, or a bare name of places in several cantons ("Wil").
bool e_localita(std::string_view parola);

// One page word against the locality words still to match; `parole` counts locality words.
EsitoLocalita localita_corrisponde(std::string_view parola, Localita restanti);

// Page words from a candidate on against a locality whose first word the caller has matched;
// `parole` counts page words.
EsitoLocalita stesse_parole(std::span<const std::string_view> parole_pagina, Localita localita);

// Up to three edge-trimmed page words after a postcode against one of its localities; a
// canton code right after the locality counts as one of its words.
EsitoLocalita localita_parole_npa(std::span<const std::string_view> parole_pagina,
                                  Localita localita);

// The longest locality of a registry postcode spelled by the page words after it (the first
// must begin with a capital letter); `parole` counts page words.
EsitoLocalita localita_di_npa(std::uint16_t npa, std::span<const std::string_view> parole_pagina);

void PrintTo(const EsitoLocalita& esito, std::ostream* os);

}  // namespace velocarta::localita
