#pragma once
// ModoIngresso: what the caller of an intake job wants.
#include <cstdint>

namespace velocarta::ingresso {

enum class ModoIngresso : std::uint8_t {
    // A single PDF, JPEG or PNG given alone opens as one document; anything else is a new batch.
    apertura = 0,
    // Always a new batch, never a single document.
    blocco_nuovo = 1,
    // Adds to the batch when it has rows, else a new batch.
    blocco_aggiunta = 2,
};

}  // namespace velocarta::ingresso
