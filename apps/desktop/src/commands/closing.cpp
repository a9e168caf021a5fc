#include "commands/closing.hpp"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "commands/session_access.hpp"
#include "ingresso/percorsi.hpp"
#include "ingresso/stato_ingresso.hpp"

namespace velocarta::commands {
namespace {

using runtime::BodyResult;
using runtime::CommandContext;
using runtime::StateKey;

// The work folder of the document, taken out of the intake's map.
std::optional<std::filesystem::path> togli_cartella_lavoro(ingresso::StatoIngresso& ingresso,
                                                           const testo::Uuid& id) {
    const std::lock_guard guardia(ingresso.mutex_cartelle);
    const auto voce = ingresso.cartelle_lavoro.find(id);
    if (voce == ingresso.cartelle_lavoro.end()) return std::nullopt;
    std::filesystem::path cartella = std::move(voce->second);
    ingresso.cartelle_lavoro.erase(voce);
    return cartella;
}

BodyResult close_document_body(const CommandContext& context, testo::Uuid document_id) {
    // Without raising the pending count: a running analysis need not yield for this, it finds
    // the session gone at its next page.
    const bool aperto = state::remove_document_session(app_state(context), document_id);
    // Also when no session was there; the session mutex is no longer held.
    if (auto cartella = togli_cartella_lavoro(*context.states.ingresso, document_id)) {
        ingresso::remove_path(*cartella);
    }
    return runtime::json_answer(aperto);
}

runtime::Answer chiudi_finestra(const CommandContext& context, const runtime::Payload&) {
    if (!context.app.shell) return runtime::FrameFailure{"the request came from no window"};
    // Only posted to the event loop, which destroys the window on the main thread.
    auto inviata = context.app.shell->destroy_main_window();
    if (!inviata)
        return runtime::ErrorAnswer{error_finestra_non_chiusa(std::move(inviata.error()))};
    return runtime::JsonAnswer{"null"};
}

}  // namespace

state::ErroreComando error_finestra_non_chiusa(std::string reason) {
    return state::ErroreComando{std::move(reason), "interno", "finestra_non_chiusa", {}};
}

runtime::CommandDefinition close_document_command() {
    return runtime::define_command("close_document", {StateKey::state, StateKey::ingresso},
                                   runtime::arguments(DOCUMENT_ID), close_document_body);
}

runtime::CommandDefinition chiudi_finestra_command() {
    // Takes no state and no argument: only the window the request came from.
    return runtime::CommandDefinition{"chiudi_finestra", {}, chiudi_finestra};
}

std::vector<runtime::CommandDefinition> closing_commands() {
    std::vector<runtime::CommandDefinition> comandi;
    comandi.push_back(close_document_command());
    comandi.push_back(chiudi_finestra_command());
    return comandi;
}

}  // namespace velocarta::commands
