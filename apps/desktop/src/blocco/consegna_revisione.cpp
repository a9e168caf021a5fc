/*
 * Gathers what is needed to open one batch row for review. The row's fields are copied under the
 * batch mutex, and the session is then read in separate steps with that mutex free. The session
 * can therefore be closed between two steps, and the final lookup checks for that once more. A row
 * without a session takes a shorter path, on which its file becomes the one waiting for a
 * password.
 */
#include "blocco/consegna_revisione.hpp"

#include <filesystem>
#include <mutex>
#include <set>
#include <utility>

#include "blocco/errore_blocco.hpp"

namespace velocarta::blocco {
namespace {

// A copy rather than a pointer into righe, because another command may clear the rows once the
// mutex is released.
struct RigaDaRivedere {
    std::optional<testo::Uuid> id_documento;
    std::filesystem::path percorso;
    std::optional<sistema::Identita> identita;
    std::set<MotivoRiga> motivi;
};

std::expected<RigaDaRivedere, ErroreBlocco> riga_da_rivedere(Blocco& blocco,
                                                             std::uint32_t id_riga) {
    const std::lock_guard lock(blocco.mutex);
    if (blocco.dati.in_corso) return std::unexpected(ErroreBlocco::occupato);
    for (const auto& riga : blocco.dati.righe) {
        if (riga.id != id_riga) continue;
        // A row already exported or failed is found but refused here; an id that matches no row
        // falls through to riga_sconosciuta.
        if (riga.stato != StatoRiga::pronto && riga.stato != StatoRiga::fermo) {
            return std::unexpected(ErroreBlocco::riga_non_pronta);
        }
        return RigaDaRivedere{riga.id_documento, riga.percorso, riga.identita, riga.motivi};
    }
    return std::unexpected(ErroreBlocco::riga_sconosciuta);
}

// A session closed meanwhile is the batch's "documento_sconosciuto"; any other failure (a page
// whose size cannot be read) is answered as it is.
state::ErroreComando errore_sessione(state::ErroreComando errore) {
    if (errore.code == "documento_sconosciuto") {
        return batch_error_message(ErroreBlocco::documento_sconosciuto);
    }
    return errore;
}

}  // namespace

std::expected<ConsegnaRevisione, state::ErroreComando> hand_off_row(Blocco& blocco,
                                                                    state::AppState& stato,
                                                                    std::uint32_t id_riga) {
    auto riga = riga_da_rivedere(blocco, id_riga);
    if (!riga) return std::unexpected(batch_error_message(riga.error()));

    ConsegnaRevisione consegna;
    if (!riga->id_documento) {
        // The path is moved out of the local copy, so the batch row keeps its own. riassunto and
        // stato stay empty and are serialized as null.
        state::set_pending_password(stato, std::move(riga->percorso), riga->identita);
        consegna.serve_password = true;
        return consegna;
    }
    const auto& id = *riga->id_documento;
    auto riassunto = state::document_summary(stato, id);
    if (!riassunto) return std::unexpected(errore_sessione(std::move(riassunto.error())));
    auto revisione = review::build_review_state(stato, id);
    if (!revisione) return std::unexpected(errore_sessione(std::move(revisione.error())));
    std::optional<state::StatoRilevazione> rilevazione;
    {
        // The sessions are locked just long enough to copy two values. If the session is gone,
        // rilevazione stays empty.
        auto sezione = state::lock_sessions_foreground(stato);
        if (const auto* sessione = sezione.data().find(id)) {
            consegna.privacy_massima = sessione->privacy_massima;
            rilevazione = sessione->detection_state;
        }
    }
    // Empty means the session was closed after its review state had been built, so the parts
    // already gathered are dropped.
    if (!rilevazione)
        return std::unexpected(batch_error_message(ErroreBlocco::documento_sconosciuto));
    consegna.riassunto = std::move(*riassunto);
    consegna.stato = std::move(*revisione);
    // Both conditions count. A row stopped for its analysis gives false once the session has
    // reached conclusa, and so does an unfinished analysis on a row without that reason.
    consegna.rilevazione_fallita = *rilevazione != state::StatoRilevazione::conclusa &&
                                   riga->motivi.contains(MotivoRiga::rilevazione);
    return consegna;
}

nlohmann::ordered_json serialize_hand_off(const ConsegnaRevisione& consegna) {
    nlohmann::ordered_json json;
    json["riassunto"] = consegna.riassunto ? state::serialize_document_summary(*consegna.riassunto)
                                           : nlohmann::ordered_json(nullptr);
    json["stato"] = consegna.stato ? review::serialize_review_state(*consegna.stato)
                                   : nlohmann::ordered_json(nullptr);
    json["privacy_massima"] = consegna.privacy_massima;
    json["rilevazione_fallita"] = consegna.rilevazione_fallita;
    json["serve_password"] = consegna.serve_password;
    return json;
}

}  // namespace velocarta::blocco
