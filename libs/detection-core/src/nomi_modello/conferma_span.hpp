#pragma once
// The model's spans of one page turned into person names. A span is only a suggestion: it is
// trimmed of titles, roles and function words, split at a conjunction between two names, and
// kept when a known first name or a word known from the document confirms it, or when the model
// was very sure and its words have the shape of a name. Every name made here is to be confirmed
// by the user.
#include <span>
#include <string_view>

#include "modello_nomi/stato_ner.hpp"
#include "nomi_modello/esito_nomi_modello.hpp"
#include "nomi_modello/parole_span.hpp"
#include "testo/entita.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::nomi_modello {

// `righe` are the page's lines as the model's text was built from them, `caratteri` that text
// (the outcome's) as characters, which the spans' offsets index. Names go to record.entita and
// names already covered by a person name of the page (in `precedenti` or the record) are counted
// instead of repeated.
void conferma_span_modello(std::span<const testo::RigaTesto> righe,
                           const modello_nomi::EsitoNerPagina& esito, std::u32string_view caratteri,
                           const ParoleConferma& conferma,
                           std::span<const testo::Entita> precedenti, EsitoNomiModello& record);

}  // namespace velocarta::nomi_modello
