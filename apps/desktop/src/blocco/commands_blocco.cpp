#include "blocco/commands_blocco.hpp"

#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "blocco/azzeramento.hpp"
#include "blocco/errore_blocco.hpp"
#include "blocco/selezione_salvata.hpp"
#include "blocco/vista_selezione.hpp"

namespace velocarta::blocco {
namespace {

using runtime::Arg;
using runtime::BodyResult;
using runtime::CommandContext;
using runtime::StateKey;

BodyResult salva_selezione(const CommandContext& context, std::vector<std::string> caselle,
                           bool privacy_massima) {
    auto& blocco = *context.states.blocco;
    auto& stato = *context.states.state;
    const auto nuova = keep_known_boxes(state::Selezione{
        std::set<std::string>(caselle.begin(), caselle.end()), privacy_massima, {}});
    {
        const std::lock_guard lock(blocco.mutex);
        auto& dati = blocco.dati;
        if (dati.in_corso) return std::unexpected(batch_error_message(ErroreBlocco::occupato));
        // The rows are reset before the file is written: a failed save leaves them reset too.
        if (dati.selezione_congelata && selezione_diversa(*dati.selezione_congelata, nuova)) {
            reset_for_new_selection(stato, dati);
        }
    }
    const auto percorso = selection_file_path();
    if (!percorso) {
        return std::unexpected(
            state::ErroreComando{"nessuna cartella di configurazione", "blocco", "export_io", {}});
    }
    if (auto scritto = write_selection_file(*percorso, nuova); !scritto) {
        return std::unexpected(std::move(scritto.error()));
    }
    return runtime::json_answer(serialize_selection_view(build_selection_view(blocco)));
}

}  // namespace

runtime::CommandDefinition blocco_salva_selezione_command() {
    return runtime::define_command(
        "blocco_salva_selezione", {StateKey::blocco, StateKey::state},
        runtime::arguments(Arg<std::vector<std::string>>{"caselleDisattivate"},
                           Arg<bool>{"privacyMassima"}),
        salva_selezione);
}

std::vector<runtime::CommandDefinition> commands_blocco() {
    std::vector<runtime::CommandDefinition> comandi;
    comandi.push_back(blocco_salva_selezione_command());
    return comandi;
}

}  // namespace velocarta::blocco
