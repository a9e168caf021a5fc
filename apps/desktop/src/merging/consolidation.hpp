#pragma once
// The last step of an analysis: on pages whose OCR check found drawn parts, the copies of one
// datum found in the text layer and in the drawn parts become one entity, nested entities of
// one kind are resolved, and the session records which pages hold data found only in drawn
// parts and which pages' drawn parts were not fully read. A document without such pages keeps
// its list exactly as it was, ids included.
#include <cstdint>
#include <map>
#include <vector>

#include "merging/nested_entities.hpp"
#include "merging/session_page_words.hpp"
#include "state/session.hpp"
#include "testo/entita.hpp"
#include "testo/parola_pagina.hpp"

namespace velocarta::merging {

// What the consolidation knows of each drawn page (a page whose OCR check found drawn boxes).
struct DrawnPages {
    DrawnBoxes drawn_boxes;
    // The piece boxes (else the word box) of the page's visible words; empty when its text
    // cannot be read.
    std::map<std::uint32_t, std::vector<testo::DocumentRect>> visible_text_boxes;
    // Every word of the page's text layer; empty when it cannot be read.
    std::map<std::uint32_t, std::vector<testo::ParolaPagina>> text_words;
};

// Reads each drawn page's text layer once, for both of its maps (takes it from `read` when that
// holds it). The caller holds the session mutex.
DrawnPages drawn_pages(const state::DocumentSession& session, const TextLayers* read = nullptr);

// True when more than half of one of the entity's boxes lies in drawn boxes of its page and
// none lies more than half on visible text; never for a QR code.
bool lies_in_drawn_part(const DrawnPages& pages, const testo::Entita& entity);

// True when the letters and digits of the text-layer words under the entity's boxes, read left
// to right, contain the entity's own.
bool found_in_page_text(const testo::Entita& entity, const std::vector<testo::ParolaPagina>& words);

// Replaces `entities` with the consolidated list and writes the session's pages_drawn_data,
// pages_drawn_unread and pages_ink_unread. The text layers come from `read` where it holds
// them. The caller holds the session mutex.
void consolidate_entities(state::DocumentSession& session, std::vector<testo::Entita>& entities,
                          const TextLayers* read = nullptr);

}  // namespace velocarta::merging
