#pragma once
// The document-wide step of person-name detection, run once after every page is analysed: names
// found on one page named again elsewhere, short case numbers found again inside longer digit
// strings, and table columns whose rows mostly hold names already found.
#include <span>
#include <vector>

#include "nomi/nomi_ripetuti.hpp"
#include "testo/entita.hpp"

namespace velocarta::nomi {

// The new entities, in this order: repeated names, extended case numbers, names in table
// columns. The given entities are never changed.
std::vector<testo::Entita> nomi_documento(Pagine pagine, std::span<const testo::Entita> entita);

}  // namespace velocarta::nomi
