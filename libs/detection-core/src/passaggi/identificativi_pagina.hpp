#pragma once
// The identifier pass of a page: e-mail addresses, phone numbers, IBANs, AVS numbers, UIDs,
// EGRIDs, payment cards, licence plates and postcodes in the page's words. The text layer cuts
// text into pieces, so a value may sit inside one word with other text, run over several
// adjacent words without white space, or be drawn as separate words that only their positions
// join. Four stages each form candidates their own way and hand them to the identifier
// classifier, which decides the kind, the value and the reason:
//   1. windows of up to six tokens inside each word;
//   2. runs of single-token words of a line glued into IBANs;
//   3. each line's text rebuilt with touching words glued;
//   4. each line's tokens glued into segments, runs of segments joined by blanks.
// The later stages compare what they find with the findings already made, so one value found
// twice is reported once.
#include <span>
#include <vector>

#include "testo/entita.hpp"
#include "testo/parola_pagina.hpp"

namespace velocarta::passaggi {

// The identifier findings of one page, in the order the stages made them.
std::vector<testo::Entita> detect_page_text(std::span<const testo::ParolaPagina> parole);

}  // namespace velocarta::passaggi
