#include "commands/export.hpp"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "blocco/esito_export.hpp"
#include "blocco/parametri_export.hpp"
#include "blocco/vista_blocco.hpp"
#include "commands/export_naming.hpp"
#include "commands/session_access.hpp"
#include "esportazione/ispezione_struttura.hpp"
#include "esportazione/record_export.hpp"
#include "ingresso/percorsi.hpp"
#include "pdfium/render.hpp"
#include "redazione/esporta.hpp"
#include "state/tenuta_lunga.hpp"
#include "testo/unicode.hpp"

namespace velocarta::commands {
namespace {

using runtime::BodyResult;
using runtime::CommandContext;
using runtime::StateKey;

inline constexpr runtime::Arg<std::optional<std::string>> SUFFISSO{"suffisso"};
inline constexpr runtime::Arg<std::optional<std::string>> LINGUA{"lingua"};

// A failed analysis may be exported: its coverings are what the user made of it.
bool analysis_ended(state::StatoRilevazione stato) {
    return stato == state::StatoRilevazione::conclusa || stato == state::StatoRilevazione::fallita;
}

// The last component when it is a name, as valid UTF-8; none for "/", "." or "..".
std::optional<std::string> final_name(const std::filesystem::path& percorso) {
    const auto nome = percorso.filename();
    if (nome.empty() || nome == "." || nome == "..") return std::nullopt;
    return testo::utf8_ben_formato(nome.native());
}

// What the export leaves to the steps after it, taken in the same hold of the session mutex.
struct Esportazione {
    esportazione::ExportOutcome esito;
    std::filesystem::path originale;
    std::vector<std::pair<std::string, std::uint64_t>> tipi;
    state::Selezione selezione;
    state::ContenutoEsportato contenuto;
};

// Marks the document's export as under way while the request runs (the save dialog included),
// so that a page loaded anew meanwhile knows to wait for its end.
class EsportazioneInCorso {
  public:
    EsportazioneInCorso(state::AppState& stato, const testo::Uuid& id) : stato_(stato), id_(id) {
        (void)with_session(stato_, id_,
                           [](state::DocumentSession& sessione) { ++sessione.exports_running; });
    }
    ~EsportazioneInCorso() {
        (void)with_session(stato_, id_, [](state::DocumentSession& sessione) {
            if (sessione.exports_running > 0) --sessione.exports_running;
        });
    }
    EsportazioneInCorso(const EsportazioneInCorso&) = delete;
    EsportazioneInCorso& operator=(const EsportazioneInCorso&) = delete;

  private:
    state::AppState& stato_;
    testo::Uuid id_;
};

enum class Sessione : std::uint8_t { assente, analisi_in_sospeso, esportata };

// The whole export core runs in this one foreground section: no page step of a background loop
// starts until it ends, and the document and its coverings stay as they are meanwhile.
std::expected<Esportazione, state::ErroreComando> export_session(
    state::AppState& stato, const testo::Uuid& id, std::uint32_t dpi,
    const std::filesystem::path& destinazione) {
    auto esito = Sessione::assente;
    std::optional<std::expected<esportazione::ExportOutcome, esportazione::ExportError>> core;
    Esportazione fatto;
    // Until the file is published: the program's end stops the export and waits for it.
    const state::EsportazioniInCorso::Esportazione registrata(stato.esportazioni);
    {
        auto sezione = state::lock_sessions_foreground(stato);
        if (auto* sessione = sezione.data().find(id)) {
            esito = Sessione::analisi_in_sospeso;
            if (analysis_ended(sessione->detection_state)) {
                // From here on the section only reads: a page loaded anew reads beside it.
                const state::TenutaLunga tenuta(stato, sezione);
                esito = Sessione::esportata;
                fatto.originale = sessione->path;
                fatto.tipi = blocco::redactions_per_kind(*sessione);
                fatto.selezione = session_selection(*sessione);
                fatto.contenuto = {sessione->redactions, sessione->privacy_massima};
                // no_clobber off: the user chose this file in the save dialog, which asked
                // before replacing one that was there.
                const esportazione::ExportOptions opzioni{
                    .privacy_massima = sessione->privacy_massima, .no_clobber = false};
                core = redazione::export_redacted_pdf(
                    sessione->pdf, sessione->ocr_words, sessione->path, sessione->redactions, dpi,
                    opzioni, destinazione, {.fermata = registrata.fermata()});
            }
        }
    }
    switch (esito) {
        case Sessione::assente:
            return std::unexpected(state::error_documento_non_aperto());
        case Sessione::analisi_in_sospeso:
            return std::unexpected(rilevazione_non_conclusa_error());
        case Sessione::esportata:
            break;
    }
    if (!*core) return std::unexpected(blocco::export_error_code(core->error()));
    fatto.esito = std::move(**core);
    return fatto;
}

// The row of this document: its own id while it is ready or stopped, or, for a stopped row that
// lost its id (exported by hand before, or never opened), the same file.
bool row_of_document(const blocco::RigaBlocco& riga, const testo::Uuid& id,
                     const std::filesystem::path& file_reale) {
    using blocco::StatoRiga;
    if (riga.id_documento) {
        return *riga.id_documento == id &&
               (riga.stato == StatoRiga::pronto || riga.stato == StatoRiga::fermo);
    }
    return riga.stato == StatoRiga::fermo &&
           ingresso::same_path(ingresso::canonical_or_same(riga.percorso), file_reale);
}

// Marks the document's batch row exported by hand and answers the row as the interface sees it;
// none when no row is this document's. A saved report no longer matches the rows: it is to be
// saved again.
std::optional<blocco::VistaRiga> hand_over_to_batch(blocco::Blocco& blocco, const testo::Uuid& id,
                                                    Esportazione& fatto, bool verificato) {
    const auto file_reale = ingresso::canonical_or_same(fatto.originale);
    std::optional<blocco::VistaRiga> vista;
    {
        const std::lock_guard lock(blocco.mutex);
        auto& righe = blocco.dati.righe;
        const auto riga = std::ranges::find_if(
            righe, [&](const blocco::RigaBlocco& r) { return row_of_document(r, id, file_reale); });
        if (riga == righe.end()) return std::nullopt;
        riga->stato = blocco::StatoRiga::esportato_a_mano;
        // A second export of the document finds the row no more through its id.
        riga->id_documento.reset();
        riga->uscita = final_name(fatto.esito.path);
        riga->pagine = fatto.esito.pages;
        riga->verifica = verificato ? "ok" : "fallita";
        riga->oscuramenti = fatto.esito.redactions_painted;
        riga->tipi_esportati = std::move(fatto.tipi);
        riga->selezione_usata = std::move(fatto.selezione);
        vista = blocco::batch_row_view(*riga);
    }
    {
        const std::lock_guard lock(blocco.mutex);
        auto& rapporto = blocco.dati.rapporto;
        if (rapporto && rapporto->stato == blocco::StatoRapporto::salvato) {
            rapporto->stato = blocco::StatoRapporto::da_risalvare;
            rapporto->nome.clear();
        }
    }
    return vista;
}

BodyResult export_document_body(const CommandContext& context, testo::Uuid id, std::uint32_t dpi,
                                std::optional<std::string> suffisso,
                                std::optional<std::string> lingua) {
    auto& stato = app_state(context);
    auto& blocco = *context.states.blocco;

    const auto rilevazione = with_session(
        stato, id, [](state::DocumentSession& sessione) { return sessione.detection_state; });
    if (!rilevazione) return std::unexpected(rilevazione.error());
    if (!analysis_ended(*rilevazione)) return std::unexpected(rilevazione_non_conclusa_error());
    auto suffisso_usato = blocco::check_file_suffix(
        suffisso ? std::optional<std::string_view>(*suffisso) : std::nullopt);
    if (!suffisso_usato) return std::unexpected(std::move(suffisso_usato.error()));
    if (dpi < pdf::MIN_DPI || dpi > pdf::MAX_DPI) return std::unexpected(blocco::dpi_error(dpi));
    // Until the answer is made: the record of the export below is written before this ends.
    const EsportazioneInCorso in_corso(stato, id);

    const auto termini_blocco = batch_name_terms(blocco);
    auto proposta = export_default_name(stato, id, *suffisso_usato, lingua, termini_blocco);
    if (!proposta) return std::unexpected(std::move(proposta.error()));
    auto scelto =
        ask_save_path(context.app, std::move(proposta->file_name), std::move(proposta->folder));
    if (!scelto) return std::unexpected(std::move(scelto.error()));
    if (!*scelto) return runtime::json_answer(nullptr);

    // The analysis may have been started again while the dialog was open: checked once more.
    const auto report =
        export_and_verify(stato, blocco, id, dpi, **scelto, proposta->nome_ripulito, context.app);
    if (!report) return std::unexpected(report.error());
    return runtime::json_answer(serialize_export_report(*report));
}

}  // namespace

void serialize_verification(const esportazione::StructureReport& report,
                            nlohmann::ordered_json& json) {
    nlohmann::ordered_json verifica;
    verifica["page_count"] = report.page_count;
    for (const auto& voce : esportazione::VOCI_STRUTTURA) verifica[voce.nome] = report.*voce.flag;
    verifica["has_forbidden_structure"] = esportazione::ha_struttura_vietata(report);
    json["verification"] = std::move(verifica);
}

nlohmann::ordered_json serialize_export_report(const ExportReport& report) {
    nlohmann::ordered_json json;
    json["file_name"] = report.file_name;
    json["directory"] = report.directory;
    json["pages"] = report.pages;
    json["redactions_requested"] = report.redactions_requested;
    json["redactions_painted"] = report.redactions_painted;
    json["dpi"] = report.dpi;
    json["bytes"] = report.bytes;
    serialize_verification(report.verification, json);
    json["nome_ripulito"] = report.nome_ripulito;
    return json;
}

state::ErroreComando rilevazione_non_conclusa_error() {
    return state::ErroreComando{"rilevazione non ancora conclusa: l'export aspetta",
                                "rilevazione",
                                "rilevazione_non_conclusa",
                                {}};
}

state::ErroreComando verification_error(const esportazione::InspectError& errore) {
    using esportazione::InspectError;
    const auto testo = esportazione::messaggio(errore);
    if (const auto* parziale = std::get_if<InspectError::NotFullyInspectable>(&errore.variante)) {
        return state::command_error_reason_param(
            {testo, "verifica", "verifica_non_ispezionabile", {}}, parziale->text);
    }
    if (std::holds_alternative<InspectError::TooManyPages>(errore.variante)) {
        return {testo, "verifica", "verifica_troppe_pagine", {}};
    }
    return {testo, "verifica", "verifica_lettura", {}};
}

std::expected<ExportReport, state::ErroreComando> export_and_verify(
    state::AppState& stato, blocco::Blocco& blocco, const testo::Uuid& id, std::uint32_t dpi,
    const std::filesystem::path& destinazione, bool nome_ripulito, const runtime::AppHandle& app) {
    auto fatto = export_session(stato, id, dpi, destinazione);
    if (!fatto) return std::unexpected(std::move(fatto.error()));
    const auto& esito = fatto->esito;

    // The core inspected the file before publishing it; this reads what now stands under the
    // chosen name, with no lock held, and is what the report says.
    const auto ispezione = esportazione::inspect_pdf_structure(esito.path);
    const bool verificato = ispezione && !esportazione::ha_struttura_vietata(*ispezione);
    if (auto riga = hand_over_to_batch(blocco, id, *fatto, verificato)) {
        (void)blocco::emit_batch_row(app, *riga);
    }
    if (!ispezione) return std::unexpected(verification_error(ispezione.error()));

    {
        state::SessionLock sessioni(stato);
        sessioni.data().last_exports.insert_or_assign(id, esito.path);
        if (auto* sessione = sessioni.data().find(id)) {
            sessione->exported_content = std::move(fatto->contenuto);
        }
    }
    return ExportReport{
        .file_name = final_name(esito.path).value_or(""),
        .directory = testo::utf8_ben_formato(esito.path.parent_path().native()),
        .pages = esito.pages,
        .redactions_requested = esito.redactions_requested,
        .redactions_painted = esito.redactions_painted,
        .dpi = esito.dpi,
        .bytes = esito.bytes,
        .verification = *ispezione,
        .nome_ripulito = nome_ripulito,
    };
}

runtime::CommandDefinition export_document_command() {
    return runtime::define_command("export_document", {StateKey::state, StateKey::blocco},
                                   runtime::arguments(DOCUMENT_ID, DPI, SUFFISSO, LINGUA),
                                   export_document_body);
}

std::vector<runtime::CommandDefinition> export_commands() {
    std::vector<runtime::CommandDefinition> comandi;
    comandi.push_back(export_document_command());
    return comandi;
}

}  // namespace velocarta::commands
