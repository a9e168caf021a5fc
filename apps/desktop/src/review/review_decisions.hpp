#pragma once
// The user's decisions: covering one finding or not, switching a whole kind box off or on,
// applying the batch's saved selection to a document, and the values an output file name must
// not show. Every operation runs with the session mutex held by its caller.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "state/selezione.hpp"
#include "state/session.hpp"
#include "testo/entita.hpp"

namespace velocarta::review {

// Accepted: decision redact and one new redaction linked to the entity per box, in box order;
// rejected: decision keep and none. The entity's earlier linked redactions go either way (the
// others keep their order) and the new ones come last. False, with nothing changed, when the
// session has no entity with that id.
bool session_set_entity_review(state::DocumentSession& session, const testo::Uuid& entity_id,
                               bool accepted);

// Records the box label as on or off (any label, known or not) and accepts or rejects every
// entity of that box, also those the user decided one by one. Manual redactions stay.
void session_set_type_enabled(state::DocumentSession& session, std::string_view label,
                              bool enabled);

// Switches off every kind box whose code the selection lists and takes over its maximum privacy.
void apply_batch_selection(state::DocumentSession& session, const state::Selezione& selezione);

// A value an output file name must not show, with the family of its placeholder (0 to 10).
struct TermineNome {
    std::uint8_t classe = 0;
    std::string testo;
    friend auto operator<=>(const TermineNome&, const TermineNome&) = default;
};

// The texts (trimmed, not blank) of the entities whose box code is not in `disabled_codes`, with
// their class, sorted by class and then by text bytes, without repeats. Postcodes and QR codes
// have no class and never appear.
std::vector<TermineNome> file_name_kinds(const std::vector<testo::Entita>& entities,
                                         const std::set<std::string>& disabled_codes);

}  // namespace velocarta::review
