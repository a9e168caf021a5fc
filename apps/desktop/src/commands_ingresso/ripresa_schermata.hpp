#pragma once
// What a page loaded anew after its web process died comes back to: the screen the interface
// showed and the document on it, as the backend holds it, with what became of its exports, the
// choices the page reported, and an opening that waits for its password. The sessions outlive
// the page; the interface's own state does not.
#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "blocco/blocco.hpp"
#include "ingresso/stato_ingresso.hpp"
#include "runtime/command.hpp"
#include "state/state.hpp"

namespace velocarta::commands_ingresso {

// Stores the document `ingresso_schermata` names (none clears it), with the file name its
// session has now; an id of no open session is stored as none.
void ricorda_documento_mostrato(ingresso::StatoIngresso& ingresso, state::AppState& stato,
                                const std::optional<testo::Uuid>& id);

// Stores the export resolution and the page mode the interface reported with its screen. A
// resolution the export would refuse, or a mode the page does not have, is stored as none.
void ricorda_scelte(ingresso::StatoIngresso& ingresso, std::optional<std::uint32_t> dpi,
                    std::optional<std::string_view> modo);

// {schermata, documento, documento_perso, dpi, modo, password_in_attesa, blocco}: `documento` the
// shown document's hand-off record {riassunto, stato, privacy_massima, rilevazione_fallita,
// in_analisi, da_analizzare, in_esportazione, ultimo_export}, or null; when the document's session
// is gone, `documento_perso` names it, else it is null. `ultimo_export` is {file_name, directory,
// invariato} of the document's last export (`invariato`: its coverings and privacy switch are
// still those the file was written with), or null. `dpi` and `modo` are the choices last
// reported, or null; `password_in_attesa` tells that a document waits for its password;
// `blocco` is the batch's selection view as `blocco_stato` answers it, its ready rows not checked
// again. Answered without waiting for an export that holds the sessions.
nlohmann::ordered_json ripresa(ingresso::StatoIngresso& ingresso, state::AppState& stato,
                               blocco::Blocco& blocco);

// `ripresa_schermata` {}: the answer of `ripresa`.
runtime::CommandDefinition ripresa_schermata_command();

// `ripresa_lavori` {}: the work of the pages that are gone, as LavoriPagina hands it over; the
// page loaded anew asks until none of it runs.
runtime::CommandDefinition ripresa_lavori_command();

// `lavoro_ricevuto` {lavoro}: the page has the answer of the piece of work it names (the key it
// sent with the command, the one a drop's event or `ripresa_lavori` gave it); null.
runtime::CommandDefinition lavoro_ricevuto_command();

}  // namespace velocarta::commands_ingresso
