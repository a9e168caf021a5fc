#pragma once
// The postcode register and the locality tables, generated at build time from the Swiss
// postcode directory (npa-localita.tsv) by data/genera_localita.cpp and compiled in. Every
// detector that needs postcodes or place names reads these same tables:
//   REGISTRO_NPA      every postcode that has a locality, strictly ascending;
//   LOCALITA_PER_NPA  one row per entry of REGISTRO_NPA, same order: the postcode's localities
//                     in directory order, each a list of normalised words (normalizza_localita
//                     of every part between white space, "-", "/", "(" and ")"; the canton
//                     code in "Buchs SG" is the canton, not a word), identical lists once;
//   NOMI_LOCALITA     every locality name normalised whole, sorted by bytes, each once; a
//                     name the directory gives to places in several cantons carries the canton
//                     there ("Buchs SG" is "buchssg"), so the bare "buchs" is not in it.
#include <cstdint>
#include <span>
#include <string_view>

namespace velocarta::localita {

// One locality: its normalised words, at least one ("yverdon", "les", "bains").
using Localita = std::span<const std::string_view>;

struct RigaLocalita {
    std::uint16_t npa = 0;
    std::span<const Localita> localita;  // at least one
};

extern const std::span<const std::uint16_t> REGISTRO_NPA;
extern const std::span<const RigaLocalita> LOCALITA_PER_NPA;
extern const std::span<const std::string_view> NOMI_LOCALITA;

// The localities of a registry postcode, by bisection; empty for any other number.
std::span<const Localita> localita_registrate(std::uint16_t npa);

}  // namespace velocarta::localita
