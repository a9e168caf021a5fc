/*
 * Opens PDF files into sessions by three routes: the open dialog, a path queued by the system, and
 * a second attempt with a password. All of them meet in open_and_register, and the answer is the
 * new session's summary. A protected file leaves its path in the single pending-password slot of
 * the session state; the password command takes it from there, so it works only after an opening
 * that asked for a password. A document opened that way is then matched with the batch row that
 * was waiting for it.
 */
#include "commands/opening.hpp"

#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "blocco/blocco.hpp"
#include "commands/session_access.hpp"
#include "commands_ingresso/intake_precondition.hpp"
#include "ingresso/percorsi.hpp"
#include "ingresso/stato_ingresso.hpp"
#include "ingresso/stesso_file.hpp"
#include "pdfium/document.hpp"
#include "pdfium/library.hpp"
#include "pdfium/pdfium_lock.hpp"
#include "review/review_decisions.hpp"
#include "runtime/coda_apertura.hpp"
#include "runtime/password_argument.hpp"
#include "runtime/trace.hpp"
#include "shell/dialog_wait.hpp"

namespace velocarta::commands {
namespace {

using runtime::BodyResult;
using runtime::CommandContext;
using runtime::StateKey;

// Shared ending of the three commands: an error passes through unchanged, a summary becomes the
// JSON answer.
BodyResult summary_answer(std::expected<state::DocumentSummary, state::ErroreComando> summary) {
    if (!summary) return std::unexpected(std::move(summary.error()));
    return runtime::json_answer(state::serialize_document_summary(*summary));
}

// The file the dialog chose; none when it was cancelled (or no shell can show one).
std::optional<shell::ChosenEntry> choose_pdf(const runtime::AppHandle& app) {
    if (!app.shell) return std::nullopt;
    auto risposta =
        shell::ask_dialog(*app.shell, [](shell::Shell& finestra, shell::DialogCallback answer) {
            finestra.show_open_dialog(
                shell::OpenDialog{{shell::FileFilter{"PDF", {"pdf"}}}, shell::Choice::one},
                std::move(answer));
        });
    if (!risposta || risposta->empty()) return std::nullopt;
    // The dialog was asked for one file, so the first entry is the whole answer. The entry may
    // itself hold an error, which the caller checks separately from a cancelled dialog.
    return std::move(risposta->front());
}

// What a batch row stopped for want of this password hands to the session.
struct RigaInAttesa {
    state::Selezione selezione;
    std::string nome;
    // Tells a row that sets a folder from one that does not. When true, `cartella` may still be
    // none, and that none is handed on as the row's choice.
    bool cartella_data = false;
    std::optional<std::filesystem::path> cartella;
};

// Expects `documento` already in canonical form, since only the row's path is converted here. The
// first matching row wins, and its data is returned by value, so the caller can use it once the
// batch mutex is released.
std::optional<RigaInAttesa> batch_row_of(blocco::Blocco& blocco,
                                         const std::filesystem::path& documento) {
    const std::lock_guard lock(blocco.mutex);
    const auto& dati = blocco.dati;
    // Without a frozen selection there is nothing to hand over, so no row is looked for.
    if (!dati.selezione_congelata) return std::nullopt;
    for (const auto& riga : dati.righe) {
        // State and reason are checked before the paths, which spares resolving the path of rows
        // that cannot match.
        if (riga.stato != blocco::StatoRiga::fermo ||
            !riga.motivi.contains(blocco::MotivoRiga::password)) {
            continue;
        }
        if (!ingresso::same_path(ingresso::canonical_or_same(riga.percorso), documento)) continue;
        return RigaInAttesa{*dati.selezione_congelata, riga.nome, riga.usa_cartella_origine,
                            riga.cartella_origine};
    }
    return std::nullopt;
}

// A document of a prepared batch that waited for its password takes over its row's name,
// proposed folder and the batch's selection. Each step locks the sessions on its own; the batch
// and the sessions are never locked together.
void link_to_batch(state::AppState& stato, blocco::Blocco& blocco, const testo::Uuid& id) {
    // The path is copied out so that the batch can be searched with the session mutex free. If the
    // session closes between any two steps, the remaining ones find nothing to change, and their
    // results are ignored.
    const auto percorso =
        with_session(stato, id, [](state::DocumentSession& sessione) { return sessione.path; });
    if (!percorso) return;
    const auto riga = batch_row_of(blocco, ingresso::canonical_or_same(*percorso));
    if (!riga) return;
    if (riga->cartella_data) state::set_export_folder(stato, id, riga->cartella);
    (void)with_session(stato, id, [&](state::DocumentSession& sessione) {
        // The display name is written only when it differs from the name the session already
        // shows; otherwise the field stays as it was.
        if (state::document_file_name(sessione) != riga->nome) sessione.display_name = riga->nome;
    });
    (void)with_session(stato, id, [&](state::DocumentSession& sessione) {
        review::apply_batch_selection(sessione, riga->selezione);
    });
}

BodyResult open_document_body(const CommandContext& context) {
    auto& stato = app_state(context);
    auto& ingresso = *context.states.ingresso;
    // A refusal returns before the release guard below exists, so a refused opening cannot clear
    // the flag that another intake holds.
    auto claimed = commands_ingresso::intake_precondition(ingresso, stato, *context.states.blocco);
    if (!claimed) return std::unexpected(std::move(claimed.error()));
    // Released before the answer goes: a second opening meanwhile is refused as an intake.
    const commands_ingresso::IntakeFlagRelease rilascio(ingresso);

    // Three outcomes: no entry answers null, an entry holding an error answers the dialog's error,
    // and a path goes on to be opened.
    auto scelto = choose_pdf(context.app);
    if (!scelto) return runtime::json_answer(nullptr);
    if (!*scelto) return std::unexpected(state::dialog_error(std::move(scelto->error())));
    runtime::trace_command("open_document dialogo-chiuso");
    return summary_answer(open_into_session(stato, std::move(**scelto)));
}

BodyResult apri_da_sistema_body(const CommandContext& context) {
    std::optional<std::filesystem::path> percorso;
    {
        auto& coda = *context.states.coda;
        const std::lock_guard lock(coda.mutex);
        // Taking the path empties the slot under the queue's mutex, so a queued file is opened
        // once and a second call answers null. The opening itself starts after the mutex is
        // released.
        percorso = std::exchange(coda.path, std::nullopt);
    }
    if (!percorso) return runtime::json_answer(nullptr);
    return summary_answer(open_into_session(app_state(context), std::move(*percorso)));
}

// Loads the library once, opens the file (with the password for one attempt, wiped after it;
// only as the file the intake read when it kept its identity) and registers the document; a
// document without pages is refused and closed.
std::expected<testo::Uuid, pdf::PdfEngineError> open_and_register(
    state::AppState& stato, const std::filesystem::path& percorso,
    std::optional<runtime::Password> password = std::nullopt,
    const std::optional<sistema::Identita>& identita = std::nullopt) {
    // A library that fails to load ends the attempt before the file is touched, with the same
    // error type as a failed opening.
    if (auto libreria = pdf::load_pdfium_library(); !libreria) {
        return std::unexpected(std::move(libreria.error()));
    }
    std::expected<pdf::PdfDocument, pdf::PdfEngineError> documento;
    if (password) {
        documento = ingresso::apri_pdf_stesso_file(percorso, identita, password->view());
        // Wiped before the result is looked at, so a wrong password is cleared just like a right
        // one.
        password->wipe();
    } else {
        documento = ingresso::apri_pdf_stesso_file(percorso, identita);
    }
    if (!documento) return std::unexpected(std::move(documento.error()));
    // The open document moves into the session state; from here on the caller has only its id.
    return state::register_document_session(stato, std::move(*documento), percorso);
}

// The one error that leads to a password request instead of a plain failure. On a first opening it
// means that a password is needed; on an attempt with a password, that the one given was wrong.
bool protetto(const pdf::PdfEngineError& errore) {
    return errore.kind == pdf::PdfEngineErrorKind::Protected;
}

BodyResult open_document_with_password_body(const CommandContext& context,
                                            runtime::Password password) {
    auto& stato = app_state(context);
    std::optional<state::PendingPassword> attesa;
    {
        state::SessionLock sessioni(stato);
        // Taking the pending file out of the slot under the lock lets one attempt own it: a second
        // call arriving meanwhile finds the slot empty and is told that nothing is waiting.
        attesa = std::exchange(sessioni.data().pending_password, std::nullopt);
    }
    if (!attesa) return std::unexpected(state::error_password_nessuna_attesa());

    const auto id = open_and_register(stato, attesa->path, std::move(password), attesa->identity);
    if (!id) {
        // Any other failure leaves the slot empty, so the user has to open the file again before
        // another password can be tried.
        if (!protetto(id.error())) {
            return std::unexpected(state::command_error_from_pdf(id.error()));
        }
        // A wrong password puts the file back with the same identity, so the user can try again
        // and the next attempt is held to the same file. After two wrong passwords and a right
        // one, the slot has been refilled twice and ends empty.
        state::set_pending_password(stato, std::move(attesa->path), attesa->identity);
        return std::unexpected(state::error_password_errata());
    }

    // Linked before the summary is read, so the answer already reflects the name and selection
    // taken from the batch row.
    link_to_batch(stato, *context.states.blocco, *id);
    auto summary = state::document_summary(stato, *id);
    if (summary) runtime::trace_command("open_document_with_password fine");
    return summary_answer(std::move(summary));
}

}  // namespace

std::expected<state::DocumentSummary, state::ErroreComando> open_into_session(
    state::AppState& stato, std::filesystem::path path) {
    // The path is passed by reference and copied by nobody here, which keeps it usable below,
    // where a protected file moves it into the pending slot.
    const auto id = open_and_register(stato, path);
    if (!id) {
        if (!protetto(id.error())) {
            return std::unexpected(state::command_error_from_pdf(id.error()));
        }
        state::set_pending_password(stato, std::move(path));
        runtime::trace_command("open_document serve-password");
        return std::unexpected(state::error_password_richiesta());
    }
    auto summary = state::document_summary(stato, *id);
    if (summary) runtime::trace_command("open_document fine");
    return summary;
}

runtime::CommandDefinition open_document_command() {
    // The keys match the states the body dereferences, here the sessions, the batch and the
    // intake; a body that starts using another state needs its key added.
    return runtime::define_command("open_document",
                                   {StateKey::state, StateKey::blocco, StateKey::ingresso},
                                   runtime::arguments(), open_document_body);
}

runtime::CommandDefinition apri_da_sistema_command() {
    return runtime::define_command("apri_da_sistema", {StateKey::state, StateKey::coda},
                                   runtime::arguments(), apri_da_sistema_body);
}

// The batch is listed beside the session state because a successful attempt goes through
// link_to_batch.
runtime::CommandDefinition open_document_with_password_command() {
    return runtime::define_command("open_document_with_password",
                                   {StateKey::state, StateKey::blocco},
                                   runtime::arguments(runtime::Arg<runtime::Password>{"password"}),
                                   open_document_with_password_body);
}

std::vector<runtime::CommandDefinition> opening_commands() {
    std::vector<runtime::CommandDefinition> comandi;
    comandi.push_back(open_document_command());
    comandi.push_back(apri_da_sistema_command());
    comandi.push_back(open_document_with_password_command());
    return comandi;
}

}  // namespace velocarta::commands
