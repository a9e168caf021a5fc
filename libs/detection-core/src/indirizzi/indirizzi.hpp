#pragma once
// rileva_indirizzi: the postal addresses of one page. Its anchor is the Swiss postcode of the
// register found on a line, with the locality after it, the street before it, the address
// complements around it, the table cells beside it and the line above it; the rules without a
// postcode (domicile and origin, street lexicon, anchored streets, P.O. boxes) run on every line,
// and the localities taken with a strong anchor are marked again where they recur on the page.
// Findings are appended to, or folded into, the page's entity list.
#include <span>
#include <vector>

#include "testo/entita.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::indirizzi {

// Whether the page has left-aligned line pairs, and so a line pitch: only then is the line above
// a postcode line read as its street.
enum class RigheAllineate : bool { no, si };

void rileva_indirizzi(std::span<const testo::RigaTesto> righe, RigheAllineate righe_allineate,
                      std::vector<testo::Entita>& entita, double passo_righe);
// The same with the lines' tokens already read (token_righe of `righe`).
void rileva_indirizzi(std::span<const testo::RigaTesto> righe, testo::TokenRighe token,
                      RigheAllineate righe_allineate, std::vector<testo::Entita>& entita,
                      double passo_righe);

}  // namespace velocarta::indirizzi
