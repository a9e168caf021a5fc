/*
 * Turns files picked in the native dialog, or a short report from the page, into changes of the
 * shared intake, batch and session state, and answers in JSON. A picking command goes through
 * `prendi`: dialog, guarded job, record of the screen, serialized outcome, with an early return at
 * each step that yields nothing or fails. The other commands defined here only write state and
 * answer null without waiting for a running job. Screen and stop flag are atomics stored with
 * release order; the pending password is changed under the session lock.
 */
#include "commands_ingresso/commands_ingresso.hpp"

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "blocco/blocco.hpp"
#include "blocco/controlli_blocco.hpp"
#include "blocco/nome_uscita.hpp"
#include "commands_ingresso/esito_ingresso.hpp"
#include "commands_ingresso/ripresa_schermata.hpp"
#include "ingresso/stato_ingresso.hpp"
#include "shell/dialog_wait.hpp"

namespace velocarta::commands_ingresso {
namespace {

namespace fs = std::filesystem;
using runtime::Arg;
using runtime::BodyResult;
using runtime::CommandContext;
using runtime::StateKey;

// The language changes only the filter's label; the extensions and the choice of several entries
// are the same for every picking command.
shell::OpenDialog dialogo_ingresso(std::string_view lingua) {
    return shell::OpenDialog{
        {shell::FileFilter{
            std::string(FILTRO_INGRESSO[blocco::indice_lingua(lingua)]),
            {"pdf", "PDF", "jpg", "JPG", "jpeg", "JPEG", "png", "PNG", "zip", "ZIP"}}},
        shell::Choice::many};
}

// The chosen entries; none when the dialog was cancelled, chose nothing or no shell shows one.
std::optional<shell::DialogAnswer::value_type> scegli(const runtime::AppHandle& app,
                                                      std::string_view lingua) {
    // Having no shell counts as a cancelled dialog, so the page gets null here and not an error.
    if (!app.shell) return std::nullopt;
    // The closure owns the dialog description, label text included, so it does not lean on
    // `lingua` staying alive.
    auto risposta = shell::ask_dialog(
        *app.shell,
        [dialogo = dialogo_ingresso(lingua)](shell::Shell& finestra, shell::DialogCallback answer) {
            finestra.show_open_dialog(dialogo, std::move(answer));
        });
    // No answer and an empty answer become the same result, so `prendi` hands the job at least one
    // path whenever it gets past the dialog.
    if (!risposta || risposta->empty()) return std::nullopt;
    return std::move(*risposta);
}

// The screen an opening puts up, as the page reports it once it shows it: a page that dies
// before its report comes back to that screen all the same.
void ricorda_schermata_aperta(const CommandContext& context, const EsitoIngresso& esito) {
    // An outcome of `nessuno` matches neither branch, so the screen remembered before the opening
    // stays.
    auto& ingresso = *context.states.ingresso;
    if (esito.esito == TipoEsito::blocco) {
        ingresso.schermata.store(ingresso::Schermata::blocco, std::memory_order_release);
    } else if (esito.esito == TipoEsito::singolo && esito.documento) {
        // The document is recorded before the screen is stored with release order: a reader that
        // acquires `documento` also sees the record made for it.
        ricorda_documento_mostrato(ingresso, *context.states.state, esito.documento->id);
        ingresso.schermata.store(ingresso::Schermata::documento, std::memory_order_release);
    }
}

// The result has three forms: JSON null for a cancelled dialog, the serialized outcome, or an
// error record, which may come from the dialog, from the job's refusal or from a job that threw.
std::expected<nlohmann::ordered_json, state::ErroreComando> prendi(
    const CommandContext& context, ingresso::ModoIngresso modo, const IntakeJob& job,
    std::optional<std::string> lingua) {
    // The text made by `value_or` lives until the call returns, which is as long as the view on it
    // is used. An absent language is passed as empty text, which leaves the batch's stored
    // language as it is.
    auto scelte = scegli(context.app, lingua.value_or(""));
    // `nullptr` becomes a JSON null held as a success; the job has not started, so no state has
    // changed.
    if (!scelte) return nullptr;
    std::vector<fs::path> percorsi;
    percorsi.reserve(scelte->size());
    // One entry that carries an error refuses the whole choice. With three entries and a bad
    // second one, the first is dropped too, and the job does not run.
    for (auto& scelta : *scelte) {
        if (!scelta) return std::unexpected(state::dialog_error(std::move(scelta.error())));
        percorsi.push_back(std::move(*scelta));
    }
    auto& blocco = *context.states.blocco;
    // The precondition is the job's first step: it is checked only now, after the dialog.
    const auto esito = run_intake_guarded(job, *context.states.ingresso, *context.states.state,
                                          blocco, percorsi, modo, lingua.value_or(""));
    // Two results are nested here. The outer one is empty only when the job threw, perhaps halfway
    // through a change of the batch, hence the repair before the answer.
    if (!esito) {
        blocco::recover_batch_after_failure(blocco);
        return std::unexpected(
            blocco::job_failure_error("ingresso", "errore_pdfium", esito.error()));
    }
    // The inner error is a refusal the job returned in the ordinary way; it needs no repair,
    // because a refused intake leaves the batch's rows as they were.
    if (!*esito) return std::unexpected(esito->error());
    // Only an opening records its screen here. Three PDFs opened together end as `blocco`, so the
    // batch screen is remembered; the two batch commands leave the remembered screen alone.
    if (modo == ingresso::ModoIngresso::apertura) ricorda_schermata_aperta(context, **esito);
    return serialize_intake_outcome(**esito);
}

// The match is exact and an unknown name is no error: "Blocco" with a capital gives the start
// screen.
ingresso::Schermata schermata_di(std::string_view testo) {
    if (testo == "blocco") return ingresso::Schermata::blocco;
    if (testo == "documento") return ingresso::Schermata::documento;
    return ingresso::Schermata::iniziale;
}

}  // namespace

runtime::CommandDefinition picking_command(std::string_view nome, ingresso::ModoIngresso modo,
                                           IntakeJob job) {
    // The states listed are those `prendi` and the job dereference without a null check, so a body
    // that comes to use another state must add it here. The closure owns the job, and one copy
    // serves every call of the command.
    return runtime::define_command(
        nome, {StateKey::state, StateKey::blocco, StateKey::ingresso},
        runtime::arguments(Arg<std::optional<std::string>>{"lingua"}),
        [modo, job = std::move(job)](const CommandContext& context,
                                     std::optional<std::string> lingua) -> BodyResult {
            return runtime::json_or_error(prendi(context, modo, job, std::move(lingua)));
        });
}

runtime::CommandDefinition ingresso_schermata_command() {
    return runtime::define_command(
        "ingresso_schermata", {StateKey::state, StateKey::ingresso},
        runtime::arguments(
            Arg<std::string>{"schermata"}, Arg<std::optional<testo::Uuid>>{"documento"},
            Arg<std::optional<std::uint32_t>>{"dpi"}, Arg<std::optional<std::string>>{"modo"}),
        [](const CommandContext& context, std::string schermata,
           std::optional<testo::Uuid> documento, std::optional<std::uint32_t> dpi,
           std::optional<std::string> modo) -> BodyResult {
            // The screen is stored last, after the document and the export choices, so a reader
            // that acquires the new screen finds the values reported with it.
            auto& ingresso = *context.states.ingresso;
            ricorda_documento_mostrato(ingresso, *context.states.state, documento);
            ricorda_scelte(ingresso, dpi, modo);
            ingresso.schermata.store(schermata_di(schermata), std::memory_order_release);
            return runtime::json_answer(nullptr);
        });
}

runtime::CommandDefinition ingresso_ferma_command() {
    return runtime::define_command("ingresso_ferma", {StateKey::ingresso}, runtime::arguments(),
                                   [](const CommandContext& context) -> BodyResult {
                                       // This only raises the flag and answers at once; the job
                                       // may still be running then. The job checks between paths:
                                       // stopped before the third of five, it removes its work
                                       // folder and ends as interrupted, so the two paths already
                                       // walked yield no documents either.
                                       context.states.ingresso->ferma.store(
                                           true, std::memory_order_release);
                                       return runtime::json_answer(nullptr);
                                   });
}

runtime::CommandDefinition annulla_password_command() {
    return runtime::define_command("annulla_password", {StateKey::state}, runtime::arguments(),
                                   [](const CommandContext& context) -> BodyResult {
                                       // The waiting document is part of the session data, put
                                       // there when a single opened PDF proves to be protected, so
                                       // it is dropped under the session lock. With none waiting
                                       // the reset changes nothing.
                                       auto sessioni =
                                           state::lock_sessions_foreground(*context.states.state);
                                       sessioni.data().pending_password.reset();
                                       return runtime::json_answer(nullptr);
                                   });
}

std::vector<runtime::CommandDefinition> commands_ingresso() {
    std::vector<runtime::CommandDefinition> comandi;
    // The mode is all that separates the three picking commands: `apertura` may open a lone file
    // as a document, `blocco_aggiunta` adds to a batch that has rows, and `blocco_nuovo` replaces
    // the batch.
    comandi.push_back(picking_command("apri_ingresso", ingresso::ModoIngresso::apertura));
    comandi.push_back(
        picking_command("blocco_aggiungi_file", ingresso::ModoIngresso::blocco_aggiunta));
    comandi.push_back(picking_command("blocco_scegli_file", ingresso::ModoIngresso::blocco_nuovo));
    comandi.push_back(ingresso_schermata_command());
    comandi.push_back(ripresa_schermata_command());
    comandi.push_back(ripresa_lavori_command());
    comandi.push_back(lavoro_ricevuto_command());
    comandi.push_back(ingresso_ferma_command());
    comandi.push_back(annulla_password_command());
    return comandi;
}

}  // namespace velocarta::commands_ingresso
