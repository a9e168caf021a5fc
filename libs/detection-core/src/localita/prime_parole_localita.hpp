#pragma once
// PRIME_PAROLE_LOCALITA: the localities of LOCALITA_PER_NPA by their first word, so a word on a
// page finds the localities it may begin without a scan of the table. Built once, at first use.
#include <string_view>
#include <unordered_map>
#include <vector>

#include "localita/tabelle.hpp"

namespace velocarta::localita {

// Each list holds distinct localities in table order.
using MappaPrimeParole = std::unordered_map<std::string_view, std::vector<Localita>>;

// The first caller builds the map, concurrent first callers wait, later readers take no lock.
const MappaPrimeParole& prime_parole_localita();

}  // namespace velocarta::localita
