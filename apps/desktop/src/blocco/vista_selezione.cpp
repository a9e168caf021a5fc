/*
 * Joins a fresh read of the saved selection with the current batch view, and adds the list of
 * available boxes when the result is turned into JSON.
 */
#include "blocco/vista_selezione.hpp"

#include "blocco/selezione_salvata.hpp"
#include "review/kind_boxes.hpp"

namespace velocarta::blocco {

VistaSelezione build_selection_view(Blocco& blocco) {
    // Read before the batch view takes the mutex, so the batch is not locked while the disk is
    // accessed.
    auto selezione = read_saved_selection(selection_file_path());
    return VistaSelezione{build_batch_view(blocco), std::move(selezione)};
}

nlohmann::ordered_json serialize_selection_view(const VistaSelezione& vista) {
    auto caselle = nlohmann::ordered_json::array();
    // The boxes carry only code and label; which ones are off is told by the codes in `selezione`.
    for (const auto& casella : review::batch_check_boxes()) {
        nlohmann::ordered_json oggetto;
        oggetto["codice"] = casella.code;
        oggetto["etichetta"] = casella.label;
        caselle.push_back(std::move(oggetto));
    }
    nlohmann::ordered_json json;
    json["blocco"] = serialize_batch_view(vista.blocco);
    json["selezione"] = serialize_selection(vista.selezione);
    json["caselle"] = std::move(caselle);
    return json;
}

}  // namespace velocarta::blocco
