#pragma once
// The detection passes over one page's words: the identifier and rule passes, the form fields,
// the page's QR codes and the user's search terms; then the same passes (without form fields and
// QR codes, which belong to the page itself) over each alternative word list that the OCR
// comparison made, merged into the page's findings.
#include <string>
#include <vector>

#include "testo/entita.hpp"
#include "testo/parola_pagina.hpp"

namespace velocarta::analysis {

std::vector<testo::Entita> page_findings(
    const std::vector<testo::ParolaPagina>& detection_words, std::vector<testo::Entita> qr_findings,
    const std::vector<std::string>& search_terms,
    const std::vector<std::vector<testo::ParolaPagina>>& variants);

}  // namespace velocarta::analysis
