#pragma once
// The export's view of a session's redaction: what it paints and whether the user drew it.
#include <cstdint>

#include "testo/rettangolo.hpp"
#include "testo/uuid.hpp"

namespace velocarta::redazione {

// Manual redactions (areas drawn and text marked by the user) are painted as drawn; the others
// (linked to a detected entity, or automatic) are lengthened along their text line first.
enum class OrigineRedazione : std::uint8_t { entita, automatica, manuale };

struct Redaction {
    testo::Uuid id;
    testo::DocumentRect rect;  // points of the displayed page, origin top left, y downwards
    std::uint32_t page = 0;    // counted from 0
    OrigineRedazione source = OrigineRedazione::entita;
};

inline bool manuale(const Redaction& redazione) {
    return redazione.source == OrigineRedazione::manuale;
}

}  // namespace velocarta::redazione
