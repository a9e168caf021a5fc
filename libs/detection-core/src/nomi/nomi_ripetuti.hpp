#pragma once
// A person named once with a title or a label (Herr Dr. Hans Muster) is often named again further
// on without them (Muster, Hans Muster, Muster Hans). From every person name found so far this
// pass derives the forms that are safe to search for (the name's words, the two words swapped,
// the surname alone) and finds their further occurrences in the whole document.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testo/entita.hpp"
#include "testo/parola_pagina.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::nomi {

using Pagine = std::span<const std::vector<testo::ParolaPagina>>;

// One searchable name form: lower-case alphanumeric cores of its words, in text order.
struct FormaNome {
    std::vector<std::string> parole;
    std::size_t indice_entita = 0;  // the entity it came from, in the list given to the pass
    bool dubbio = false;            // needs_confirmation of each occurrence found with it
    bool da_cognome = false;        // a one-word form made from a surname
    friend bool operator==(const FormaNome&, const FormaNome&) = default;
};

// The further occurrences of the document's person names, as new entities in page, line and
// token order (rule code "ch_nome_ripetuto", the source's reason and confidence).
std::vector<testo::Entita> nomi_ripetuti(Pagine pagine, std::span<const testo::Entita> entita);

// The searchable forms of the entities, in the order they are made, before the lower-case filter.
std::vector<FormaNome> forme_nomi(std::span<const testo::Entita> entita);

// The text's words after the titles and academic grades in front of them, joined by one blank.
std::string nome_senza_titoli(std::string_view testo);
// The lower-case alphanumeric cores of the text's words; empty cores skipped.
std::vector<std::string> nuclei_minuscoli(std::string_view testo);
// Each word of the text with its lower-case alphanumeric core (empty cores kept).
std::vector<std::pair<std::string_view, std::string>> parole_con_nucleo(std::string_view testo);

// What forma_combacia reads of one line.
struct RigaForme {
    std::span<const testo::ParolaPagina* const> parole;
    std::span<const testo::TokenParola> token;
    std::span<const std::string> normalizzati;  // each token edge-trimmed and lower-cased
};
// The form occurs at token p of the line.
bool forma_combacia(const FormaNome& forma, std::size_t p, const RigaForme& riga);

// The entities of a kind and page (of a search id too, for cercato_da_te): first those of
// `elenco`, then those at `posizioni` of `altre` (positions outside it passed over).
std::vector<const testo::Entita*> entita_di_tipo_in_pagina(
    const testo::TipoEntita& tipo, std::uint32_t pagina,
    std::span<const testo::Entita* const> elenco, std::span<const testo::Entita> altre,
    std::span<const std::size_t> posizioni);

}  // namespace velocarta::nomi
