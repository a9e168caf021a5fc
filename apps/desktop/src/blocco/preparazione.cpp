#include "blocco/preparazione.hpp"

#include "review/review_state.hpp"

namespace velocarta::blocco {

std::set<MotivoRiga> row_reasons(const state::DocumentSession& sessione) {
    std::set<MotivoRiga> motivi;
    if (sessione.detection_state != state::StatoRilevazione::conclusa ||
        sessione.pages_not_analyzed != 0) {
        motivi.insert(MotivoRiga::rilevazione);
    }
    if (!review::pagine_dense(sessione.entities).empty()) motivi.insert(MotivoRiga::densita);
    if (!sessione.pages_without_text.empty()) motivi.insert(MotivoRiga::senza_testo);
    if (!sessione.pages_ocr.empty()) motivi.insert(MotivoRiga::ocr);
    if (!sessione.pages_ocr_incomplete.empty()) motivi.insert(MotivoRiga::ocr_incompleta);
    if (sessione.filled_form_fields != 0) motivi.insert(MotivoRiga::modulo);
    if (!sessione.pages_drawn_data.empty()) motivi.insert(MotivoRiga::disegnata);
    if (!sessione.pages_drawn_unread.empty() || !sessione.pages_ink_unread.empty()) {
        motivi.insert(MotivoRiga::disegnata_non_letta);
    }
    return motivi;
}

}  // namespace velocarta::blocco
