#pragma once
// Person names in the running text of one page, by rules: after titles and forms of address,
// after name-field labels and party-role labels, "Cognome, Nome", capitalised words holding a
// listed first name, initials beside capitalised words, authors of publication lists and
// authors cited in doctrine notes. Every name found is appended to the page's entity list.
#include <span>
#include <vector>

#include "testo/entita.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::nomi {

// The passes in order: names over two lines, the line rules (steered by which lines are
// publication lists and which pages doctrine pages), party-role labels, labels ending a line.
// Each pass sees what the earlier ones appended.
void rileva_nomi_testo(std::span<const testo::RigaTesto> righe, std::vector<testo::Entita>& entita);
// The same with the lines' tokens already read (token_righe of `righe`).
void rileva_nomi_testo(std::span<const testo::RigaTesto> righe, testo::TokenRighe token,
                       std::vector<testo::Entita>& entita);

}  // namespace velocarta::nomi
