#pragma once
// The hand-off of one prepared row to the document screen: the session the preparation made,
// with the frozen selection already applied, or, for a PDF that waits for its password, the
// path the password command will open.
#include <cstdint>
#include <expected>
#include <optional>

#include <nlohmann/json.hpp>

#include "blocco/blocco.hpp"
#include "review/review_state.hpp"
#include "state/document_summary.hpp"
#include "state/errore_comando.hpp"
#include "state/state.hpp"

namespace velocarta::blocco {

struct ConsegnaRevisione {
    std::optional<state::DocumentSummary> riassunto;
    std::optional<review::ReviewState> stato;
    bool privacy_massima = false;
    // The analysis did not conclude and the row was stopped for it.
    bool rilevazione_fallita = false;
    // The row has no session: its PDF waits for a password.
    bool serve_password = false;
};

// `occupato` while a job runs, `riga_sconosciuta`, `riga_non_pronta` for a row neither ready nor
// stopped, `documento_sconosciuto` when its session was closed meanwhile. A row without a
// session makes its file the one whose password is awaited. The row itself is left as it is.
std::expected<ConsegnaRevisione, state::ErroreComando> hand_off_row(Blocco& blocco,
                                                                    state::AppState& stato,
                                                                    std::uint32_t id_riga);

// {riassunto, stato, privacy_massima, rilevazione_fallita, serve_password}.
nlohmann::ordered_json serialize_hand_off(const ConsegnaRevisione& consegna);

}  // namespace velocarta::blocco
