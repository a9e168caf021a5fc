#pragma once
// A short case number found next to its label (12345) that stands again inside a longer digit
// string ([2023012345]): the whole token is the case number too.
#include <span>
#include <vector>

#include "nomi/nomi_ripetuti.hpp"
#include "testo/entita.hpp"

namespace velocarta::nomi {

// New entities of kind numero_pratica (rule code "ch_pratica_estesa"), in page, line and token
// order, each with the reason, confidence and doubt of the case number it contains.
std::vector<testo::Entita> pratiche_estese(Pagine pagine, std::span<const testo::Entita> entita);

}  // namespace velocarta::nomi
