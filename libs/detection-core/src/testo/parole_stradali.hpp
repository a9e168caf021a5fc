#pragma once
// Street words of the address rules. They live in the text model because its street-type test
// reads them too, and the text model reads nothing of the address rules.
#include <array>
#include <string_view>

namespace velocarta::testo {

// The French and Italian street-type words, compared exactly (lower case).
inline constexpr std::array<std::string_view, 26> PAROLE_STRADALI_FR_IT{
    "rue",       "avenue",  "av.",       "chemin", "ch.",     "route",  "rte",
    "place",     "quai",    "boulevard", "bd",     "impasse", "allée",  "sentier",
    "promenade", "passage", "ruelle",    "via",    "viale",   "piazza", "piazzale",
    "vicolo",    "strada",  "contrada",  "salita", "largo",
};

}  // namespace velocarta::testo
