#pragma once
// Is a token of a line the label of a name field in a form (Cognome:, Vorname, Nom:), written
// with or without its colon, and do further form labels stand near it. A name value is looked
// for after a token only when these tests accept it as a label.
#include <cstddef>
#include <span>

#include "testo/righe_testo.hpp"

namespace velocarta::nomi {

// Tokens j-2..j end with a name-field label and its colon; a bare Nom: counts only two tokens
// after another such label (Cognome: Rossi Nome:).
bool etichetta_nome_con_due_punti(std::span<const testo::TokenParola> token, std::size_t j);
// Token j would be a name-field label with a colon after it; a bare Nom counts only two tokens
// after another such label that stands apart from its value.
bool etichetta_nome_senza_due_punti(const testo::RigaTesto& riga,
                                    std::span<const testo::TokenParola> token, std::size_t j);
// Token j is a bare nom / nome / name with no part-name label (Prénom, Cognome) among the two
// tokens before it.
bool nome_isolato(std::span<const testo::TokenParola> token, std::size_t j);
// Line i holds another form label outside tokens j-2..j, or a line of the page within five line
// heights of it holds one.
bool altre_etichette_vicine(std::span<const testo::RigaTesto> righe, std::size_t i,
                            std::span<const testo::TokenParola> token, std::size_t j);

}  // namespace velocarta::nomi
