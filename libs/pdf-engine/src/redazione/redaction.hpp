#pragma once
// A redaction of a document session: the area it covers, its page and where it comes from. The
// session keeps them in insertion order; the export reads the area, the page and whether the
// user drew it, and changes none of them.
#include <cstdint>
#include <ostream>

#include "testo/rettangolo.hpp"
#include "testo/uuid.hpp"

namespace velocarta::redazione {

// The id of one redaction, never confused with the id of an entity or a document.
struct RedactionId {
    testo::Uuid uuid;
    friend auto operator<=>(const RedactionId&, const RedactionId&) = default;
};

inline void PrintTo(const RedactionId& id, std::ostream* os) {
    *os << "RedactionId(" << testo::testo_uuid(id.uuid) << ")";
}

// Manual redactions (areas drawn and text marked by the user) are painted as drawn; the others
// (linked to a detected entity, or automatic) are lengthened along their text line first.
enum class OrigineRedazione : std::uint8_t { entita, automatica, manuale };

struct Redaction {
    RedactionId id;
    testo::DocumentRect rect;  // points of the displayed page, origin top left, y downwards
    std::uint32_t page = 0;    // counted from 0
    OrigineRedazione source = OrigineRedazione::entita;
    testo::Uuid entita{};  // the linked entity's id when source is entita
    friend bool operator==(const Redaction&, const Redaction&) = default;
};

inline bool manuale(const Redaction& redazione) {
    return redazione.source == OrigineRedazione::manuale;
}

// Linked to the entity with this id.
inline bool collegata_a(const Redaction& redazione, const testo::Uuid& entita) {
    return redazione.source == OrigineRedazione::entita && redazione.entita == entita;
}

}  // namespace velocarta::redazione
