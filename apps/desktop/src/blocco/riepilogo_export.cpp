/*
 * Counts a batch's ready and stopped rows, collects the ids of the ready ones beside the frozen
 * selection, and turns the result into ordered JSON.
 */
#include "blocco/riepilogo_export.hpp"

#include "blocco/selezione_salvata.hpp"

namespace velocarta::blocco {

std::expected<RiepilogoExport, ErroreBlocco> batch_summary(const DatiBlocco& dati) {
    if (!dati.selezione_congelata) return std::unexpected(ErroreBlocco::nessuna_preparazione);
    RiepilogoExport riepilogo;
    // The copy carries no `avviso`, whatever the frozen selection held, so the JSON shows null
    // there.
    riepilogo.selezione = selection_record(*dati.selezione_congelata, std::nullopt);
    // Rows in other states count in neither number, so the two need not add up to the batch.
    for (const auto& riga : dati.righe) {
        if (riga.stato == StatoRiga::pronto) {
            ++riepilogo.pronti;
            riepilogo.ids_pronti.push_back(riga.id);
        } else if (riga.stato == StatoRiga::fermo) {
            ++riepilogo.da_controllare;
        }
    }
    return riepilogo;
}

nlohmann::ordered_json serialize_batch_summary(const RiepilogoExport& riepilogo) {
    nlohmann::ordered_json json;
    json["pronti"] = riepilogo.pronti;
    json["da_controllare"] = riepilogo.da_controllare;
    json["selezione"] = serialize_selection(riepilogo.selezione);
    json["ids_pronti"] = riepilogo.ids_pronti;
    return json;
}

}  // namespace velocarta::blocco
