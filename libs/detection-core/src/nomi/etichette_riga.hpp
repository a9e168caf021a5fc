#pragma once
// Names beside a label that ends with a colon or closes its line: the party roles of court and
// administrative files (1. der Gesuchsteller: Hans Meier) and the name-field labels of forms
// whose value stands in the cell to the right or on the line below.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "nomi/candidati_nome.hpp"
#include "nomi/emissione_nomi.hpp"
#include "nomi/estensione_nome.hpp"
#include "testo/entita.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::nomi {

using testo::TokenRighe;

// The name after a party-role label from `inizio`: two or three name words that are no
// authority, community, organisation or first word before a locality.
std::optional<CandidatoNome> delimita_nome(Parole parole, Token token, std::size_t inizio);

// A role word with its colon among the first six tokens of a line, the name after it, below it
// or in the cell to its right. `token` holds each line's tokens.
void etichette_ruolo(std::span<const testo::RigaTesto> righe, TokenRighe token,
                     std::vector<testo::Entita>& entita);
void etichette_ruolo(std::span<const testo::RigaTesto> righe, TokenRighe token,
                     std::vector<testo::Entita>& entita, NomiNoti& noti);
// A name-field label at the end of a line, its value in the cell to the right or below.
void etichette_fine_riga(std::span<const testo::RigaTesto> righe, TokenRighe token,
                         std::vector<testo::Entita>& entita);
void etichette_fine_riga(std::span<const testo::RigaTesto> righe, TokenRighe token,
                         std::vector<testo::Entita>& entita, NomiNoti& noti);

}  // namespace velocarta::nomi
