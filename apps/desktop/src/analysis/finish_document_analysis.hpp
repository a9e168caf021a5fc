#pragma once
// The document-wide end of an analysis, run once under the session mutex after the last page:
// the name model's spans become person names where the document confirms them, the document's
// name passes run over the text layer and over the word lists OCR corrected or completed, every
// value found anywhere is searched again in the words OCR read on text pages, the entities are
// consolidated, every entity of a box that is on is covered, and the run is concluded.
#include <cstdint>
#include <string_view>
#include <vector>

#include "estrazione_parole/extra_words.hpp"
#include "merging/session_page_words.hpp"
#include "state/session.hpp"
#include "testo/entita.hpp"
#include "testo/motivi.hpp"

namespace velocarta::analysis {

// The reason of a datum found again in the drawn part of another page.
inline constexpr std::string_view MOTIVO_RITROVATO_DISEGNATO =
    testo::testo_motivo("ritrovato_disegnato");

// The session already holds the run's ner_pages, ocr_variants, ocr_checks,
// pages_failed_without_text and ner_state. Page lists count from 1. `text_layers` holds the
// pages' text layers as the run read them; a page missing there is read from the document.
void finish_document_analysis(state::DocumentSession& session, std::vector<testo::Entita> findings,
                              std::uint64_t form_fields, std::uint32_t failed_pages,
                              std::vector<std::uint32_t> pages_without_text,
                              estrazione_parole::ExtraWords ocr_words,
                              std::vector<std::uint32_t> pages_ocr_incomplete,
                              const merging::TextLayers& text_layers = {});

}  // namespace velocarta::analysis
