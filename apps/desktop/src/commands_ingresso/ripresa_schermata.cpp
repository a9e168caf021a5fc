#include "commands_ingresso/ripresa_schermata.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "blocco/vista_selezione.hpp"
#include "pdfium/render.hpp"
#include "review/review_state.hpp"
#include "state/document_summary.hpp"
#include "state/tenuta_lunga.hpp"
#include "testo/unicode.hpp"

namespace velocarta::commands_ingresso {
namespace {

using runtime::Arg;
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

// What the sessions hold of the document shown, read in one go.
struct Letto {
    state::DocumentSummary riassunto;
    std::filesystem::path percorso;
    review::ReviewState revisione;
    bool privacy_massima = false;
    state::StatoRilevazione stato = state::StatoRilevazione::non_eseguita;
    bool in_esportazione = false;
    std::optional<std::filesystem::path> esportato;
    bool invariato = false;
    std::optional<state::FattiFile> fatti;
};

std::optional<Letto> leggi_documento(const state::SessionData& dati, const testo::Uuid& id) {
    const auto* sessione = dati.find(id);
    if (sessione == nullptr) return std::nullopt;
    auto riassunto = state::session_summary(*sessione, id);
    if (!riassunto) return std::nullopt;
    Letto letto{.riassunto = std::move(*riassunto),
                .percorso = sessione->path,
                .revisione = review::review_state_of(*sessione),
                .privacy_massima = sessione->privacy_massima,
                .stato = sessione->detection_state,
                .in_esportazione = sessione->exports_running > 0,
                .esportato = std::nullopt,
                .invariato = false,
                .fatti = sessione->file_facts};
    if (const auto file = dati.last_exports.find(id); file != dati.last_exports.end()) {
        letto.esportato = file->second;
        const auto& scritto = sessione->exported_content;
        letto.invariato = scritto && scritto->redactions == sessione->redactions &&
                          scritto->privacy_massima == sessione->privacy_massima;
    }
    return letto;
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
// never ran) and what became of its exports.
nlohmann::ordered_json documento_json(Letto letto) {
    // Read from the file only for a document no summary was made of yet.
    state::apply_file_facts(letto.riassunto,
                            letto.fatti ? *letto.fatti : state::read_file_facts(letto.percorso));
    nlohmann::ordered_json json;
    json["riassunto"] = state::serialize_document_summary(letto.riassunto);
    json["stato"] = review::serialize_review_state(letto.revisione);
    json["privacy_massima"] = letto.privacy_massima;
    json["rilevazione_fallita"] = letto.stato == state::StatoRilevazione::fallita;
    json["in_analisi"] = letto.stato == state::StatoRilevazione::in_corso;
    json["da_analizzare"] = letto.stato == state::StatoRilevazione::non_eseguita;
    json["in_esportazione"] = letto.in_esportazione;
    json["ultimo_export"] = letto.esportato ? ultimo_export(*letto.esportato, letto.invariato)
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

nlohmann::ordered_json ripresa(ingresso::StatoIngresso& ingresso, state::AppState& stato,
                               blocco::Blocco& blocco) {
    std::optional<ingresso::DocumentoMostrato> mostrato;
    ingresso::SceltePagina scelte;
    {
        const std::lock_guard lock(ingresso.mutex_schermo);
        mostrato = ingresso.documento_mostrato;
        scelte = ingresso.scelte;
    }
    // The sessions are read beside an export that holds them for long: the page comes back at
    // once, not once the file is written.
    std::optional<Letto> letto;
    bool password = false;
    state::read_sessions_without_waiting(stato, [&](const state::SessionData& dati) {
        if (mostrato) letto = leggi_documento(dati, mostrato->id);
        password = dati.pending_password.has_value();
    });
    nlohmann::ordered_json json;
    json["schermata"] = nome_schermata(ingresso.schermata.load(std::memory_order_acquire));
    json["documento"] = nullptr;
    json["documento_perso"] = nullptr;
    if (letto) {
        json["documento"] = documento_json(std::move(*letto));
    } else if (mostrato) {
        json["documento_perso"] = mostrato->nome;
    }
    json["dpi"] = scelte.dpi ? nlohmann::ordered_json(*scelte.dpi) : nullptr;
    json["modo"] = nullptr;
    if (scelte.modo) {
        const auto trovato = std::ranges::find(MODI, *scelte.modo, &NomeModo::modo);
        if (trovato != MODI.end()) json["modo"] = trovato->nome;
    }
    // The question of the document that waits is asked again: the user chose to open it, and
    // with no dialog to answer or cancel every later opening would be refused.
    json["password_in_attesa"] = password;
    // The batch as it is now, without the checks of its ready rows against their documents,
    // which wait for the sessions: the batch screen comes back at once too.
    json["blocco"] = blocco::serialize_selection_view(blocco::build_selection_view(blocco));
    return json;
}

runtime::CommandDefinition ripresa_schermata_command() {
    return runtime::define_command(
        "ripresa_schermata", {StateKey::state, StateKey::ingresso, StateKey::blocco},
        runtime::arguments(), [](const CommandContext& context) -> BodyResult {
            return runtime::json_answer(
                ripresa(*context.states.ingresso, *context.states.state, *context.states.blocco));
        });
}

runtime::CommandDefinition ripresa_lavori_command() {
    return runtime::define_command("ripresa_lavori", {StateKey::ingresso}, runtime::arguments(),
                                   [](const CommandContext& context) -> BodyResult {
                                       return runtime::json_answer(ingresso::serialize_resumed_work(
                                           context.states.ingresso->lavori.da_riprendere()));
                                   });
}

runtime::CommandDefinition lavoro_ricevuto_command() {
    return runtime::define_command(
        "lavoro_ricevuto", {StateKey::ingresso}, runtime::arguments(Arg<std::string>{"lavoro"}),
        [](const CommandContext& context, const std::string& lavoro) -> BodyResult {
            context.states.ingresso->lavori.ricevuta(lavoro);
            return runtime::json_answer(nullptr);
        });
}

}  // namespace velocarta::commands_ingresso
