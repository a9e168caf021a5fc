#pragma once
// The second and third stages of the identifier pass: values spread over several page words of
// one line. PDF producers draw an IBAN group by group, or glue the characters of an e-mail
// address or a phone number from separate text runs; the words' boxes show what belongs
// together.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "testo/entita.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::passaggi {

// Second stage: runs of 2 to 34 single-token words of a line joined without separators, kept
// only when they spell an IBAN; one box per word.
std::vector<testo::Entita> pezzi_iban(std::span<const testo::RigaTesto> righe);

// Third stage, on one line of at least two words: its text rebuilt with the words whose boxes
// touch (within `tolleranza` of the taller height) glued, and windows of it classified for
// e-mail addresses, phone numbers, postcodes before a locality and labelled old AVS numbers.
// A value already in the list with the same boxes is not added again; entities it supersedes
// leave the list.
void testo_ricostruito(const testo::RigaTesto& riga, double tolleranza,
                       std::vector<testo::Entita>& entita);

// The existing entity gives way to a new finding of the kind, page, value and boxes: the same
// value with fewer boxes, all among the new ones, or an e-mail address that the new one holds.
bool superata_da_nuova(const testo::Entita& esistente, const testo::TipoEntita& tipo,
                       std::uint32_t pagina, std::string_view valore,
                       std::span<const testo::DocumentRect> riquadri);

}  // namespace velocarta::passaggi
