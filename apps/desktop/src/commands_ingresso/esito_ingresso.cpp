/*
 * Writes an intake outcome as one JSON object in which each key is present whatever the outcome.
 */
#include "commands_ingresso/esito_ingresso.hpp"

#include <array>

namespace velocarta::commands_ingresso {
namespace {

// Indexed by the value of `TipoEsito`, so the order must follow the enumeration: `blocco` is 1 and
// gives "blocco". A value added there needs its code here, or `at` throws.
constexpr std::array<std::string_view, 3> CODICI{"singolo", "blocco", "nessuno"};

}  // namespace

std::string_view codice_esito(TipoEsito tipo) {
    return CODICI.at(static_cast<std::size_t>(tipo));
}

nlohmann::ordered_json serialize_intake_outcome(const EsitoIngresso& esito) {
    nlohmann::ordered_json json;
    json["esito"] = codice_esito(esito.esito);
    json["documento"] = esito.documento ? state::serialize_document_summary(*esito.documento)
                                        : nlohmann::ordered_json(nullptr);
    json["blocco"] = esito.blocco ? blocco::serialize_batch_view(*esito.blocco)
                                  : nlohmann::ordered_json(nullptr);
    json["non_trattati"] = ingresso::serialize_not_handled(esito.non_trattati);
    json["residui"] = esito.residui;
    json["documenti"] = esito.documenti;
    json["byte_estratti"] = esito.byte_estratti;
    return json;
}

}  // namespace velocarta::commands_ingresso
