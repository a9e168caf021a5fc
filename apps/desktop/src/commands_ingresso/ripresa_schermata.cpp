#include "commands_ingresso/ripresa_schermata.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "pdfium/render.hpp"
#include "review/review_state.hpp"
#include "state/document_summary.hpp"
#include "testo/unicode.hpp"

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
    bool in_esportazione = false;
    std::optional<std::filesystem::path> esportato;
    bool invariato = false;
};

std::optional<Rilevazione> rilevazione_di(state::AppState& stato, const testo::Uuid& id) {
    auto sezione = state::lock_sessions_foreground(stato);
    auto& dati = sezione.data();
    const auto* sessione = dati.find(id);
    if (sessione == nullptr) return std::nullopt;
    Rilevazione rilevazione;
    rilevazione.privacy_massima = sessione->privacy_massima;
    rilevazione.stato = sessione->detection_state;
    rilevazione.in_esportazione = sessione->exports_running > 0;
    if (const auto file = dati.last_exports.find(id); file != dati.last_exports.end()) {
        rilevazione.esportato = file->second;
        const auto& scritto = sessione->exported_content;
        rilevazione.invariato = scritto && scritto->redactions == sessione->redactions &&
                                scritto->privacy_massima == sessione->privacy_massima;
    }
    return rilevazione;
}

// The last export's file and folder as the export report names them.
nlohmann::ordered_json ultimo_export(const std::filesystem::path& file, bool invariato) {
    nlohmann::ordered_json json;
    json["file_name"] = testo::utf8_ben_formato(file.filename().native());
    json["directory"] = testo::utf8_ben_formato(file.parent_path().native());
    json["invariato"] = invariato;
    return json;
}

// The document's record as a batch row hands it over, plus whether its analysis still runs (or
// never ran) and what became of its exports; none when its session is gone.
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
    json["in_esportazione"] = rilevazione->in_esportazione;
    json["ultimo_export"] = rilevazione->esportato
                                ? ultimo_export(*rilevazione->esportato, rilevazione->invariato)
                                : nlohmann::ordered_json(nullptr);
    return json;
}

struct NomeModo {
    std::string_view nome;
    ingresso::ModoPagina modo;
};
constexpr std::array<NomeModo, 3> MODI{{{"seleziona", ingresso::ModoPagina::seleziona},
                                        {"area", ingresso::ModoPagina::area},
                                        {"testo", ingresso::ModoPagina::testo}}};

bool password_in_attesa(state::AppState& stato) {
    state::SessionLock sessioni(stato);
    return sessioni.data().pending_password.has_value();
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

void ricorda_scelte(ingresso::StatoIngresso& ingresso, std::optional<std::uint32_t> dpi,
                    std::optional<std::string_view> modo) {
    ingresso::SceltePagina scelte;
    if (dpi && *dpi >= pdf::MIN_DPI && *dpi <= pdf::MAX_DPI) scelte.dpi = dpi;
    if (modo) {
        const auto trovato = std::ranges::find(MODI, *modo, &NomeModo::nome);
        if (trovato != MODI.end()) scelte.modo = trovato->modo;
    }
    const std::lock_guard lock(ingresso.mutex_schermo);
    ingresso.scelte = scelte;
}

nlohmann::ordered_json ripresa(ingresso::StatoIngresso& ingresso, state::AppState& stato) {
    std::optional<ingresso::DocumentoMostrato> mostrato;
    ingresso::SceltePagina scelte;
    {
        const std::lock_guard lock(ingresso.mutex_schermo);
        mostrato = ingresso.documento_mostrato;
        scelte = ingresso.scelte;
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
    json["dpi"] = scelte.dpi ? nlohmann::ordered_json(*scelte.dpi) : nullptr;
    json["modo"] = nullptr;
    if (scelte.modo) {
        const auto trovato = std::ranges::find(MODI, *scelte.modo, &NomeModo::modo);
        if (trovato != MODI.end()) json["modo"] = trovato->nome;
    }
    // The question of the document that waits is asked again: the user chose to open it, and
    // with no dialog to answer or cancel every later opening would be refused.
    json["password_in_attesa"] = password_in_attesa(stato);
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
