#pragma once
// The confirmation words of a document: a surname written beside a known first name anywhere in
// the text the model read (Anna Keller, Keller Anna) confirms a span elsewhere that holds only
// that surname.
#include <span>
#include <string_view>

#include "nomi_modello/parole_span.hpp"

namespace velocarta::nomi_modello {

// The neighbours of first names in the texts, normalised: capitalised, no abbreviation, no
// double initial, no role noun.
ParoleConferma parole_conferma(std::span<const std::string_view> testi);

}  // namespace velocarta::nomi_modello
