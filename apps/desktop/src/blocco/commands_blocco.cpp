/*
 * Carries out the page's batch requests against one shared batch and answers each with JSON or a
 * coded error. The batch's data is read and changed under blocco.mutex, while the selection file
 * is written and the folder dialog is shown with the mutex free. The flag in_corso marks a running
 * job: saving the selection and choosing a folder are then refused, and closing changes nothing.
 * Stopping works by flags alone, without the mutex. The table at the end ties command names,
 * needed states and arguments to the bodies above it.
 */
#include "blocco/commands_blocco.hpp"

#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "blocco/azzeramento.hpp"
#include "blocco/comandi_esporta.hpp"
#include "blocco/consegna_revisione.hpp"
#include "blocco/controlli_blocco.hpp"
#include "blocco/errore_blocco.hpp"
#include "blocco/mostra.hpp"
#include "blocco/preparazione.hpp"
#include "blocco/riepilogo_export.hpp"
#include "blocco/selezione_salvata.hpp"
#include "blocco/vista_blocco.hpp"
#include "blocco/vista_selezione.hpp"
#include "ingresso/percorsi.hpp"
#include "ingresso/stato_ingresso.hpp"
#include "shell/dialog_wait.hpp"

namespace velocarta::blocco {
namespace {

namespace fs = std::filesystem;

using runtime::Arg;
using runtime::BodyResult;
using runtime::CommandContext;
using runtime::StateKey;

BodyResult errore_blocco(ErroreBlocco errore) {
    return std::unexpected(batch_error_message(errore));
}

// The set drops repeated box names, so a list naming one box twice counts it once. The batch is
// checked and, if needed, reset under its mutex; the file is written after the mutex is released,
// and the answer is built from the batch as it stands by then.
BodyResult salva_selezione(const CommandContext& context, std::vector<std::string> caselle,
                           bool privacy_massima) {
    auto& blocco = *context.states.blocco;
    auto& stato = *context.states.state;
    const auto nuova = keep_known_boxes(state::Selezione{
        std::set<std::string>(caselle.begin(), caselle.end()), privacy_massima, {}});
    {
        const std::lock_guard lock(blocco.mutex);
        auto& dati = blocco.dati;
        // This comes before both the reset and the write: a running job keeps its rows, and a
        // refused save leaves the selection file as it was.
        if (dati.in_corso) return errore_blocco(ErroreBlocco::occupato);
        // The rows are reset before the file is written: a failed save leaves them reset too.
        if (dati.selezione_congelata && selezione_diversa(*dati.selezione_congelata, nuova)) {
            // The call works on the data already locked here, so it has to stay inside this block.
            reset_for_new_selection(stato, dati);
        }
    }
    const auto percorso = selection_file_path();
    if (!percorso) {
        // With no path to write to, the answer carries the same code as a failed export write,
        // "export_io". Rows reset above stay reset.
        return std::unexpected(
            state::ErroreComando{"nessuna cartella di configurazione", "blocco", "export_io", {}});
    }
    if (auto scritto = write_selection_file(*percorso, nuova); !scritto) {
        return std::unexpected(std::move(scritto.error()));
    }
    return runtime::json_answer(serialize_selection_view(build_selection_view(blocco)));
}

// Without both arguments the page means the saved selection; with both, boxes changed on screen
// and not saved.
BodyResult prepara(const CommandContext& context, std::optional<std::vector<std::string>> caselle,
                   std::optional<bool> privacy_massima) {
    state::Selezione selezione;
    // One argument alone is not enough: boxes sent without privacy_massima are ignored and the
    // whole saved selection is used.
    if (caselle && privacy_massima) {
        selezione = keep_known_boxes(state::Selezione{
            std::set<std::string>(caselle->begin(), caselle->end()), *privacy_massima, {}});
    } else {
        selezione = read_saved_selection(selection_file_path());
        // The avviso says nothing about how rows are to be prepared, and comparisons with a frozen
        // selection leave it aside too.
        selezione.avviso.reset();
    }
    // Declared outside the try because two kinds of failure meet here. An exception is answered at
    // once as "errore_pdfium", while a refusal the job returns is read from esito below and keeps
    // its own batch code.
    std::expected<VistaBlocco, ErroreBlocco> esito;
    try {
        esito = batch_prepare_worker(selezione, context.states.blocco, *context.states.state,
                                     context.app);
    } catch (const std::exception& errore) {
        return std::unexpected(job_failure_error(
            "blocco", "errore_pdfium", fmt::format("preparazione interrotta: {}", errore.what())));
    } catch (...) {
        // Something thrown that is not a std::exception has no text to quote, so the message is
        // the fixed part alone.
        return std::unexpected(
            job_failure_error("blocco", "errore_pdfium", "preparazione interrotta"));
    }
    if (!esito) return std::unexpected(batch_error_message(esito.error()));
    return runtime::json_answer(serialize_batch_view(*esito));
}

BodyResult stato_blocco(const CommandContext& context, std::optional<std::string> lingua) {
    auto& blocco = *context.states.blocco;
    // An absent or empty language leaves the stored one in place. The change is accepted during a
    // job as well, since in_corso is not consulted. The lock must end with this block, because
    // recheck_ready_rows takes the same mutex itself.
    if (lingua && !lingua->empty()) {
        const std::lock_guard lock(blocco.mutex);
        if (blocco.dati.lingua != *lingua) blocco.dati.lingua = std::move(*lingua);
    }
    recheck_ready_rows(blocco, *context.states.state);
    return runtime::json_answer(serialize_selection_view(build_selection_view(blocco)));
}

// Raises the stop requests of both the batch and the intake and answers null at once, without
// waiting for a job to end. With no mutex taken, the request gets through even while another
// command holds the batch. Neither flag is lowered here.
BodyResult ferma(const CommandContext& context) {
    context.states.blocco->richiesta_ferma.store(true);
    context.states.ingresso->ferma.store(true);
    return runtime::json_answer(nullptr);
}

BodyResult rivedi(const CommandContext& context, std::uint32_t id) {
    auto consegna = hand_off_row(*context.states.blocco, *context.states.state, id);
    if (!consegna) return std::unexpected(std::move(consegna.error()));
    return runtime::json_answer(serialize_hand_off(*consegna));
}

// The folder the user picks (no title, no starting folder); none when the dialog was cancelled
// or no window can show it.
std::optional<shell::ChosenEntry> scegli_una_cartella(const runtime::AppHandle& app) {
    if (!app.shell) return std::nullopt;
    auto risposta =
        shell::ask_dialog(*app.shell, [](shell::Shell& finestra, shell::DialogCallback answer) {
            finestra.show_folder_dialog(std::move(answer));
        });
    // An answer with an empty list is treated like a cancelled dialog. Otherwise the first entry
    // is used, and it may itself hold an error, which scegli_cartella checks.
    if (!risposta || risposta->empty()) return std::nullopt;
    return std::move(risposta->front());
}

// The selection is checked before the dialog opens, so the user is not asked for a folder when the
// rows have just been reset. The mutex is free while the dialog is open, which is why in_corso is
// looked at again afterwards. A cancelled dialog answers null and leaves an earlier folder in
// place.
std::expected<nlohmann::ordered_json, state::ErroreComando> scegli_cartella(
    const CommandContext& context) {
    auto& blocco = *context.states.blocco;
    auto& stato = *context.states.state;
    recheck_ready_rows(blocco, stato);
    const auto salvata = read_saved_selection(selection_file_path());
    if (auto controllo = check_frozen_selection(blocco, stato, salvata); !controllo) {
        return std::unexpected(batch_error_message(controllo.error()));
    }
    auto scelta = scegli_una_cartella(context.app);
    if (!scelta) return nullptr;
    if (!*scelta) return std::unexpected(state::dialog_error(std::move(scelta->error())));

    std::expected<RiepilogoExport, ErroreBlocco> riepilogo;
    {
        const std::lock_guard lock(blocco.mutex);
        // A job may have started while the dialog was open.
        if (blocco.dati.in_corso)
            return std::unexpected(batch_error_message(ErroreBlocco::occupato));
        // The first star opens the optional and the second the entry's result, both checked above.
        // The folder stays chosen even if the summary is then refused. Both steps share one lock,
        // so the summary describes the batch that received this folder.
        blocco.dati.cartella = std::move(**scelta);
        riepilogo = batch_summary(blocco.dati);
    }
    if (!riepilogo) return std::unexpected(batch_error_message(riepilogo.error()));
    return serialize_batch_summary(*riepilogo);
}

// The batch as at start-up, its language and stop request aside. The user's files and the
// exported ones stay; only the intake's own work folders go.
BodyResult chiudi(const CommandContext& context) {
    auto& blocco = *context.states.blocco;
    auto& stato = *context.states.state;
    {
        const std::lock_guard lock(blocco.mutex);
        auto& dati = blocco.dati;
        // During a job nothing is cleared and no error is given; the answer is the view of the
        // batch as it stands.
        if (!dati.in_corso) {
            // Sessions and work folders are removed before the lists are cleared, because the rows
            // hold the document ids and cartelle_lavoro the paths. Cleared first, they would leave
            // nothing here to find those sessions and folders by.
            for (const auto& riga : dati.righe) {
                if (riga.id_documento) state::remove_document_session(stato, *riga.id_documento);
            }
            for (const auto& cartella : dati.cartelle_lavoro) ingresso::remove_path(cartella);
            dati.righe.clear();
            dati.non_trattati.clear();
            dati.cartelle_lavoro.clear();
            dati.cartella.reset();
            dati.sottocartella.reset();
            dati.export_fermato.reset();
            dati.rapporto.reset();
            // Without a frozen selection, check_frozen_selection succeeds and saving a different
            // selection resets no rows.
            dati.selezione_congelata.reset();
            dati.residui = 0;
        }
    }
    return runtime::json_answer(serialize_batch_view(build_batch_view(blocco)));
}

// The error_code overload does not throw on a file system error: a path that is missing or cannot
// be examined counts as not regular.
bool file_regolare(const fs::path& percorso) {
    std::error_code errore;
    return fs::is_regular_file(percorso, errore);
}

// The first exported file still there, else the saved report, else the sub-folder itself.
std::expected<fs::path, ErroreMostra> da_mostrare(Blocco& blocco) {
    const std::lock_guard lock(blocco.mutex);
    const auto& dati = blocco.dati;
    if (!dati.sottocartella) return std::unexpected(ErroreMostra{MotivoMostra::nessun_export, {}});
    // Rows are tried in order and each candidate is looked up on disk. If two rows were exported
    // as a.pdf and b.pdf and a.pdf has since been deleted, b.pdf is the one shown.
    for (const auto& riga : dati.righe) {
        if (riga.stato != StatoRiga::esportato || !riga.uscita) continue;
        auto file = *dati.sottocartella / *riga.uscita;
        if (file_regolare(file)) return file;
    }
    if (dati.rapporto && dati.rapporto->stato == StatoRapporto::salvato) {
        auto rapporto = *dati.sottocartella / dati.rapporto->nome;
        if (file_regolare(rapporto)) return rapporto;
    }
    // The last choice is returned without a look at the disk.
    return *dati.sottocartella;
}

BodyResult mostra_cartella(const CommandContext& context) {
    // The path comes back as a copy, so the batch mutex is already free when the file manager is
    // asked.
    const auto bersaglio = da_mostrare(*context.states.blocco);
    if (!bersaglio) return std::unexpected(mostra_error(bersaglio.error()));
    if (auto mostrato = reveal_in_file_manager(context.app, *bersaglio); !mostrato) {
        return std::unexpected(mostra_error(mostrato.error()));
    }
    return runtime::json_answer(nullptr);
}

}  // namespace

runtime::CommandDefinition blocco_salva_selezione_command() {
    // The quoted names are the argument keys the page sends. Their order and types follow the
    // parameters of salva_selezione after the context.
    return runtime::define_command(
        "blocco_salva_selezione", {StateKey::blocco, StateKey::state},
        runtime::arguments(Arg<std::vector<std::string>>{"caselleDisattivate"},
                           Arg<bool>{"privacyMassima"}),
        salva_selezione);
}

std::vector<runtime::CommandDefinition> commands_blocco() {
    std::vector<runtime::CommandDefinition> comandi;
    comandi.push_back(blocco_salva_selezione_command());
    comandi.push_back(runtime::define_command(
        "blocco_prepara", {StateKey::blocco, StateKey::state},
        runtime::arguments(Arg<std::optional<std::vector<std::string>>>{"caselleDisattivate"},
                           Arg<std::optional<bool>>{"privacyMassima"}),
        prepara));
    comandi.push_back(runtime::define_command(
        "blocco_stato", {StateKey::blocco, StateKey::state},
        runtime::arguments(Arg<std::optional<std::string>>{"lingua"}), stato_blocco));
    // The state keys follow what the body uses from context.states: ferma needs the intake's state
    // and not AppState, unlike its neighbours.
    comandi.push_back(runtime::define_command(
        "blocco_ferma", {StateKey::blocco, StateKey::ingresso}, runtime::arguments(), ferma));
    comandi.push_back(runtime::define_command("blocco_rivedi", {StateKey::blocco, StateKey::state},
                                              runtime::arguments(Arg<std::uint32_t>{"id"}),
                                              rivedi));
    // scegli_cartella returns plain JSON or an error, so this lambda turns it into a BodyResult. A
    // cancelled dialog arrives here as JSON null, which is a success.
    comandi.push_back(runtime::define_command(
        "blocco_scegli_cartella", {StateKey::blocco, StateKey::state}, runtime::arguments(),
        [](const CommandContext& context) -> BodyResult {
            return runtime::json_or_error(scegli_cartella(context));
        }));
    comandi.push_back(runtime::define_command("blocco_chiudi", {StateKey::blocco, StateKey::state},
                                              runtime::arguments(), chiudi));
    comandi.push_back(runtime::define_command("blocco_mostra_cartella", {StateKey::blocco},
                                              runtime::arguments(), mostra_cartella));
    comandi.push_back(blocco_esporta_command());
    comandi.push_back(blocco_salva_rapporto_command());
    return comandi;
}

}  // namespace velocarta::blocco
