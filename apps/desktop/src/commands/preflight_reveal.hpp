#pragma once
// Two small commands of the document screen. `preflight_document` looks for text the PDF hides
// under flat drawn shapes while it stays readable, and answers the zones worth a warning;
// `mostra_export` shows the document's last export selected in the file manager, also after
// the document was closed.
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/command.hpp"
#include "testo/rettangolo.hpp"

namespace velocarta::commands {

struct PrevoloZona {
    std::uint32_t page = 0;  // counted from 1
    testo::DocumentRect rect;
};

struct PrevoloEsito {
    bool misura_valida = false;  // every page was measured
    std::uint32_t pagine = 0;
    std::uint32_t pagine_fallite = 0;
    std::vector<PrevoloZona> zone;  // by page, then by top edge
};

// Writes the key `zone`: [{page, rect}].
void serialize_prevolo_zones(const std::vector<PrevoloZona>& zone, nlohmann::ordered_json& json);

// {misura_valida, pagine, pagine_fallite, zone_segnalate, zone}.
nlohmann::ordered_json serialize_prevolo_esito(const PrevoloEsito& esito);

runtime::CommandDefinition preflight_document_command();
runtime::CommandDefinition mostra_export_command();

std::vector<runtime::CommandDefinition> preflight_reveal_commands();

}  // namespace velocarta::commands
