/*
 * Builds the list of kind boxes once from the table of entity kinds and translates selected codes
 * into labels by walking that list.
 */
#include "review/kind_boxes.hpp"

#include <algorithm>

#include "testo/tipo_entita.hpp"

namespace velocarta::review {

const std::vector<CheckBox>& batch_check_boxes() {
    // Built on the first call, which the language makes thread-safe for a local static; the
    // returned reference stays valid afterwards.
    static const std::vector<CheckBox> caselle = [] {
        std::vector<CheckBox> elenco;
        for (const auto& riga : testo::TIPI_ENTITA) {
            if (riga.tipo == testo::Tipo::cercato_da_te) continue;
            const testo::TipoEntita tipo(riga.tipo);
            const CheckBox casella{testo::chiave_casella(tipo), testo::etichetta_casella(tipo)};
            // Kinds that share a box yield the same code and label, so only the first adds it and
            // sets its position.
            if (std::find(elenco.begin(), elenco.end(), casella) == elenco.end()) {
                elenco.push_back(casella);
            }
        }
        elenco.push_back({CODICE_NOMI_FILE, ETICHETTA_NOMI_FILE});
        return elenco;
    }();
    return caselle;
}

std::set<std::string> batch_name_match(const std::set<std::string>& codes) {
    std::set<std::string> etichette;
    for (const auto& casella : batch_check_boxes()) {
        if (codes.contains(std::string(casella.code))) etichette.emplace(casella.label);
    }
    return etichette;
}

}  // namespace velocarta::review
