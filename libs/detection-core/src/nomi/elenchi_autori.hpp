#pragma once
// Names in lists: surnames in capitals before their first names (MÜLLER Hans, MEIER Peter, ...),
// authors with their initials in a publication list (Meier G., Keller C. A.) and authors cited
// in a doctrine note (vgl. Meier/Schmid, a.a.O.).
#include <cstddef>
#include <utility>
#include <vector>

#include "nomi/candidati_nome.hpp"
#include "nomi/estensione_nome.hpp"

namespace velocarta::nomi {

using Intervallo = std::pair<std::size_t, std::size_t>;  // tokens [first, second)

// In a run of at least three pairs "SURNAME First," holding a listed first name, the surname
// positions of the pairs whose first name is not listed (the others are found by other rules).
std::vector<std::size_t> elenco_cognomi_maiuscoli(Token token);
// Spans of a capitalised word followed by initials (Meier G., Keller C. A.).
std::vector<Intervallo> cognome_con_iniziali(Parole parole, Token token);
// Keeps (true) a candidate that is not of rule di_battesimo or con_iniziale or overlaps no span;
// otherwise drops it (false) and appends to `aggiunti` its runs of tokens outside the spans.
bool ritaglia_candidato(std::span<const Intervallo> intervalli, Token token,
                        const CandidatoNome& candidato, std::vector<CandidatoNome>& aggiunti);
// Candidates of authors cited in a doctrine note (rule autore_citato).
void autori_citati(Parole parole, Token token, std::vector<CandidatoNome>& candidati);

}  // namespace velocarta::nomi
