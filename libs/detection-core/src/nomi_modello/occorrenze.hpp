#pragma once
// The model's names found again across the document. Only the shapes the confirmation kept as
// candidate records are searched for (a role word with a surname, say), each two-word shape also
// the other way round (Keller Gemeinderat for Gemeinderat Keller), so that a surname alone is
// never searched for.
#include <span>
#include <vector>

#include "nomi_modello/esito_nomi_modello.hpp"
#include "nomi_modello/righe_documento.hpp"
#include "testo/entita.hpp"

namespace velocarta::nomi_modello {

// The records, then the mirror of each two-word record whose reversed words are not there yet.
std::vector<CandidatoModello> candidati_con_specchi(std::span<const CandidatoModello> candidati);

// Appends a ch_nome_ripetuto name for every occurrence of a record on the pages that no person
// name (in `precedenti` or the record) covers yet, the longest record winning at a position.
void occorrenze_ripetute(const PagineLette& pagine, std::span<const testo::Entita> precedenti,
                         EsitoNomiModello& record);

}  // namespace velocarta::nomi_modello
