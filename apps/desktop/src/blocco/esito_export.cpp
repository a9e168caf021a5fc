/*
 * Puts export results into the form the batch reports: how many redactions a session has of each
 * kind, and which code stands for an export error. The two functions share no state and take no
 * lock, so the session must not change while it is being counted. For errors, a visitor picks the
 * code and any page and reason, which are then added as parameters.
 */
#include "blocco/esito_export.hpp"

#include <map>
#include <unordered_map>

#include "testo/tipo_entita.hpp"

namespace velocarta::blocco {
namespace {

using esportazione::ExportError;

// An empty page or reason adds no parameter to the answer.
struct CodiceExport {
    state::CodiceErrore code;
    std::optional<std::uint32_t> page;
    std::optional<std::string> reason = std::nullopt;  // what went wrong on the page
};

// There is no catch-all overload, so a new kind of error added to the variant does not compile
// until it is given a code here.
struct Classifica {
    CodiceExport operator()(const ExportError::DestinationIsOriginal&) const {
        return {"destinazione_uguale_originale", {}};
    }
    CodiceExport operator()(const ExportError::OriginalChanged&) const {
        return {"originale_cambiato", {}};
    }
    CodiceExport operator()(const ExportError::EnginePage& e) const {
        return {"export_motore_pagina", e.page, e.error};
    }
    CodiceExport operator()(const ExportError::NoPages&) const { return {"pdf_vuoto", {}}; }
    CodiceExport operator()(const ExportError::RasterMismatch& e) const {
        return {"export_raster_incoerente", e.page};
    }
    CodiceExport operator()(const ExportError::PageTooLarge& e) const {
        return {"pagina_troppo_grande", e.page};
    }
    CodiceExport operator()(const ExportError::NoParentDirectory&) const {
        return {"export_senza_cartella", {}};
    }
    CodiceExport operator()(const ExportError::Io&) const { return {"export_io", {}}; }
    CodiceExport operator()(const ExportError::NotVerifiable&) const {
        return {"export_non_verificabile", {}};
    }
    CodiceExport operator()(const ExportError::VerificationFailed&) const {
        return {"export_verifica_fallita", {}};
    }
    // The compressor refused one page's image: to the interface a failure on that page, like
    // the engine's own; its message says what happened.
    CodiceExport operator()(const ExportError::CompressionFailed& e) const {
        return {"export_motore_pagina", e.page, e.reason};
    }
    CodiceExport operator()(const ExportError::Interrupted&) const {
        return {"export_interrotto", {}};
    }
};

}  // namespace

std::vector<std::pair<std::string, std::uint64_t>> redactions_per_kind(
    const state::DocumentSession& sessione) {
    // Maps each entity's id to the code of its kind, so that a redaction finds its label without a
    // scan of the entities.
    std::unordered_map<testo::Uuid, std::string_view, state::HashDocumento> tipi;
    tipi.reserve(sessione.entities.size());
    for (const auto& entita : sessione.entities)
        tipi.emplace(entita.id, testo::codice(entita.kind));
    std::map<std::string, std::uint64_t> conteggi;  // byte order
    for (const auto& oscuramento : sessione.redactions) {
        std::string_view etichetta = "manuale";
        // A manual redaction is counted without a lookup, and one whose entity is not in the
        // session counts as "sconosciuto". Nothing is skipped, so the counts add up to the number
        // of redactions: two of one kind, one manual and one unmatched give 2, 1 and 1.
        if (!redazione::manuale(oscuramento)) {
            const auto trovato = tipi.find(oscuramento.entita);
            etichetta = trovato == tipi.end() ? std::string_view("sconosciuto") : trovato->second;
        }
        ++conteggi[std::string(etichetta)];
    }
    return {conteggi.begin(), conteggi.end()};
}

state::ErroreComando export_error_code(const esportazione::ExportError& errore) {
    const auto codice = std::visit(Classifica{}, errore.variante);
    // The text comes from the error and the code from the visitor. An EnginePage error with page 3
    // becomes "export_motore_pagina" in category "export", with 3 as its page and the engine's
    // error as its reason.
    state::ErroreComando comando{esportazione::messaggio(errore), "export", codice.code, {}};
    if (codice.page)
        comando = state::command_error_number_param(std::move(comando), "page", *codice.page);
    if (codice.reason)
        comando = state::command_error_reason_param(std::move(comando), std::move(*codice.reason));
    return comando;
}

}  // namespace velocarta::blocco
