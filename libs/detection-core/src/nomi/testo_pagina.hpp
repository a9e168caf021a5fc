#pragma once
// The plain text of a page for the name model: the words repaired, built into lines and
// tokens, and joined one line a row.
#include <span>
#include <string>
#include <vector>

#include "testo/parola_pagina.hpp"

namespace velocarta::nomi {

std::string testo_pagina(const std::vector<testo::ParolaPagina>& parole);

}  // namespace velocarta::nomi
