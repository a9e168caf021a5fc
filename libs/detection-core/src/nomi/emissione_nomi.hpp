#pragma once
// Where every rule-based person name of a page ends: the candidates of one line ordered, the
// overlapping ones and those beside an organisation word dropped, spans already covered by a
// person name of the page skipped, and each survivor appended to the page's entity list with
// the rule code, reason, confidence and doubt its rule fixes. The list only grows, so what is
// emitted first decides which of two overlapping findings survives.
#include <cstddef>
#include <vector>

#include "nomi/candidati_nome.hpp"
#include "nomi/estensione_nome.hpp"
#include "testo/entita.hpp"

namespace velocarta::nomi {

// Appends at most one entity of kind nome_persona for the candidate.
void emetti_nome(Parole parole, Token token, const CandidatoNome& candidato,
                 std::vector<testo::Entita>& entita);
// Sorts the line's candidates (start, longer first, lower rule first) and emits those that
// overlap no earlier emitted one and stand beside no organisation word.
void emetti_candidati(Parole parole, Token token, std::vector<CandidatoNome>& candidati,
                      std::vector<testo::Entita>& entita);
// Every token centre of [inizio, fine) lies inside a box of a person name of the line's page.
bool nome_gia_coperto(Parole parole, Token token, std::size_t inizio, std::size_t fine,
                      const std::vector<testo::Entita>& entita);

}  // namespace velocarta::nomi
