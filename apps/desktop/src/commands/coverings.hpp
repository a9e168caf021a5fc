#pragma once
// The user's own coverings: an area drawn on a page (`add_redaction`), the lines of a text
// choice, one covering per line (`add_text_redaction`), the removal of any covering, whoever
// made it (`remove_redaction`), and the list as it stands (`list_redactions`). The first three
// answer the document's whole covering list after the change: the viewer replaces its list
// with every answer and builds its undo steps by comparing the lists.
//
// Each command holds the session lock in short foreground sections (the page geometry, each
// insertion, the list), so another command may run between them and the list answered shows
// the state at its own section.
#include <expected>
#include <vector>

#include "review/review_state.hpp"
#include "runtime/arguments.hpp"
#include "runtime/command.hpp"
#include "state/errore_comando.hpp"
#include "state/state.hpp"
#include "testo/rettangolo.hpp"
#include "testo/uuid.hpp"

namespace velocarta::commands {

// The rectangle on a page shown `width` × `height` points: corners ordered, each side held
// within the page. A rectangle beside the page becomes one of zero width or height on its edge
// and is kept as such.
testo::DocumentRect clamp_to_page(const runtime::RectDto& rect, double width, double height);

// Every covering of the document with its origin, read in one foreground section;
// documento_sconosciuto when the document is not open.
std::expected<std::vector<review::RedactionView>, state::ErroreComando> list_redactions_view(
    state::AppState& stato, const testo::Uuid& document_id);

runtime::CommandDefinition add_redaction_command();
runtime::CommandDefinition add_text_redaction_command();
runtime::CommandDefinition remove_redaction_command();
runtime::CommandDefinition list_redactions_command();

std::vector<runtime::CommandDefinition> covering_commands();

}  // namespace velocarta::commands
