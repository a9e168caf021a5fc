/*
 * Goes through an open document page by page, reads text and image under the session lock and
 * measures the zones after releasing it. Because the lock is dropped between pages, the session is
 * looked up by id again for each one, and no pointer to it outlives its block. A page that cannot
 * be read is counted and skipped, while a vanished session ends the run without a result.
 */
#include "prevolo/prevolo.hpp"

#include "estrazione_parole/text_extraction.hpp"
#include "pdfium/render.hpp"

namespace velocarta::prevolo {

std::optional<MisuraPrevolo> esegui_prevolo(state::AppState& stato, const testo::Uuid& id,
                                            std::uint32_t dpi) {
    MisuraPrevolo misura;
    {
        state::ForegroundRequest richiesta(stato);
        const state::DocumentSession* sessione = richiesta.data().find(id);
        if (sessione == nullptr) return std::nullopt;
        misura.pages = pdf::pdf_page_count(sessione->pdf);
    }
    // Page boxes are in points, 72 to the inch: 150 dpi gives about 2.083 pixels a point.
    const double scala = dpi / 72.0;
    for (std::uint32_t pagina = 0; pagina < misura.pages; ++pagina) {
        // Waits before taking the lock, so that the wait itself does not hold up a request that
        // needs it.
        state::wait_for_foreground(stato);
        std::expected<estrazione_parole::PageTextAndGlyphs, pdf::PdfEngineError> testo;
        std::expected<pdf::PageRaster, pdf::PdfEngineError> immagine;
        {
            state::SessionLock blocco(stato);
            const state::DocumentSession* sessione = blocco.data().find(id);
            if (sessione == nullptr) return std::nullopt;
            testo = estrazione_parole::extract_page_text_and_glyphs(sessione->pdf, pagina);
            // When the text fails no image is rendered, and `immagine` keeps its default, which
            // counts as a value; the test below therefore has to look at both.
            if (testo)
                immagine =
                    pdf::render_pdf_page(sessione->pdf, pagina, dpi, pdf::RENDER_ANNOTATIONS);
        }
        if (!testo || !immagine) {
            ++misura.pages_failed;
            continue;
        }
        // The words and the image are this call's own: measuring them needs no lock.
        auto zone = zone_della_pagina(testo->words, testo->glyphs, *immagine, scala, pagina);
        misura.zones.insert(misura.zones.end(), std::make_move_iterator(zone.begin()),
                            std::make_move_iterator(zone.end()));
    }
    return misura;
}

}  // namespace velocarta::prevolo
