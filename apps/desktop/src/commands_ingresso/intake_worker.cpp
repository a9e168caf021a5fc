#include "commands_ingresso/intake_worker.hpp"

#include <mutex>

#include "blocco/blocco.hpp"
#include "commands_ingresso/intake_precondition.hpp"
#include "ingresso/stato_ingresso.hpp"
#include "runtime/emit_event.hpp"

namespace velocarta::commands_ingresso {
namespace {

// A drop on the batch screen adds to a batch that has rows; an empty batch there is no reason
// not to open a single file as a document.
ingresso::ModoIngresso modo_del_trascinamento(ingresso::StatoIngresso& ingresso,
                                              blocco::Blocco& blocco) {
    if (ingresso.schermata.load(std::memory_order_acquire) != ingresso::Schermata::blocco) {
        return ingresso::ModoIngresso::apertura;
    }
    const std::lock_guard lock(blocco.mutex);
    return blocco.dati.righe.empty() ? ingresso::ModoIngresso::apertura
                                     : ingresso::ModoIngresso::blocco_aggiunta;
}

}  // namespace

state::ErroreComando error_panico_lavoro() {
    return state::ErroreComando{"panico nel lavoro", "ingresso", INGRESSO_CARTELLA, {}};
}

void emit_intake_busy(const runtime::AppHandle& app, bool in_corso) {
    runtime::emit_event(app, EVENTO_LAVORO, in_corso);
}

void emit_intake_error(const runtime::AppHandle& app, const state::ErroreComando& errore) {
    runtime::emit_event(app, EVENTO_ERRORE, state::serialize_command_error(errore));
}

std::optional<ingresso::LavoriPagina::Lavoro> drop_work(const runtime::AppHandle& app) {
    if (!app.states.ingresso) return std::nullopt;
    return app.states.ingresso->lavori.inizia(ingresso::LAVORO_TRASCINATO);
}

void intake_worker(const runtime::AppHandle& app, std::vector<std::filesystem::path> percorsi,
                   std::optional<ingresso::LavoriPagina::Lavoro> lavoro) {
    intake_worker_with(app, std::move(percorsi), intake_job, std::move(lavoro));
}

void intake_worker_with(const runtime::AppHandle& app, std::vector<std::filesystem::path> percorsi,
                        const IntakeJob& job,
                        std::optional<ingresso::LavoriPagina::Lavoro> lavoro) {
    emit_intake_busy(app, true);
    const auto& stati = app.states;
    // The start-up manages every state before a window can take a drop; a handle without them
    // has nowhere to put the files.
    if (!stati.ingresso || !stati.state || !stati.blocco) {
        emit_intake_busy(app, false);
        emit_intake_error(app, intake_error(INGRESSO_CARTELLA));
        return;
    }
    const auto modo = modo_del_trascinamento(*stati.ingresso, *stati.blocco);
    const auto esito =
        run_intake_guarded(job, *stati.ingresso, *stati.state, *stati.blocco, percorsi, modo, {});
    ingresso::RispostaLavoro risposta = std::unexpected(error_panico_lavoro());
    if (esito && !*esito) risposta = std::unexpected(esito->error());
    if (esito && *esito) risposta = serialize_intake_outcome(**esito);
    const bool tenuta = lavoro && lavoro->finisci(risposta);
    emit_intake_busy(app, false);
    // Kept for the page loaded anew, which takes it up: an event as well would open the outcome
    // twice there.
    if (tenuta) return;
    auto evento = risposta ? *risposta : state::serialize_command_error(risposta.error());
    // The page names the work it received by this key.
    if (lavoro) evento[std::string(CHIAVE_EVENTO_LAVORO)] = lavoro->chiave();
    runtime::emit_event(app, risposta ? EVENTO_ESITO : EVENTO_ERRORE, evento);
}

}  // namespace velocarta::commands_ingresso
