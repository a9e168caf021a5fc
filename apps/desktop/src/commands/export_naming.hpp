#pragma once
// What the export proposes before it writes anything, and the save dialog that asks where to.
// The proposal is the document's name cleaned of the personal data found in it and in every
// batch row (the batch's own cleaning of file names), unless the file-name box is off; the
// folder is the document's own, or the one recorded for its session, or none for a copy the
// intake made inside the instance folder (a place the user never chose).
//
// Locking: the batch terms are read under the batch mutex alone, before any session lock; the
// proposal takes the session mutex three times, never across the dialog, which the main thread
// shows while the command's worker waits holding no lock.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "blocco/blocco.hpp"
#include "review/review_decisions.hpp"
#include "runtime/request.hpp"
#include "state/errore_comando.hpp"
#include "state/selezione.hpp"
#include "state/session.hpp"
#include "state/state.hpp"
#include "testo/uuid.hpp"

namespace velocarta::commands {

// The session's choices as the batch records them: the codes of the batch boxes whose label the
// session switched off ("nomi_file" among them), and its maximum privacy. Call it with the
// session mutex held.
state::Selezione session_selection(const state::DocumentSession& sessione);

// The file-name terms of every batch row, by class and then by text bytes, without repeats.
// Takes the batch mutex: the caller holds no lock.
std::vector<review::TermineNome> batch_name_terms(blocco::Blocco& blocco);

struct ExportSuggestion {
    std::string file_name;                        // stem, suffix and ".pdf"
    std::optional<std::filesystem::path> folder;  // none: the dialog's own default
    bool nome_ripulito = false;                   // personal data was taken out of the name
};

// documento_sconosciuto when the session is not there (or goes between the locked sections).
// `lingua` picks the placeholders and the generic name: "it", "de", "fr", anything else English.
std::expected<ExportSuggestion, state::ErroreComando> export_default_name(
    state::AppState& stato, const testo::Uuid& id, std::string_view suffisso,
    const std::optional<std::string>& lingua,
    const std::vector<review::TermineNome>& termini_blocco);

// Shows the save dialog (one filter "PDF", the suggested name, the folder only when it is an
// existing folder) on the main thread and waits for it. None when it was cancelled, when no
// shell can show it or the application closes first; `dialogo` when the entry chosen names no
// local file.
std::expected<std::optional<std::filesystem::path>, state::ErroreComando> ask_save_path(
    const runtime::AppHandle& app, std::string nome, std::optional<std::filesystem::path> cartella);

}  // namespace velocarta::commands
