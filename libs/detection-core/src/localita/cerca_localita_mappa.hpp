#pragma once
// How many consecutive words of a line, from the first, spell a Swiss locality of the postcode
// table. The name passes use it to keep place names from being taken for surnames, the address
// rules to read the locality after a word.
#include <cstddef>
#include <span>
#include <string_view>

namespace velocarta::localita {

// The number of texts (of the first n) that the longest locality beginning with the first text
// spans; 0 when n is 0 or no locality begins with it.
std::size_t cerca_localita_mappa(std::span<const std::string_view> testi, std::size_t n);

}  // namespace velocarta::localita
