#pragma once
// A term looked for on every page of a document: `count_everywhere` only counts its occurrences
// (the viewer shows the number beside the words chosen in text mode) and changes nothing;
// `redact_everywhere` makes every occurrence a finding of kind cercato_da_te, accepted at once
// with one covering per box, and stores the term so that a new analysis searches it again.
//
// A term covered before is answered from the session's findings and no page is read: the
// findings counted are those of the term's own searches (its cover and each analysis's search
// of it since), told by their search ids. Comparing the findings' normalised values with the
// term instead would miss every finding where the term matched part of a word (after a hyphen
// or an apostrophe), whose value is the whole word.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/command.hpp"
#include "state/errore_comando.hpp"
#include "state/session.hpp"
#include "testo/entita.hpp"
#include "testo/uuid.hpp"

namespace velocarta::commands {

// The fewest characters other than white space that a term must hold.
inline constexpr std::uint32_t MIN_TERM_CHARACTERS = 3;

// {parametro, termine_troppo_corto, params {min: "3"}, "il termine dev'essere lungo almeno 3
// caratteri, spazi esclusi"}.
state::ErroreComando termine_troppo_corto_error();

// The findings of the term on one page: in the words a search reads there and, where the OCR
// read some of the page's words otherwise than its text layer, in the page's words as the OCR
// corrected them, joined with those they agree with. A page whose text cannot be read gives
// none. The caller holds the session mutex.
std::vector<testo::Entita> search_document_words(const state::DocumentSession& session,
                                                 std::uint32_t page, std::string_view term,
                                                 const testo::Uuid& search_id);

// The findings of one search on every page, in page order.
std::vector<testo::Entita> search_document(const state::DocumentSession& session,
                                           std::string_view term, const testo::Uuid& search_id);

// For a term whose comparison form is that of a stored term: the number of the session's
// findings (any decision) made by that term's searches; none for a term not covered before.
std::optional<std::uint64_t> covered_before_count(const state::DocumentSession& session,
                                                  std::string_view term);

runtime::CommandDefinition count_everywhere_command();
runtime::CommandDefinition redact_everywhere_command();

std::vector<runtime::CommandDefinition> search_commands();

}  // namespace velocarta::commands
