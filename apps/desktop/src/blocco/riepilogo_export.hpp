#pragma once
// What the batch screen shows once a destination folder is chosen: how many rows will be
// exported, how many still wait for a look, and the selection they were prepared with.
#include <cstdint>
#include <expected>
#include <vector>

#include <nlohmann/json.hpp>

#include "blocco/blocco.hpp"
#include "blocco/errore_blocco.hpp"
#include "state/selezione.hpp"

namespace velocarta::blocco {

struct RiepilogoExport {
    std::uint64_t pronti = 0;
    std::uint64_t da_controllare = 0;       // stopped rows
    state::Selezione selezione;             // the frozen one, `avviso` none
    std::vector<std::uint32_t> ids_pronti;  // in row order
};

// `nessuna_preparazione` without a frozen selection. The caller holds the batch mutex.
std::expected<RiepilogoExport, ErroreBlocco> batch_summary(const DatiBlocco& dati);

// {pronti, da_controllare, selezione, ids_pronti}.
nlohmann::ordered_json serialize_batch_summary(const RiepilogoExport& riepilogo);

}  // namespace velocarta::blocco
