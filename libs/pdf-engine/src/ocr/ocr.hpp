#pragma once
// The entry of the OCR: a rendered page becomes the grey image Tesseract reads, with the
// scales back to page points, and is read into page words whose boxes fit the ink.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

#include "pdfium/engine_error.hpp"
#include "pdfium/render.hpp"
#include "testo/parola_pagina.hpp"
#include "testo/rettangolo.hpp"

namespace velocarta::ocr {

struct OcrInput {
    std::vector<std::uint8_t>
        pgm;  // "P5\n{w} {h}\n255\n" and one grey byte a pixel; empty when skip
    std::uint64_t larghezza = 0;
    std::uint64_t altezza = 0;
    double scala_x = 0;  // page points per pixel
    double scala_y = 0;
    std::uint32_t pagina = 0;
    std::uint32_t dpi = 0;
    bool skip = false;  // the raster has no pixels
};

struct OcrResult {
    std::vector<testo::ParolaPagina> parole;
    std::uint8_t inchiostro_non_letto = 0;
};

// The ink byte (0 or 1) says that some ink no read word covers was not read again.
constexpr bool ha_inchiostro_non_letto(std::uint8_t inchiostro_non_letto) {
    return (inchiostro_non_letto & 1U) != 0;
}

// From a page raster: RGB8 pixels, rows top to bottom without gaps. The page's size in points
// is its extent as rendered. Grey = (299 R + 587 G + 114 B) / 1000, truncated. A raster whose
// byte count is not 3 x width x height is refused with OcrFailed.
std::expected<OcrInput, pdf::PdfEngineError> pgm_from_rgb(
    std::span<const std::uint8_t> rgb, std::uint32_t larghezza, std::uint32_t altezza,
    std::uint32_t pagina, std::uint32_t dpi, double larghezza_punti, double altezza_punti);
std::expected<OcrInput, pdf::PdfEngineError> pgm_from_rgb(const pdf::PageRaster& raster,
                                                          std::uint32_t pagina, std::uint32_t dpi,
                                                          double larghezza_punti,
                                                          double altezza_punti);

struct OpzioniOcr {
    // Re-read montages read at once; 0: as many as the machine has cores, at most four. The
    // words are the same however many.
    std::size_t letture_insieme = 0;
    // The caller's stop: once asked, no further Tesseract process starts, the running ones are
    // killed and the page answers OcrFailed "lettura interrotta", which the caller drops.
    std::stop_token arresto{};
};

// Tesseract's failures come out as the engine's OcrUnavailable and OcrFailed, unchanged. Each
// Tesseract process waits for its slot among the program's (posti_tesseract).
std::expected<OcrResult, pdf::PdfEngineError> ocr_page(const OcrInput& input,
                                                       const OpzioniOcr& opzioni = {});

// A text page's words with the OCR readings in place of the text words they disagree with:
// nothing when there is no discordant word.
std::optional<std::vector<testo::ParolaPagina>> filter_page_words(
    const std::vector<testo::ParolaPagina>& parole_disegnate,
    const std::vector<testo::ParolaPagina>& parole_discordanti,
    const std::vector<std::size_t>& indici_discordanti,
    const std::vector<testo::ParolaPagina>& parole_testo);

// The piece boxes of every word of both lists, or its box when it has none.
std::vector<testo::DocumentRect> word_boxes_of_lists(
    const std::vector<testo::ParolaPagina>& prima, const std::vector<testo::ParolaPagina>& seconda);

}  // namespace velocarta::ocr
