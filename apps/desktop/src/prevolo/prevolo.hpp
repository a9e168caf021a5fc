#pragma once
// The preflight: for every page of an open document, the zones where readable text lies under a
// flat drawn area, the kind of hiding a viewer does not show. It runs after the analysis in the
// document screen and in the batch preparation, both at 150 dpi.
#include <cstdint>
#include <optional>
#include <vector>

#include "prevolo/zone.hpp"
#include "state/state.hpp"
#include "testo/uuid.hpp"

namespace velocarta::prevolo {

struct MisuraPrevolo {
    std::uint32_t pages = 0;
    std::uint32_t pages_failed = 0;   // text or image could not be read
    std::vector<ZonaMisurata> zones;  // every page's zones, page by page
};

// None when the session does not exist at the start or is closed during the run. Yields to
// interactive requests before every page and holds the session mutex for one page at a time.
std::optional<MisuraPrevolo> esegui_prevolo(state::AppState& stato, const testo::Uuid& id,
                                            std::uint32_t dpi);

}  // namespace velocarta::prevolo
