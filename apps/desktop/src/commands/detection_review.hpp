#pragma once
// The analysis of an open document and the user's review of its findings. Every command but
// `set_privacy_massima` answers the whole review state, read after the change in a foreground
// section of its own; the interface replaces what it shows with each answer and never decides
// anything itself.
#include <vector>

#include "runtime/command.hpp"
#include "state/errore_comando.hpp"

namespace velocarta::commands {

// {sessione, entita_non_del_documento, "entita' non appartenente al documento aperto"}.
state::ErroreComando error_entita_non_del_documento();
// {sessione, nessun_dubbio, "nessun dubbio da controllare con quel tipo e quel valore"}.
state::ErroreComando error_nessun_dubbio();

runtime::CommandDefinition detect_entities_command();
runtime::CommandDefinition list_entities_command();
runtime::CommandDefinition set_entity_review_command();
runtime::CommandDefinition set_doubt_value_review_command();
runtime::CommandDefinition confirm_all_doubts_command();
runtime::CommandDefinition set_type_enabled_command();
runtime::CommandDefinition set_privacy_massima_command();

std::vector<runtime::CommandDefinition> detection_review_commands();

}  // namespace velocarta::commands
