#pragma once
// The name model's spans of a whole document turned into person names, once the last page has
// been read. A page counts only while its text is still the one the model read; its spans are
// confirmed with the first-name list and the surnames the document writes beside first names;
// names kept only for their shape that turn out to be running headers are dropped; and the names
// kept with a word around them are found again on every page.
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <vector>

#include "modello_nomi/stato_ner.hpp"
#include "nomi_modello/esito_nomi_modello.hpp"
#include "testo/entita.hpp"
#include "testo/parola_pagina.hpp"

namespace velocarta::nomi_modello {

// `pagine` holds each page's words in page order (a page's number is that of its first word),
// `esiti` the model's outcome by page number, `precedenti` the document's findings so far.
// The pages of `insieme_pagine` are confirmed with the words of every page; the others only
// with those of the pages outside the set.
EsitoNomiModello nomi_modello(std::span<const std::vector<testo::ParolaPagina>> pagine,
                              const std::map<std::uint32_t, modello_nomi::EsitoNerPagina>& esiti,
                              std::span<const testo::Entita> precedenti,
                              const std::set<std::uint32_t>& insieme_pagine);

}  // namespace velocarta::nomi_modello
