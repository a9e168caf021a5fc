#pragma once
// EsitoIngresso: how one intake job ended, as the page receives it from the intake commands and
// the event "ingresso-esito": one document opened, rows of the batch, or nothing with the list
// of what was not taken in.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "blocco/vista_blocco.hpp"
#include "ingresso/voce_non_trattata.hpp"
#include "state/document_summary.hpp"

namespace velocarta::commands_ingresso {

enum class TipoEsito : std::uint8_t { singolo, blocco, nessuno };

// "singolo", "blocco", "nessuno".
std::string_view codice_esito(TipoEsito tipo);

struct EsitoIngresso {
    TipoEsito esito = TipoEsito::nessuno;
    std::optional<state::DocumentSummary> documento;  // for `singolo`
    std::optional<blocco::VistaBlocco> blocco;        // for `blocco`
    // For `nessuno`, names cleaned; empty otherwise (the batch view carries the batch's list).
    std::vector<ingresso::VoceNonTrattata> non_trattati;
    std::uint64_t residui = 0;        // junk names this job skipped
    std::uint64_t documenti = 0;      // documents it found, duplicates of batch rows included
    std::uint64_t byte_estratti = 0;  // bytes it read out of archive entries
};

// {esito, documento, blocco, non_trattati, residui, documenti, byte_estratti}, absent records
// as null.
nlohmann::ordered_json serialize_intake_outcome(const EsitoIngresso& esito);

}  // namespace velocarta::commands_ingresso
