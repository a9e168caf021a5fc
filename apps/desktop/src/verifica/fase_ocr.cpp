// Phase "OCR": a page that is only a scanned image, so everything found on it comes through
// Tesseract; the AVS number it reads must end up black in the export's pixels.
#include <fmt/format.h>

#include "pdfium/document.hpp"
#include "testo/unicode.hpp"
#include "verifica/fase_comune.hpp"
#include "verifica/fasi.hpp"

namespace velocarta::verifica {
namespace {

// Blanks and punctuation alone give false, as does an empty text. The loop has no increment of its
// own: it relies on `prossimo_carattere` moving `pos` forward.
bool ha_lettere_o_cifre(std::string_view testo) {
    for (std::size_t pos = 0; pos < testo.size();) {
        if (testo::e_alfanumerico(testo::prossimo_carattere(testo, pos))) return true;
    }
    return false;
}

std::string ocr_non_eseguibile(std::uint32_t pagine) {
    return fmt::format(
        "OCR non eseguibile: {} pagina non letta (Tesseract o i dati deu/fra/ita "
        "mancano?)",
        pagine);
}

// An analysis ends in failure only when every page failed; on the one-page scan a failed OCR
// reading is exactly the page that could not be read, which the phase names as such.
bool fallita_per_ocr(const analysis::ErroreAnalisi& errore) {
    // The code is tested first because the engine error's kind is meaningful here just for an
    // engine failure.
    return errore.codice == analysis::CodiceErroreAnalisi::Motore &&
           (errore.motore.kind == pdf::PdfEngineErrorKind::OcrUnavailable ||
            errore.motore.kind == pdf::PdfEngineErrorKind::OcrFailed);
}

// Takes the session lock itself, so it must be called without holding it. A session that is not
// open counts as 0 pages.
std::uint32_t pagine_documento(state::AppState& stato, const testo::Uuid& id) {
    auto richiesta = state::lock_sessions_foreground(stato);
    const state::DocumentSession* sessione = richiesta.data().find(id);
    return sessione == nullptr ? 0 : pdf::pdf_page_count(sessione->pdf);
}

// Unlike the other two bodies, this one writes no lines of its own; its result reaches the output
// through `concludi_fase`.
EsitoCorpo corpo_ocr(std::string_view documento) {
    const auto terreno = prepara_fase("velocarta-verifica-ocr-", "scansione.pdf", documento);
    if (!terreno) return std::unexpected(terreno.error());
    state::AppState& stato = (*terreno)->stato;

    const auto id = apri_in_fase(stato, (*terreno)->documento, "apertura");
    if (!id) return std::unexpected(id.error());
    const auto testo = testo_sessione(stato, *id);
    if (!testo) return std::unexpected(testo.error());
    // Extractable text would let the AVS be found without OCR, and the phase would then pass
    // without having tested it.
    if (ha_lettere_o_cifre(*testo))
        return std::unexpected(
            std::string("la scansione di verifica contiene testo estraibile: non prova l'OCR"));

    if (auto analisi =
            analysis::analyze_document(stato, *id, analysis::ProgressSlot::document_screen);
        !analisi) {
        // An unreadable page can surface in two ways: as an analysis error here, or as a count of
        // unanalysed pages after a successful analysis below. Both give the same message.
        if (fallita_per_ocr(analisi.error()))
            return std::unexpected(ocr_non_eseguibile(pagine_documento(stato, *id)));
        return std::unexpected(messaggio_rilevazione(analisi.error()));
    }
    const auto esito_ocr = esito_ocr_sessione(stato, *id);
    if (!esito_ocr) return std::unexpected(esito_ocr.error());
    // These checks narrow down the cause in order: a page not read, a page read without OCR, and a
    // page read by OCR on which no AVS was recognised.
    if (esito_ocr->pagine_non_analizzate != 0)
        return std::unexpected(ocr_non_eseguibile(esito_ocr->pagine_non_analizzate));
    if (esito_ocr->pagine_ocr.empty())
        return std::unexpected(std::string("la pagina scansionata non e' stata letta con l'OCR"));
    if (esito_ocr->avs.empty())
        return std::unexpected(
            std::string("OCR: il numero AVS della scansione non e' stato riconosciuto"));

    // There is no text layer to locate the control line in, so its area comes from the OCR result.
    // The value is an optional inside an expected: the first test is for an error, the second for
    // a missing line, and `**controllo` below needs both to have passed.
    const auto controllo = controllo_da_ocr(stato, *id);
    if (!controllo) return std::unexpected(controllo.error());
    if (!*controllo)
        return std::unexpected(
            std::string("la scansione di verifica non ha una riga di controllo"));

    const auto esito = esporta_sessione(stato, *id, DPI_VERIFICA,
                                        (*terreno)->cartella.percorso() / "scansione-redatta.pdf");
    if (!esito) return std::unexpected(esito.error());
    // The export is opened from disk as a separate session, so the pixels measured are those of
    // the written file.
    const auto riaperto = apri_in_fase(stato, esito->path, "riapertura dell'export");
    if (!riaperto) return std::unexpected(riaperto.error());
    // The areas where OCR read the AVS on the scan are measured on the export. A wrongly placed
    // redaction leaves them light and fails the 0.9 threshold.
    const auto quote =
        riverifica_pixel(stato, *riaperto, esito_ocr->avs, DPI_VERIFICA, **controllo);
    if (!quote) return std::unexpected(quote.error());
    if (auto giudizio = giudizio_pixel_ocr(*quote)) return std::unexpected(*giudizio);

    return fmt::format(
        "OCR: {} pagina letta, AVS riconosciuto e coperto nei pixel dell'export (quota {}, "
        "controllo {})",
        esito_ocr->pagine_ocr.size(), due_decimali(quote->avs), due_decimali(quote->controllo));
}

}  // namespace

// The thresholds are those of the text page: 0.92 and 0.30 pass, while 0.50 for the AVS gives the
// first message whatever the control share is.
std::optional<std::string> giudizio_pixel_ocr(const QuotePixel& quote) {
    return giudizio_pixel(
        quote, "riverifica sui pixel: l'AVS letto dall'OCR non e' coperto nell'export",
        "riverifica sui pixel: la riga di controllo fuori dall'AVS risulta coperta");
}

bool fase_ocr(std::string_view documento, const Scrittura& scrivi) {
    // The reason returned by the body, or the message of a missing entropy source, becomes the
    // FALLITA line and a false answer.
    return concludi_fase(
        "OCR", [&] { return corpo_ocr(documento); }, scrivi);
}

}  // namespace velocarta::verifica
