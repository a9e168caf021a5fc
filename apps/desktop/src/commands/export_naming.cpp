/*
 * Builds the name and folder an export proposes, then asks the user where to save. Two sets of
 * terms decide what is cleaned from the name: those of the batch rows, gathered beforehand and
 * passed in, and those of the session's own entities, merged with them under the session lock. The
 * session is looked up again for each locked step, so it may vanish in between, and the proposal
 * then fails with the lookup's error. The dialog step works on plain values and touches no
 * session.
 */
#include "commands/export_naming.hpp"

#include <algorithm>
#include <mutex>
#include <system_error>
#include <utility>

#include "blocco/nome_uscita.hpp"
#include "blocco/nomi_visualizzati.hpp"
#include "commands/session_access.hpp"
#include "ingresso/percorsi.hpp"
#include "review/kind_boxes.hpp"
#include "shell/dialog_wait.hpp"

namespace velocarta::commands {
namespace {

// The suggestion's number: a single export is its document's first.
constexpr std::uint64_t NUMERO_DOCUMENTO = 1;

// A copy the intake made (extracted from an archive, converted from a photo) lives in a folder
// of the running launch, which is emptied at exit: its folder is never offered.
bool intake_product(state::AppState& stato, const std::filesystem::path& percorso) {
    // The instance root is tested first because it needs no lock; the session mutex is taken just
    // for the recorded intake folders. Call this with that mutex free.
    const auto radice = state::instance_root_path();
    if (radice && ingresso::path_within(*radice, percorso)) return true;
    state::SessionLock sessioni(stato);
    return std::ranges::any_of(sessioni.data().intake_folders,
                               [&](const std::filesystem::path& cartella) {
                                   return ingresso::path_within(cartella, percorso);
                               });
}

// The folder of the file: the path without its last component, when that is a name.
std::optional<std::filesystem::path> folder_of(const std::filesystem::path& percorso) {
    // "/a/doc.pdf" gives "/a" and "/a/" gives none. A bare "doc.pdf" gives an empty path, which
    // ask_save_path later drops because it is no directory.
    if (!percorso.has_filename()) return std::nullopt;
    return percorso.parent_path();
}

std::optional<std::filesystem::path> suggested_folder(const state::DocumentSession& sessione,
                                                      bool da_ingresso) {
    // A recorded folder wins even when it is none: there is then no fallback to the document's own
    // folder.
    if (sessione.export_folder_given) return sessione.export_folder;
    if (da_ingresso) return std::nullopt;
    return folder_of(sessione.path);
}

}  // namespace

state::Selezione session_selection(const state::DocumentSession& sessione) {
    state::Selezione selezione;
    for (const auto& casella : review::batch_check_boxes()) {
        // The session remembers boxes by label, the selection by code, so this loop translates. A
        // label that matches no batch box is left out.
        if (sessione.disabled_boxes.contains(std::string(casella.label))) {
            selezione.caselle_disattivate.emplace(casella.code);
        }
    }
    selezione.privacy_massima = sessione.privacy_massima;
    return selezione;
}

std::vector<review::TermineNome> batch_name_terms(blocco::Blocco& blocco) {
    const std::lock_guard lock(blocco.mutex);
    return blocco::collect_name_terms(blocco.dati.righe);
}

std::expected<ExportSuggestion, state::ErroreComando> export_default_name(
    state::AppState& stato, const testo::Uuid& id, std::string_view suffisso,
    const std::optional<std::string>& lingua,
    const std::vector<review::TermineNome>& termini_blocco) {
    const auto indice = blocco::indice_lingua(lingua.value_or(""));
    const auto percorso =
        with_session(stato, id, [](state::DocumentSession& sessione) { return sessione.path; });
    if (!percorso) return std::unexpected(percorso.error());
    // Asked between the two locked steps, since intake_product takes the session mutex itself and
    // must not run inside with_session.
    const bool da_ingresso = intake_product(stato, *percorso);

    return with_session(stato, id, [&](state::DocumentSession& sessione) {
        const auto selezione = session_selection(sessione);
        auto termini = review::file_name_kinds(sessione.entities, selezione.caselle_disattivate);
        termini.insert(termini.end(), termini_blocco.begin(), termini_blocco.end());
        // Sorting comes first because unique drops only neighbouring repeats: A, B from the
        // document and A from the batch become A, A, B, then A, B.
        std::ranges::sort(termini);
        termini.erase(std::ranges::unique(termini).begin(), termini.end());

        const bool pulisci =
            !selezione.caselle_disattivate.contains(std::string(review::CODICE_NOMI_FILE));
        const bool fallita = sessione.detection_state == state::StatoRilevazione::fallita;
        auto uscita = blocco::export_output_name(state::document_file_name(sessione), termini,
                                                 pulisci, fallita, NUMERO_DOCUMENTO, indice);
        // Moving the stem out leaves `changed` intact for the last field. A stem "atto" with
        // suffix "_x" gives "atto_x.pdf".
        return ExportSuggestion{std::move(uscita.stem) + std::string(suffisso) + ".pdf",
                                suggested_folder(sessione, da_ingresso), uscita.changed};
    });
}

std::expected<std::optional<std::filesystem::path>, state::ErroreComando> ask_save_path(
    const runtime::AppHandle& app, std::string nome,
    std::optional<std::filesystem::path> cartella) {
    if (!app.shell) return std::nullopt;
    std::error_code errore;
    // A folder moved or deleted since is not offered (links followed): the dialog then opens
    // where it would by itself.
    if (cartella && !std::filesystem::is_directory(*cartella, errore)) cartella.reset();
    const shell::SaveDialog dialogo{
        {shell::FileFilter{"PDF", {"pdf"}}}, std::move(nome), std::move(cartella)};
    auto risposta = shell::ask_dialog(
        *app.shell, [dialogo](shell::Shell& finestra, shell::DialogCallback answer) {
            finestra.show_save_dialog(dialogo, std::move(answer));
        });
    // No answer and an empty one both end as none, so the caller treats them like a cancelled
    // dialog rather than an error.
    if (!risposta || risposta->empty()) return std::nullopt;
    auto& scelta = risposta->front();
    if (!scelta) return std::unexpected(state::dialog_error(std::move(scelta.error())));
    return std::optional<std::filesystem::path>(std::move(*scelta));
}

}  // namespace velocarta::commands
