#pragma once
// What a page loaded anew after its web process died comes back to: the screen the interface
// showed and the document on it, as the backend holds it. The sessions outlive the page; the
// interface's own state does not.
#include <nlohmann/json.hpp>

#include "ingresso/stato_ingresso.hpp"
#include "runtime/command.hpp"
#include "state/state.hpp"

namespace velocarta::commands_ingresso {

// Stores the document `ingresso_schermata` names (none clears it), with the file name its
// session has now; an id of no open session is stored as none.
void ricorda_documento_mostrato(ingresso::StatoIngresso& ingresso, state::AppState& stato,
                                const std::optional<testo::Uuid>& id);

// {schermata, documento, documento_perso}: `documento` the shown document's hand-off record
// {riassunto, stato, privacy_massima, rilevazione_fallita, in_analisi}, or null; when the
// document's session is gone, `documento_perso` names it, else it is null.
nlohmann::ordered_json ripresa(ingresso::StatoIngresso& ingresso, state::AppState& stato);

// `ripresa_schermata` {}: the answer of `ripresa`.
runtime::CommandDefinition ripresa_schermata_command();

}  // namespace velocarta::commands_ingresso
