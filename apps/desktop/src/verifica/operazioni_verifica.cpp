/*
 * Opens PDFs as sessions and answers questions about them by session id: their text, their AVS
 * findings, their OCR outcome, an export, and how dark chosen boxes are once rendered. Except for
 * the opening, each operation takes the foreground session lock, looks the id up and turns a
 * failure into a text. The boxes found by the text or OCR control have the type the pixel
 * measurement takes, so they can be collected from one session and measured on another. The
 * analysis is not started here: findings and OCR results are whatever the session holds at the
 * time of the call.
 */
#include "verifica/operazioni_verifica.hpp"

#include <algorithm>
#include <utility>

#include "analysis/analyze_document.hpp"
#include "estrazione_parole/text_extraction.hpp"
#include "ocr/ocr.hpp"
#include "pdfium/page.hpp"
#include "pdfium/render.hpp"
#include "redazione/esporta.hpp"
#include "verifica/quota_scura.hpp"

namespace velocarta::verifica {
namespace {

using state::DocumentSession;

constexpr std::string_view NON_APERTO = "documento non aperto";

std::string sessione_sconosciuta() {
    return "sessione: " + std::string(NON_APERTO);
}

// An empty or inverted box covers no pixel, and misura_quota_scura would answer it with an error,
// so such a word cannot serve as the control.
bool ha_area(const testo::DocumentRect& r) {
    return testo::larghezza(r) > 0 && testo::altezza(r) > 0;
}

// Gives one entry per rectangle, not per finding: an AVS number with two rectangles yields two
// boxes here but counts once in conta_avs_sessione.
std::vector<RiquadroPagina> riquadri_avs(const DocumentSession& sessione) {
    std::vector<RiquadroPagina> riquadri;
    for (const auto& entita : sessione.entities) {
        if (entita.kind.valore != testo::Tipo::avs) continue;
        for (const auto& rect : entita.rects) riquadri.push_back({entita.page, rect});
    }
    return riquadri;
}

// The first word without `marcatore` whose box has an area.
std::optional<RiquadroPagina> prima_parola_senza(const std::vector<testo::ParolaPagina>& parole,
                                                 std::string_view marcatore) {
    for (const auto& parola : parole) {
        // The marker may stand anywhere in the word: "756.1234.5678.97" contains "5678" and is
        // passed over, while "Zeuge" is taken if its box has an area.
        if (parola.testo.find(marcatore) == std::string::npos && ha_area(parola.riquadro))
            return RiquadroPagina{parola.pagina, parola.riquadro};
    }
    return std::nullopt;
}

// The words of every page in order, read under the caller's hold of the session lock.
std::expected<std::vector<testo::ParolaPagina>, std::string> parole_documento(
    const DocumentSession& sessione) {
    std::vector<testo::ParolaPagina> tutte;
    const std::uint32_t pagine = pdf::pdf_page_count(sessione.pdf);
    for (std::uint32_t i = 0; i < pagine; ++i) {
        auto parole = estrazione_parole::extract_page_text(sessione.pdf, i);
        // One unreadable page fails the whole reading, so a caller never takes the words of some
        // pages for the full document.
        if (!parole) return std::unexpected("estrazione testo: " + pdf::messaggio(parole.error()));
        std::move(parole->begin(), parole->end(), std::back_inserter(tutte));
    }
    return tutte;
}

}  // namespace

std::expected<testo::Uuid, pdf::PdfEngineError> apri_file_verifica(
    state::AppState& stato, const std::filesystem::path& percorso) {
    auto documento = pdf::open_pdf_file(percorso);
    if (!documento) return std::unexpected(std::move(documento.error()));
    // The path goes into the registration with the document; esporta_sessione later hands the
    // session's path to the export.
    return state::register_document_session(stato, std::move(*documento), percorso);
}

std::expected<std::string, std::string> testo_sessione(state::AppState& stato,
                                                       const testo::Uuid& id) {
    // The lock lasts as long as richiesta, and sessione points into the data it guards, so the
    // pointer must not be used after richiesta is gone. The other operations here follow the same
    // pattern.
    auto richiesta = state::lock_sessions_foreground(stato);
    const DocumentSession* sessione = richiesta.data().find(id);
    if (sessione == nullptr) return std::unexpected(sessione_sconosciuta());
    auto parole = parole_documento(*sessione);
    if (!parole) return std::unexpected(std::move(parole.error()));
    std::string testo;
    // The blank keeps neighbouring words apart and also follows the last one: "Hans" and "Muster"
    // give "Hans Muster ". A search for a phrase can therefore cross word boundaries.
    for (const auto& parola : *parole) testo += parola.testo + ' ';
    return testo;
}

std::expected<std::size_t, std::string> conta_avs_sessione(state::AppState& stato,
                                                           const testo::Uuid& id) {
    auto richiesta = state::lock_sessions_foreground(stato);
    const DocumentSession* sessione = richiesta.data().find(id);
    if (sessione == nullptr) return std::unexpected(sessione_sconosciuta());
    return static_cast<std::size_t>(
        std::count_if(sessione->entities.begin(), sessione->entities.end(),
                      [](const testo::Entita& e) { return e.kind.valore == testo::Tipo::avs; }));
}

std::expected<ControlloTesto, std::string> controllo_da_testo(state::AppState& stato,
                                                              const testo::Uuid& id) {
    auto richiesta = state::lock_sessions_foreground(stato);
    const DocumentSession* sessione = richiesta.data().find(id);
    if (sessione == nullptr) return std::unexpected(sessione_sconosciuta());
    auto parole = parole_documento(*sessione);
    if (!parole) return std::unexpected(std::move(parole.error()));
    // Boxes and control word are taken under one hold of the lock, so both describe the same state
    // of the session. Neither is required: no finding gives an empty list, no suitable word an
    // empty optional, and both count as success.
    return ControlloTesto{riquadri_avs(*sessione),
                          prima_parola_senza(*parole, MARCATORE_AVS_TESTO)};
}

std::expected<esportazione::ExportOutcome, std::string> esporta_sessione(
    state::AppState& stato, const testo::Uuid& id, std::uint32_t dpi,
    const std::filesystem::path& destinazione) {
    auto richiesta = state::lock_sessions_foreground(stato);
    const DocumentSession* sessione = richiesta.data().find(id);
    if (sessione == nullptr)
        return std::unexpected("export non consentito: " + std::string(NON_APERTO));
    // A failed analysis may be exported: its findings stand as far as they got.
    if (sessione->detection_state == state::StatoRilevazione::non_eseguita ||
        sessione->detection_state == state::StatoRilevazione::in_corso)
        return std::unexpected(std::string(
            "export non consentito: rilevazione non ancora conclusa: l'export aspetta"));
    // The privacy switch is read from the session at the moment of export, under the same lock as
    // the redactions, so the two belong together.
    const esportazione::ExportOptions opzioni{.privacy_massima = sessione->privacy_massima,
                                              .no_clobber = false};
    auto esito = redazione::export_redacted_pdf(sessione->pdf, sessione->ocr_words, sessione->path,
                                                sessione->redactions, dpi, opzioni, destinazione);
    if (!esito) return std::unexpected("export: " + esportazione::messaggio(esito.error()));
    return std::move(*esito);
}

std::expected<EsitoOcrSessione, std::string> esito_ocr_sessione(state::AppState& stato,
                                                                const testo::Uuid& id) {
    auto richiesta = state::lock_sessions_foreground(stato);
    const DocumentSession* sessione = richiesta.data().find(id);
    if (sessione == nullptr) return std::unexpected(sessione_sconosciuta());
    // The list of pages is copied and the boxes are collected anew, so the result stays valid
    // after the lock is released and later changes to the session do not reach it.
    return EsitoOcrSessione{sessione->pages_ocr, sessione->pages_not_analyzed,
                            riquadri_avs(*sessione)};
}

std::expected<std::optional<RiquadroPagina>, std::string> controllo_da_ocr(state::AppState& stato,
                                                                           const testo::Uuid& id) {
    // These live outside the locked block because the OCR below needs them after the lock is gone;
    // nothing that points into the session may join them.
    pdf::PageRaster raster;
    std::uint32_t dpi = 0;
    double larghezza = 0;
    double altezza = 0;
    {
        auto richiesta = state::lock_sessions_foreground(stato);
        const DocumentSession* sessione = richiesta.data().find(id);
        if (sessione == nullptr) return std::unexpected(sessione_sconosciuta());
        const auto geometria = pdf::page_geometry(sessione->pdf, 0);
        if (!geometria) return std::unexpected(pdf::messaggio(geometria.error()));
        larghezza = pdf::displayed_width(*geometria);
        altezza = pdf::displayed_height(*geometria);
        // The resolution follows the page size: a Letter page of 612 x 792 points gives 300 dpi,
        // one of 1000 x 500 gives 259.
        dpi = analysis::render_resolution(larghezza, altezza);
        // Checked before rendering, so a resolution outside the engine's limits is reported with
        // its own message.
        if (dpi < pdf::MIN_DPI || dpi > pdf::MAX_DPI)
            return std::unexpected(pdf::invalid_dpi_message(dpi));
        // Annotations are drawn here, so the OCR may read words that stand only in them, whereas
        // misura_quota_scura renders without annotations.
        auto resa = pdf::render_pdf_page(sessione->pdf, 0, dpi, pdf::RENDER_ANNOTATIONS);
        if (!resa) return std::unexpected(pdf::messaggio(resa.error()));
        raster = std::move(*resa);
    }
    // Tesseract reads with no lock held, as in the analysis.
    const auto ingresso = ocr::pgm_from_rgb(raster, 0, dpi, larghezza, altezza);
    if (!ingresso) return std::unexpected(pdf::messaggio(ingresso.error()));
    const auto lettura = ocr::ocr_page(*ingresso);
    if (!lettura) return std::unexpected(pdf::messaggio(lettura.error()));
    // An empty optional means the page was read but offered no usable word; failures have already
    // returned as errors.
    return prima_parola_senza(lettura->parole, MARCATORE_AVS_OCR);
}

std::expected<QuotePixel, std::string> riverifica_pixel(state::AppState& stato,
                                                        const testo::Uuid& id,
                                                        std::span<const RiquadroPagina> avs,
                                                        std::uint32_t dpi,
                                                        const RiquadroPagina& controllo) {
    auto richiesta = state::lock_sessions_foreground(stato);
    const DocumentSession* sessione = richiesta.data().find(id);
    if (sessione == nullptr) return std::unexpected(sessione_sconosciuta());
    QuotePixel quote;
    // Each box renders its page anew, even when several lie on the same page, and the session lock
    // is held throughout, so time grows with the number of boxes.
    for (const auto& riquadro : avs) {
        const auto quota =
            misura_quota_scura(sessione->pdf, riquadro.pagina, riquadro.riquadro, dpi);
        if (!quota) return std::unexpected(quota.error());
        // The minimum lets one poorly covered box decide: shares of 1.0 and 0.6 give 0.6, where an
        // average would give 0.8. With no boxes the value stays at its initial 1.0.
        quote.avs = std::min(quote.avs, *quota);
    }
    const auto quota = misura_quota_scura(sessione->pdf, controllo.pagina, controllo.riquadro, dpi);
    if (!quota) return std::unexpected(quota.error());
    quote.controllo = *quota;
    return quote;
}

}  // namespace velocarta::verifica
