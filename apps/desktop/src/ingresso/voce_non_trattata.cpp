/*
 * Turns the items an intake left out into JSON for the interface, with each reason sent as a text
 * code.
 */
#include "ingresso/voce_non_trattata.hpp"

#include <array>

namespace velocarta::ingresso {
namespace {

// The position is the enumerator's value, so "doppione" must stay at index 8; a new reason needs
// its code at the matching place.
constexpr std::array<std::string_view, 16> CODICI{
    "tipo_non_supportato",    "archivio_con_password",  "cifratura_non_supportata",
    "archivio_danneggiato",   "archivio_troppo_grande", "cartella_troppo_grande",
    "voce_pericolosa",        "link_simbolico",         "doppione",
    "tipo_non_riconosciuto",  "foto_troppo_grande",     "foto_non_leggibile",
    "cartella_illeggibile",   "metodo_non_supportato",  "voce_speciale",
    "archivio_autoestraente",
};

}  // namespace

std::string_view codice_motivo_non_trattato(MotivoNonTrattato motivo) {
    return CODICI.at(static_cast<std::size_t>(motivo));
}

std::span<const std::string_view> codici_motivo_non_trattato() {
    return CODICI;
}

nlohmann::ordered_json serialize_not_handled(const std::vector<VoceNonTrattata>& voci) {
    // Created as an array so that no items give [] and not null.
    auto elenco = nlohmann::ordered_json::array();
    for (const auto& voce : voci) {
        nlohmann::ordered_json oggetto;
        oggetto["origine"] = voce.origine;
        oggetto["motivo"] = codice_motivo_non_trattato(voce.motivo);
        // The key is present even without a detail, with null as its value.
        oggetto["dettaglio"] = voce.dettaglio ? nlohmann::ordered_json(*voce.dettaglio) : nullptr;
        elenco.push_back(std::move(oggetto));
    }
    return elenco;
}

}  // namespace velocarta::ingresso
