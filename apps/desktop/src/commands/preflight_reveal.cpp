/*
 * Answers the preflight of an open document as JSON, and shows a document's last export in the
 * file manager. The preflight body runs the measurement, filters its zones, renumbers their pages
 * and passes the result to the serializers. The export body copies the recorded path under the
 * session lock and calls the file manager only once the lock is released.
 */
#include "commands/preflight_reveal.hpp"

#include <limits>
#include <optional>
#include <utility>

#include "blocco/mostra.hpp"
#include "commands/session_access.hpp"
#include "prevolo/prevolo.hpp"
#include "review/review_state.hpp"
#include "runtime/trace.hpp"

namespace velocarta::commands {
namespace {

using runtime::BodyResult;
using runtime::CommandContext;
using runtime::StateKey;

// The resolution of the preflight: enough for the colour under a word box.
constexpr std::uint32_t DPI_PREVOLO = 150;

// Turns an index from 0 into a page number from 1: 0 becomes 1 and 11 becomes 12. The largest
// value stays as it is, because adding one would wrap it to 0.
std::uint32_t page_from_one(std::uint32_t indice) {
    return indice == std::numeric_limits<std::uint32_t>::max() ? indice : indice + 1;
}

BodyResult preflight_document_body(const CommandContext& context, testo::Uuid id) {
    runtime::trace_command("preflight_document inizio");
    // The preflight locks the sessions one page at a time and yields to interactive commands
    // between pages; this task holds nothing of its own.
    const auto misura = prevolo::esegui_prevolo(app_state(context), id, DPI_PREVOLO);
    // An empty result is answered as a document that is not open; pages that failed are counted in
    // the result instead.
    if (!misura) return std::unexpected(state::error_documento_non_aperto());
    runtime::trace_command("preflight_document fine");

    // A single failed page makes the whole measurement invalid, yet the zones found are still
    // answered, so a reader must check the flag before taking an empty list as a clear result.
    PrevoloEsito esito{.misura_valida = misura->pages_failed == 0,
                       .pagine = misura->pages,
                       .pagine_fallite = misura->pages_failed,
                       .zone = {}};
    for (const prevolo::ZonaMisurata& zona : prevolo::filtra_zone_prevolo(misura->zones)) {
        esito.zone.push_back({page_from_one(zona.page), zona.rect});
    }
    return runtime::json_answer(serialize_prevolo_esito(esito));
}

BodyResult mostra_export_body(const CommandContext& context, testo::Uuid id) {
    // A copy, not a reference into the map: it must stay usable after the lock is gone, when other
    // commands may change the record.
    std::optional<std::filesystem::path> percorso;
    {
        // The record outlives the session: no document need be open.
        state::SessionLock sessioni(app_state(context));
        const auto& esportati = sessioni.data().last_exports;
        if (const auto trovato = esportati.find(id); trovato != esportati.end()) {
            percorso = trovato->second;
        }
    }
    if (!percorso) {
        return std::unexpected(blocco::mostra_error({blocco::MotivoMostra::nessun_export, {}}));
    }
    if (auto mostrato = blocco::reveal_in_file_manager(context.app, *percorso); !mostrato) {
        return std::unexpected(blocco::mostra_error(mostrato.error()));
    }
    // Success carries no data, so the answer is a plain JSON null.
    return runtime::json_answer(nullptr);
}

}  // namespace

// Adds to the caller's object and replaces an earlier `zone` key. Pages are written as they come,
// so they must already count from 1. Without zones the key holds an empty array.
void serialize_prevolo_zones(const std::vector<PrevoloZona>& zone, nlohmann::ordered_json& json) {
    auto elenco = nlohmann::ordered_json::array();
    for (const auto& zona : zone) {
        nlohmann::ordered_json voce;
        voce["page"] = zona.page;
        voce["rect"] = review::serialize_rect(zona.rect);
        elenco.push_back(std::move(voce));
    }
    json["zone"] = std::move(elenco);
}

nlohmann::ordered_json serialize_prevolo_esito(const PrevoloEsito& esito) {
    nlohmann::ordered_json json;
    json["misura_valida"] = esito.misura_valida;
    json["pagine"] = esito.pagine;
    json["pagine_fallite"] = esito.pagine_fallite;
    // Derived from the list itself, so the count and the zones cannot disagree.
    json["zone_segnalate"] = static_cast<std::uint64_t>(esito.zone.size());
    // Called last because ordered_json keeps insertion order, which puts `zone` at the end of the
    // object.
    serialize_prevolo_zones(esito.zone, json);
    return json;
}

runtime::CommandDefinition preflight_document_command() {
    return runtime::define_command("preflight_document", {StateKey::state},
                                   runtime::arguments(DOCUMENT_ID), preflight_document_body);
}

runtime::CommandDefinition mostra_export_command() {
    return runtime::define_command("mostra_export", {StateKey::state},
                                   runtime::arguments(DOCUMENT_ID), mostra_export_body);
}

std::vector<runtime::CommandDefinition> preflight_reveal_commands() {
    std::vector<runtime::CommandDefinition> comandi;
    comandi.push_back(preflight_document_command());
    comandi.push_back(mostra_export_command());
    return comandi;
}

}  // namespace velocarta::commands
