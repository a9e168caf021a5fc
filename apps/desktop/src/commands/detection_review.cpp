/*
 * Runs the analysis of an open document and applies the user's decisions about its findings. Each
 * command body looks the session up by document id, makes its change inside one with_session
 * section, and builds its answer after that section has ended. Six of the seven commands answer
 * the review state, so the page gets the result of a change without a second request; the one for
 * `privacy_massima` answers just the flag. Failures come back as command errors, and the
 * definitions at the end bind each body to its name and arguments.
 */
#include "commands/detection_review.hpp"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "analysis/analyze_document.hpp"
#include "commands/session_access.hpp"
#include "review/doubt_review.hpp"
#include "review/review_decisions.hpp"
#include "runtime/emit_event.hpp"
#include "runtime/trace.hpp"
#include "state/progresso.hpp"

namespace velocarta::commands {
namespace {

using runtime::BodyResult;
using runtime::CommandContext;
using runtime::StateKey;

// Forwards every report of the analysis to the page as "avanzamento"; an event that cannot be
// delivered is dropped, the analysis goes on.
state::ProgressSink document_screen_sink(const runtime::AppHandle& app) {
    // The function captures the emitter and not `app`, because the sink is installed in the shared
    // state and can be called after this command's context is gone.
    return std::make_shared<const std::function<void(const state::Progresso&)>>(
        [emitter = runtime::shell_event_emitter(app.shell)](const state::Progresso& progresso) {
            (void)state::emit_progress(emitter, progresso);
        });
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a code is added. Until it is handled, a new code would be answered as a document that is not
// open.
state::ErroreComando analysis_error(const analysis::ErroreAnalisi& errore) {
    switch (errore.codice) {
        case analysis::CodiceErroreAnalisi::DocumentoSconosciuto:
            break;
        case analysis::CodiceErroreAnalisi::RilevazioneInCorso:
            return state::rilevazione_in_corso_error();
        case analysis::CodiceErroreAnalisi::Motore:
            // The engine's own error is read in this case alone; the other two codes are answered
            // with fixed errors.
            return state::command_error_from_pdf(errore.motore);
    }
    return state::error_documento_non_aperto();
}

// The order matters: the sink is installed before the analysis starts, so that its first reports
// already reach the page, and the review state is read only once the analysis has succeeded.
BodyResult detect_entities_body(const CommandContext& context, testo::Uuid document_id) {
    runtime::trace_command("detect_entities inizio");
    auto& stato = app_state(context);
    // Replaced even when the analysis is then refused: the running one reports through it too.
    stato.document_sink.install(document_screen_sink(context.app));
    // The analysis yields to the other commands between pages; this task raises nothing.
    const auto esito =
        analysis::analyze_document(stato, document_id, analysis::ProgressSlot::document_screen);
    // Returns before the closing trace, so a start without an end in the trace means that the
    // analysis was refused or failed, or is still running.
    if (!esito) return std::unexpected(analysis_error(esito.error()));
    runtime::trace_command("detect_entities fine");
    return review_state_result(stato, document_id);
}

// Starts no analysis and changes nothing: it answers the review state as it stands.
BodyResult list_entities_body(const CommandContext& context, testo::Uuid document_id) {
    return review_state_result(app_state(context), document_id);
}

BodyResult set_entity_review_body(const CommandContext& context, testo::Uuid document_id,
                                  testo::Uuid entity_id, bool accepted) {
    auto& stato = app_state(context);
    // The result has two layers: the outer one tells whether the session was found, the inner one
    // what the review function answered. The lambda may capture the arguments by reference because
    // it has finished when with_session returns.
    const auto trovata = with_session(stato, document_id, [&](state::DocumentSession& s) {
        return review::session_set_entity_review(s, entity_id, accepted);
    });
    if (!trovata) return std::unexpected(std::move(trovata.error()));
    // The session is there but the finding is not in it, for example when the page sends the id of
    // a finding from another document.
    if (!*trovata) return std::unexpected(error_entita_non_del_documento());
    return review_state_result(stato, document_id);
}

BodyResult set_doubt_value_review_body(const CommandContext& context, testo::Uuid document_id,
                                       std::string kind, std::string value, bool accepted) {
    auto& stato = app_state(context);
    // One decision covers the doubts that share this kind and value, so the page sends the two
    // texts and no finding ids.
    const auto scelte = with_session(stato, document_id, [&](state::DocumentSession& s) {
        return review::session_set_doubt_value_review(s, kind, value, accepted);
    });
    if (!scelte) return std::unexpected(std::move(scelte.error()));
    // An empty outcome is an error of its own here: the document is open, but no doubt matched the
    // pair.
    if (!*scelte) return std::unexpected(error_nessun_dubbio());
    return review_state_result(stato, document_id);
}

BodyResult confirm_all_doubts_body(const CommandContext& context, testo::Uuid document_id) {
    auto& stato = app_state(context);
    // Unlike the decision on a single value, there is no inner result to check: with no doubts
    // left the command still succeeds and answers the state.
    const auto fatto = with_session(stato, document_id, review::session_confirm_all_doubts);
    if (!fatto) return std::unexpected(std::move(fatto.error()));
    return review_state_result(stato, document_id);
}

BodyResult set_type_enabled_body(const CommandContext& context, testo::Uuid document_id,
                                 std::string kind, bool enabled) {
    auto& stato = app_state(context);
    // The lambda returns nothing, so a missing session is the one failure reported from this step.
    // The kind is passed on as plain text, and whatever the review function makes of it shows only
    // in the state answered.
    const auto fatto = with_session(stato, document_id, [&](state::DocumentSession& s) {
        review::session_set_type_enabled(s, kind, enabled);
    });
    if (!fatto) return std::unexpected(std::move(fatto.error()));
    return review_state_result(stato, document_id);
}

BodyResult set_privacy_massima_body(const CommandContext& context, testo::Uuid document_id,
                                    bool enabled) {
    // Sets the flag and touches no finding or covering in this step. Sending the same value twice
    // is harmless, since it is assigned and not toggled.
    const auto fatto =
        with_session(app_state(context), document_id,
                     [&](state::DocumentSession& s) { s.privacy_massima = enabled; });
    if (!fatto) return std::unexpected(std::move(fatto.error()));
    // Answers the value just stored: a request with true gets true back.
    return runtime::json_answer(enabled);
}

}  // namespace

// The initializers are positional: the text first, then the category and the code. Swapping two of
// them would still compile, as they are all strings.
state::ErroreComando error_entita_non_del_documento() {
    return state::ErroreComando{
        "entita' non appartenente al documento aperto", "sessione", "entita_non_del_documento", {}};
}

state::ErroreComando error_nessun_dubbio() {
    return state::ErroreComando{"nessun dubbio da controllare con quel tipo e quel valore",
                                "sessione",
                                "nessun_dubbio",
                                {}};
}

runtime::CommandDefinition detect_entities_command() {
    return runtime::define_command("detect_entities", {StateKey::state},
                                   runtime::arguments(DOCUMENT_ID), detect_entities_body);
}

runtime::CommandDefinition list_entities_command() {
    return runtime::define_command("list_entities", {StateKey::state},
                                   runtime::arguments(DOCUMENT_ID), list_entities_body);
}

// The arguments are listed in the order of the body's parameters after the context. The document
// and the finding ids have the same type there, so exchanging them would not be caught by the
// compiler.
runtime::CommandDefinition set_entity_review_command() {
    return runtime::define_command("set_entity_review", {StateKey::state},
                                   runtime::arguments(DOCUMENT_ID, ENTITY_ID, ACCEPTED),
                                   set_entity_review_body);
}

// KIND and VALUE are both texts in the body, so their order here decides which is which.
runtime::CommandDefinition set_doubt_value_review_command() {
    return runtime::define_command("set_doubt_value_review", {StateKey::state},
                                   runtime::arguments(DOCUMENT_ID, KIND, VALUE, ACCEPTED),
                                   set_doubt_value_review_body);
}

runtime::CommandDefinition confirm_all_doubts_command() {
    return runtime::define_command("confirm_all_doubts", {StateKey::state},
                                   runtime::arguments(DOCUMENT_ID), confirm_all_doubts_body);
}

runtime::CommandDefinition set_type_enabled_command() {
    return runtime::define_command("set_type_enabled", {StateKey::state},
                                   runtime::arguments(DOCUMENT_ID, KIND, ENABLED),
                                   set_type_enabled_body);
}

runtime::CommandDefinition set_privacy_massima_command() {
    return runtime::define_command("set_privacy_massima", {StateKey::state},
                                   runtime::arguments(DOCUMENT_ID, ENABLED),
                                   set_privacy_massima_body);
}

// A new command needs its line here as well as its definition above, or it is absent from the list
// the caller receives.
std::vector<runtime::CommandDefinition> detection_review_commands() {
    std::vector<runtime::CommandDefinition> comandi;
    comandi.push_back(detect_entities_command());
    comandi.push_back(list_entities_command());
    comandi.push_back(set_entity_review_command());
    comandi.push_back(set_doubt_value_review_command());
    comandi.push_back(confirm_all_doubts_command());
    comandi.push_back(set_type_enabled_command());
    comandi.push_back(set_privacy_massima_command());
    return comandi;
}

}  // namespace velocarta::commands
