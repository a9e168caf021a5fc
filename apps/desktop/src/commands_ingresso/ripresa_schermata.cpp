#include "commands_ingresso/ripresa_schermata.hpp"

#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "review/review_state.hpp"
#include "state/document_summary.hpp"

namespace velocarta::commands_ingresso {
namespace {

using runtime::BodyResult;
using runtime::CommandContext;
using runtime::StateKey;

std::string_view nome_schermata(ingresso::Schermata schermata) {
    switch (schermata) {
        case ingresso::Schermata::documento:
            return "documento";
        case ingresso::Schermata::blocco:
            return "blocco";
        case ingresso::Schermata::iniziale:
            break;
    }
    return "iniziale";
}

struct Rilevazione {
    bool privacy_massima = false;
    state::StatoRilevazione stato = state::StatoRilevazione::non_eseguita;
};

std::optional<Rilevazione> rilevazione_di(state::AppState& stato, const testo::Uuid& id) {
    auto sezione = state::lock_sessions_foreground(stato);
    const auto* sessione = sezione.data().find(id);
    if (sessione == nullptr) return std::nullopt;
    return Rilevazione{sessione->privacy_massima, sessione->detection_state};
}

// The document's record as a batch row hands it over, plus whether its analysis still runs (or
// never ran); none when its session is gone.
std::optional<nlohmann::ordered_json> documento_di(state::AppState& stato, const testo::Uuid& id) {
    const auto rilevazione = rilevazione_di(stato, id);
    if (!rilevazione) return std::nullopt;
    auto riassunto = state::document_summary(stato, id);
    if (!riassunto) return std::nullopt;
    auto revisione = review::build_review_state(stato, id);
    if (!revisione) return std::nullopt;
    nlohmann::ordered_json json;
    json["riassunto"] = state::serialize_document_summary(*riassunto);
    json["stato"] = review::serialize_review_state(*revisione);
    json["privacy_massima"] = rilevazione->privacy_massima;
    json["rilevazione_fallita"] = rilevazione->stato == state::StatoRilevazione::fallita;
    json["in_analisi"] = rilevazione->stato == state::StatoRilevazione::in_corso;
    json["da_analizzare"] = rilevazione->stato == state::StatoRilevazione::non_eseguita;
    return json;
}

}  // namespace

void ricorda_documento_mostrato(ingresso::StatoIngresso& ingresso, state::AppState& stato,
                                const std::optional<testo::Uuid>& id) {
    std::optional<ingresso::DocumentoMostrato> mostrato;
    if (id) {
        auto sezione = state::lock_sessions_foreground(stato);
        if (const auto* sessione = sezione.data().find(*id)) {
            mostrato = ingresso::DocumentoMostrato{*id, state::document_file_name(*sessione)};
        }
    }
    const std::lock_guard lock(ingresso.mutex_schermo);
    // The same document named again keeps the name it had when it came.
    if (mostrato || !id) ingresso.documento_mostrato = std::move(mostrato);
}

nlohmann::ordered_json ripresa(ingresso::StatoIngresso& ingresso, state::AppState& stato) {
    std::optional<ingresso::DocumentoMostrato> mostrato;
    {
        const std::lock_guard lock(ingresso.mutex_schermo);
        mostrato = ingresso.documento_mostrato;
    }
    nlohmann::ordered_json json;
    json["schermata"] = nome_schermata(ingresso.schermata.load(std::memory_order_acquire));
    json["documento"] = nullptr;
    json["documento_perso"] = nullptr;
    if (mostrato) {
        if (auto documento = documento_di(stato, mostrato->id)) {
            json["documento"] = std::move(*documento);
        } else {
            json["documento_perso"] = mostrato->nome;
        }
    }
    return json;
}

runtime::CommandDefinition ripresa_schermata_command() {
    return runtime::define_command(
        "ripresa_schermata", {StateKey::state, StateKey::ingresso}, runtime::arguments(),
        [](const CommandContext& context) -> BodyResult {
            return runtime::json_answer(ripresa(*context.states.ingresso, *context.states.state));
        });
}

}  // namespace velocarta::commands_ingresso
