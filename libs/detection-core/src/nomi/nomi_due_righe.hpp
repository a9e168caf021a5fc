#pragma once
// Names broken by a line break: a title or first name ends one line and the surname opens the
// next, or a surname in capitals ends a line and its first name follows below. Each line is
// joined with the line right below it, the line rules run on the joined text, and only the
// candidates that cross the break and begin like a name are emitted.
#include <span>
#include <vector>

#include "nomi/emissione_nomi.hpp"
#include "nomi/etichette_riga.hpp"
#include "testo/entita.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::nomi {

// `token` holds each line's tokens.
void nomi_due_righe(std::span<const testo::RigaTesto> righe, TokenRighe token,
                    std::vector<testo::Entita>& entita);
// The same with each line's MaiuscoleNome already read, and the list's names indexed.
void nomi_due_righe(std::span<const testo::RigaTesto> righe, TokenRighe token,
                    std::span<const MaiuscoleNome> maiuscole, std::vector<testo::Entita>& entita,
                    NomiNoti& noti);

}  // namespace velocarta::nomi
