#pragma once
// Filled form fields whose names declare a person's name or a postal address (Nachname,
// Adresse, localité): their values are personal data whatever they look like, so they are
// recognised from what the form declares, not from the typed value.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "testo/entita.hpp"
#include "testo/parola_pagina.hpp"

namespace velocarta::passaggi {

enum class ClasseCampo { nessuna, nome, indirizzo };

// What the field name declares: the name test first, then the address test.
ClasseCampo classe_campo(std::string_view nome_campo);

// One finding per field word of a name or address field with a value, in page-word order.
std::vector<testo::Entita> detect_form_fields(std::span<const testo::ParolaPagina> parole);

}  // namespace velocarta::passaggi
