#pragma once
// OcrPageCheck: what the OCR comparison of a text page left for the rest of the analysis and for
// the searches: the boxes read in drawn parts, the OCR words that disagree with the text layer,
// the page's words corrected by them, and the page's outcome.
#include <cstdint>
#include <optional>
#include <vector>

#include "testo/parola_pagina.hpp"
#include "testo/rettangolo.hpp"

namespace velocarta::state {

enum class EsitoControlloOcr : std::uint8_t {
    niente = 0,                // nothing found in drawn parts
    dati_disegnati = 1,        // words read in drawn parts, or words that disagree
    inchiostro_non_letto = 2,  // ink left unread (takes precedence over 1)
    fallito = 3,               // geometry, rendering or OCR failed
};

struct OcrPageCheck {
    // The boxes of the drawn words, then of the discordant words (piece boxes, else word box).
    std::vector<testo::DocumentRect> drawn_boxes;
    std::vector<testo::ParolaPagina> discordant_words;
    // The text words without those the discordant words replace, then the discordant words;
    // absent when there is no discordant word.
    std::optional<std::vector<testo::ParolaPagina>> corrected_words;
    std::uint64_t count_no_text = 0;
    std::uint64_t count_mismatch_hidden = 0;
    std::uint64_t count_mismatch_visible = 0;
    std::uint64_t count_in_pieces = 0;
    EsitoControlloOcr status = EsitoControlloOcr::niente;
    friend bool operator==(const OcrPageCheck&, const OcrPageCheck&) = default;
};

}  // namespace velocarta::state
