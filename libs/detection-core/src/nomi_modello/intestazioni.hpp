#pragma once
// A name accepted only for its shape that stands at the same height on three pages or more is a
// letterhead or running header (a firm's or a court's name), not a person named in the text.
#include "nomi_modello/esito_nomi_modello.hpp"
#include "nomi_modello/righe_documento.hpp"

namespace velocarta::nomi_modello {

inline constexpr double SCARTO_INTESTAZIONE = 15.0;  // points between the tops of two writings
inline constexpr std::size_t PAGINE_INTESTAZIONE = 3;

// Removes such names from record.entita (the others keep their order), counts them in
// rimossi_intestazione instead of emessi, and empties record.non_confermati.
void togli_intestazioni(const PagineLette& pagine, EsitoNomiModello& record);

}  // namespace velocarta::nomi_modello
