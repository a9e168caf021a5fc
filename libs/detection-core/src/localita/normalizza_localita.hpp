#pragma once
// The normalised form of a place name, the form every locality table stores: lower-case ASCII
// letters only, accents folded, everything else dropped ("Yverdon-les-Bains" is
// "yverdonlesbains", "Zürich 1" is "zurich"). The table generator compiles this same file, so
// the tables and the lookups fold alike.
#include <string>
#include <string_view>
#include <vector>

namespace velocarta::localita {

std::string normalizza_localita(std::string_view testo);

// The parts between "-" and "/" (not white space), each normalised; empty parts dropped.
std::vector<std::string> parole_normalizzate(std::string_view testo);

}  // namespace velocarta::localita
