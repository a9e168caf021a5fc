#pragma once
// The batch commands the page calls, each registering its body in the command table.
#include <vector>

#include "runtime/command.hpp"

namespace velocarta::blocco {

// `blocco_salva_selezione` {caselleDisattivate: [text], privacyMassima: bool}: saves the
// selection (the rows return to waiting first when it differs from the one they were prepared
// with) and answers the selection view. Refused with `blocco_occupato` while a job runs.
runtime::CommandDefinition blocco_salva_selezione_command();

// Every batch command built so far: besides the selection save, `blocco_prepara`
// {caselleDisattivate?, privacyMassima?} (the long job; without both arguments it prepares with the
// saved selection), `blocco_stato` {lingua?}, `blocco_ferma`, `blocco_rivedi` {id},
// `blocco_scegli_cartella`, `blocco_chiudi` and `blocco_mostra_cartella`.
std::vector<runtime::CommandDefinition> commands_blocco();

}  // namespace velocarta::blocco
