#pragma once
// The analysis of one open document, page by page, on the caller's thread. The session mutex is
// held only for short page steps (reading the page, storing its findings), each taken after the
// interactive requests pending at that moment were served; OCR, QR reading and the name model
// run with no lock of AppState held. A run number in the session lets a newer run supersede this
// one: the older run stops at its next locked step and leaves the session to the newer.
//
// Several pages are in flight at once, one a core by default: the locked steps run on the
// caller's thread, page after page, and each page's OCR, QR reading and name model run on a
// worker thread while the next pages are read. The pages' results are taken back in page order,
// so progress, counts, the first error and the findings are those of one page after the other.
// The Tesseract processes of all pages together stay within the program's bound
// (ocr::posti_tesseract): a page waits for a slot, and a run that stops stops waiting.
//
// The pages in flight are held within a memory budget too (analysis/memoria_in_volo.hpp): a
// further page is read only while the reckoning of what the pages in flight hold, their images
// and their Tesseract processes, stays within it; one page always goes on. With several pages in
// flight each reads with as many Tesseract processes as its share of the cores (one when there
// are at least as many pages as cores), so the budget is spent on pages being read rather than
// on processes waiting for their montages.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_services.hpp"
#include "pdfium/engine_error.hpp"
#include "pdfium/render.hpp"
#include "sistema/lavori_in_ordine.hpp"
#include "state/state.hpp"
#include "testo/parola_pagina.hpp"
#include "testo/uuid.hpp"

namespace velocarta::analysis {

enum class CodiceErroreAnalisi : std::uint8_t {
    DocumentoSconosciuto,  // no session with this id, at any step
    RilevazioneInCorso,    // an analysis of the document is running
    Motore,                // every page failed: the first page's error
};

struct ErroreAnalisi {
    CodiceErroreAnalisi codice = CodiceErroreAnalisi::DocumentoSconosciuto;
    pdf::PdfEngineError motore{};  // for Motore
    friend bool operator==(const ErroreAnalisi&, const ErroreAnalisi&) = default;
};

// "documento non aperto", "rilevazione in corso: aspetta che finisca", or the engine's message.
std::string messaggio(const ErroreAnalisi& errore);

// Pages whose words hold fewer letters and digits than this are read whole by OCR.
inline constexpr std::size_t SOGLIA_OCR = 10;

// True when the words hold fewer than ten letters or digits in all (a page without words too).
bool page_needs_ocr(const std::vector<testo::ParolaPagina>& words);

// The resolution a page is rendered at for OCR: 259200 / its longer side in points, held within
// 72..300 and truncated, so the longer side has about 3,600 pixels; 300 for a side not above 0.
std::uint32_t render_resolution(double width, double height);

// The most pixels a page is rendered with for the analysis (a 5,792-pixel square). At the
// analysis's resolution an A0 plan has 9 million; only a page more than two metres across at
// 72 dpi has more, and its renderings (four bytes a pixel, then three, then the grey image)
// would take the memory of several pages in flight: it is read from its text layer alone.
inline constexpr std::uint64_t MAX_ANALYSIS_PIXELS = std::uint64_t{1} << 25;

// "pagina troppo grande da leggere: {w} x {h} pixel a {dpi} dpi (al massimo 33 milioni di
// pixel)": the rendering that failed such a page.
std::string page_too_large_message(const pdf::RasterSize& size, std::uint32_t dpi);

// Whose progress sink hears the analysis: the document screen's or the batch's.
enum class ProgressSlot : bool { document_screen, batch };

// Analyses the document and leaves its findings, decisions and automatic redactions in its
// session, reporting to the sink in `slot`. An exception from inside the run (no entropy for an
// id, a service failing on a worker) passes on to the caller, after the page work has stopped and
// the run has been marked failed. At most `pages_in_flight` pages (the cores, unless the caller
// says otherwise), and never more than the document has, have their images and unlocked work
// pending at once (1: one page after the other on the caller's thread); the services are called
// from that many threads at once. `memory_budget`, in bytes, bounds the reckoning of what those
// pages hold; none: budget_memoria of the memory the system has available when the run starts.
std::expected<void, ErroreAnalisi> analyze_document(
    state::AppState& stato, const testo::Uuid& id, ProgressSlot slot,
    const AnalysisServices& services = real_analysis_services(),
    std::size_t pages_in_flight = sistema::lavoratori_predefiniti(),
    std::optional<std::uint64_t> memory_budget = std::nullopt);

// Marks the run failed when it still owns the session and has not ended; runs at every exit of
// analyze_document once the run has started.
void abandon_analysis(state::AppState& stato, const testo::Uuid& id, std::uint64_t run);

}  // namespace velocarta::analysis
