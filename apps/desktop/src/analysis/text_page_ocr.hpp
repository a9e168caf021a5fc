#pragma once
// The OCR comparison of a text page. A page with a usable text layer is still read by OCR, since
// data may sit where no text layer exists (a stamp, a scanned signature block) and the text
// layer may not say what the page shows (hidden text that differs from the drawing, a word
// written in pieces). Each OCR piece is compared with the text-layer pieces under it; the
// outcome gives the words read only in drawn parts, the OCR words that disagree with the text
// layer, and the text words they replace.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "ocr/ocr.hpp"
#include "state/ocr_page_check.hpp"
#include "testo/parola_pagina.hpp"

namespace velocarta::analysis {

// What one OCR piece says about the text layer under it; the last three are discordant.
enum class PieceOutcome : std::uint8_t {
    agree,
    no_text,
    mismatch_hidden,
    mismatch_visible,
    in_pieces,
};

struct OcrComparison {
    // New words made from OCR pieces with no text-layer text under them.
    std::vector<testo::ParolaPagina> drawn_words;
    // Whole OCR words of which at least one piece is discordant.
    std::vector<testo::ParolaPagina> discordant_words;
    // Positions, in the page's text-word list, of the text words those pieces lie on; ascending,
    // no repeats.
    std::vector<std::size_t> discordant_indices;
    std::uint64_t count_agree = 0;
    std::uint64_t count_no_text = 0;
    std::uint64_t count_mismatch_hidden = 0;
    std::uint64_t count_mismatch_visible = 0;
    std::uint64_t count_in_pieces = 0;
    std::uint8_t inchiostro_non_letto = 0;  // the OCR result's ink byte
    friend bool operator==(const OcrComparison&, const OcrComparison&) = default;
};

// The comparison of a text page, or why it could not run.
using TextPageOcr = std::expected<OcrComparison, std::string>;

// The message of a text page whose comparison input could not be made.
inline constexpr const char* RESA_PAGINA_FALLITA = "resa della pagina fallita";

// The comparison itself: the page's text words against the OCR reading of the same page.
OcrComparison compare_ocr_with_text(std::span<const testo::ParolaPagina> text_words,
                                    const ocr::OcrResult& ocr);

// The page's alternative word lists, for a comparison that ran: the text words followed by the
// drawn words (when there are any), then the corrected words (when a word is discordant).
std::vector<std::vector<testo::ParolaPagina>> comparison_word_variants(
    std::span<const testo::ParolaPagina> text_words, const OcrComparison& comparison);

// The record the session keeps for a text page; a failed comparison gives status "fallito",
// empty lists and zero counts.
state::OcrPageCheck build_ocr_page_check(const TextPageOcr& comparison,
                                         const std::vector<testo::ParolaPagina>& text_words);

// The OCR words the session stores for a text page: its drawn words, then its discordant words;
// none for a failed comparison.
std::vector<testo::ParolaPagina> text_page_ocr_words(const TextPageOcr& comparison);

}  // namespace velocarta::analysis
