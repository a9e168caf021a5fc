#pragma once
// Opening a PDF into a new document session: chosen in the file dialog (`open_document`), handed
// over by the system (`apri_da_sistema`), or the one document that waits for its password
// (`open_document_with_password`). Each answers the new session's DocumentSummary.
//
// A protected PDF opened without a password becomes the one document that waits for it, in
// place of any earlier one. A password is used for one attempt only: it is never stored or
// traced, and its buffer is wiped once the attempt is over.
#include <expected>
#include <filesystem>
#include <vector>

#include "runtime/command.hpp"
#include "state/document_summary.hpp"
#include "state/errore_comando.hpp"
#include "state/state.hpp"

namespace velocarta::commands {

// Opens `path` (no password) and registers it: the summary, or password_richiesta (the path
// then waits for its password), or the engine's error (a document without pages is pdf_vuoto
// and leaves no session).
std::expected<state::DocumentSummary, state::ErroreComando> open_into_session(
    state::AppState& stato, std::filesystem::path path);

runtime::CommandDefinition open_document_command();
runtime::CommandDefinition apri_da_sistema_command();
runtime::CommandDefinition open_document_with_password_command();

std::vector<runtime::CommandDefinition> opening_commands();

}  // namespace velocarta::commands
