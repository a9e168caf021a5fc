#pragma once
// The fourth stage of the identifier pass: each line rebuilt token by token. Tokens of
// neighbouring words whose boxes touch are glued into one segment, and between segments the
// separation says whether the two may still belong to one value (one blank, or a gap of at most
// one and a half heights). Runs of up to six segments, or nine from one that begins like an
// IBAN (finestra_da), then give the e-mail addresses, phone numbers, IBANs and UIDs that span two
// or more page words: glued from pieces, written in groups over several words, or both.
#include <vector>

#include "testo/entita.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::passaggi {

// One line of at least two words at the glue tolerance `tolleranza` (a share of the taller
// height). A value already in the list with an intersecting box is not added again; a shorter
// e-mail address inside a new one leaves the list.
void segmenti_token(const testo::RigaTesto& riga, double tolleranza,
                    std::vector<testo::Entita>& entita);

}  // namespace velocarta::passaggi
