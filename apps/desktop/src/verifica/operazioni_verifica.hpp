#pragma once
// The self-check's operations over a phase's AppState. Each takes the pending count and the
// session lock as an interactive command does, so the self-check drives the sessions exactly as
// the window would; an id that names no session answers "sessione: documento non aperto" (the
// export: "export non consentito: documento non aperto"). Failures are the reason texts the
// phases write after "FALLITA".
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "esportazione/record_export.hpp"
#include "pdfium/engine_error.hpp"
#include "state/state.hpp"
#include "testo/rettangolo.hpp"
#include "testo/uuid.hpp"

namespace velocarta::verifica {

// A box on a page (counted from 0).
struct RiquadroPagina {
    std::uint32_t pagina = 0;
    testo::DocumentRect riquadro;
    friend bool operator==(const RiquadroPagina&, const RiquadroPagina&) = default;
};

// The AVS number in PDF text, and the marker that tells an AVS word from the control word.
inline constexpr std::string_view MARCATORE_AVS_TESTO = "5678";
// The marker in OCR words, where the number may be cut differently.
inline constexpr std::string_view MARCATORE_AVS_OCR = "756";

// Opens the PDF into a new session: the engine error of the opening (an unavailable library
// with the loader's text when the one-time load failed) or of the registration.
std::expected<testo::Uuid, pdf::PdfEngineError> apri_file_verifica(
    state::AppState& stato, const std::filesystem::path& percorso);

// Every word of every page, in order, each followed by one blank. A failed extraction gives
// "estrazione testo: {}".
std::expected<std::string, std::string> testo_sessione(state::AppState& stato,
                                                       const testo::Uuid& id);

// The number of the session's AVS findings.
std::expected<std::size_t, std::string> conta_avs_sessione(state::AppState& stato,
                                                           const testo::Uuid& id);

struct ControlloTesto {
    std::vector<RiquadroPagina> avs;  // every box of every AVS finding
    // The first text word (pages in order) without the AVS marker whose box has an area.
    std::optional<RiquadroPagina> controllo;
};
std::expected<ControlloTesto, std::string> controllo_da_testo(state::AppState& stato,
                                                              const testo::Uuid& id);

// The export core on the session's document, redactions and maximum-privacy switch, replacing
// the destination. Refused ("export non consentito: {}") before the analysis has concluded or
// failed; an export failure gives "export: {}".
std::expected<esportazione::ExportOutcome, std::string> esporta_sessione(
    state::AppState& stato, const testo::Uuid& id, std::uint32_t dpi,
    const std::filesystem::path& destinazione);

struct EsitoOcrSessione {
    std::vector<std::uint32_t> pagine_ocr;  // read whole by OCR, counted from 1
    std::uint32_t pagine_non_analizzate = 0;
    std::vector<RiquadroPagina> avs;
};
std::expected<EsitoOcrSessione, std::string> esito_ocr_sessione(state::AppState& stato,
                                                                const testo::Uuid& id);

// Page 1 read by OCR at the analysis's resolution: the first word without the OCR marker whose
// box has an area, or none. A render or OCR failure gives the engine's text.
std::expected<std::optional<RiquadroPagina>, std::string> controllo_da_ocr(state::AppState& stato,
                                                                           const testo::Uuid& id);

struct QuotePixel {
    double avs = 1.0;  // the smallest dark share over the AVS boxes
    double controllo = 0.0;
};
// Measures the AVS boxes and the control word on the session's pages (an exported file,
// re-opened); the first measuring failure is the result.
std::expected<QuotePixel, std::string> riverifica_pixel(state::AppState& stato,
                                                        const testo::Uuid& id,
                                                        std::span<const RiquadroPagina> avs,
                                                        std::uint32_t dpi,
                                                        const RiquadroPagina& controllo);

}  // namespace velocarta::verifica
