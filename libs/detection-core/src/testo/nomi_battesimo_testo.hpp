#pragma once
// The first-name list as line text, generated at build time from the project's data
// (nomi-battesimo.txt): comment lines first, then one lower-case given name a line, sorted by
// code point.
#include <string_view>

namespace velocarta::testo {

extern const std::string_view testo_nomi_battesimo;

}  // namespace velocarta::testo
