#pragma once
// The detection passes over one page's words: the identifier and rule passes, the form fields,
// the page's QR codes and the user's search terms; then the same passes (without form fields and
// QR codes, which belong to the page itself) over each alternative word list that the OCR
// comparison made, merged into the page's findings.
#include <vector>

#include "state/session.hpp"
#include "testo/entita.hpp"
#include "testo/parola_pagina.hpp"
#include "testo/uuid.hpp"

namespace velocarta::analysis {

// For each of the user's terms, in their order: the ids of the searches of it that found
// something, so that the session can tell the term's findings from those of other terms.
using TermSearches = std::vector<std::vector<testo::Uuid>>;

// The ids of this page's searches of the terms are appended to `term_searches`.
std::vector<testo::Entita> page_findings(
    const std::vector<testo::ParolaPagina>& detection_words, std::vector<testo::Entita> qr_findings,
    const std::vector<state::CoveredTerm>& search_terms,
    const std::vector<std::vector<testo::ParolaPagina>>& variants, TermSearches& term_searches);

}  // namespace velocarta::analysis
