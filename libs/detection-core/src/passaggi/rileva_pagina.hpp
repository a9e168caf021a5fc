#pragma once
// The page rule pass: the rule-based findings of one page (person names, postal addresses,
// dates of birth, reference numbers, company names, address blocks and their name lines). The
// page is prepared once (pieces merged, lines and their tokens built, the line pitch measured)
// and every detector runs over the same lines and tokens on one shared entity list, each reading
// what the earlier ones put there; last, the final boxes of names and addresses are widened over
// the pieces that continue them.
#include <vector>

#include "testo/entita.hpp"
#include "testo/parola_pagina.hpp"

namespace velocarta::passaggi {

// The findings in the order they were made: block findings line by line, then addresses,
// names, dates of birth, references and companies.
std::vector<testo::Entita> rileva_pagina(const std::vector<testo::ParolaPagina>& parole);

}  // namespace velocarta::passaggi
