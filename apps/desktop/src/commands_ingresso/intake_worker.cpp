#include "commands_ingresso/intake_worker.hpp"

#include <variant>

#include "ingresso/stato_ingresso.hpp"
#include "runtime/emit_event.hpp"

namespace velocarta::commands_ingresso {
namespace {

// Taking the dropped files in is not built yet: the job says so instead of pretending to have
// taken nothing in.
state::ErroreComando error_ingresso_non_disponibile() {
    return state::ErroreComando{"l'ingresso dei file trascinati non e' ancora disponibile",
                                "ingresso",
                                "ingresso_non_disponibile",
                                {}};
}

}  // namespace

state::ErroreComando error_ingresso_cartella() {
    return state::ErroreComando{"ingresso_cartella", "ingresso", "ingresso_cartella", {}};
}

void intake_worker(const runtime::AppHandle& app,
                   std::vector<std::filesystem::path> /* percorsi */) {
    runtime::emit_event(app, EVENTO_LAVORO, true);
    const bool senza_cartella = !app.states.ingresso || std::holds_alternative<std::string>(
                                                            app.states.ingresso->cartella_istanza);
    const state::ErroreComando errore =
        senza_cartella ? error_ingresso_cartella() : error_ingresso_non_disponibile();
    runtime::emit_event(app, EVENTO_LAVORO, false);
    runtime::emit_event(app, EVENTO_ERRORE, state::serialize_command_error(errore));
}

}  // namespace velocarta::commands_ingresso
