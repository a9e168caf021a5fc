/*
 * Collects page words from the text layer, using a reading passed in or extracting on the spot,
 * and adds the session's stored OCR words. Both public gatherers go through text_layer_words and
 * change only their own copy, so the session and the readings stay untouched. They differ on
 * failure: one page hands its error back, a sequence goes on without the page.
 */
#include "merging/session_page_words.hpp"

#include <algorithm>

#include "estrazione_parole/extra_words.hpp"
#include "estrazione_parole/text_extraction.hpp"

namespace velocarta::merging {

std::expected<std::vector<testo::ParolaPagina>, pdf::PdfEngineError> text_layer_words(
    const state::DocumentSession& session, std::uint32_t page, const TextLayers* read) {
    if (read != nullptr) {
        // A stored error is returned too, so a page that failed once is not read again.
        if (const auto letto = read->find(page); letto != read->end()) return letto->second;
    }
    return estrazione_parole::extract_page_text(session.pdf, page);
}

std::expected<std::vector<testo::ParolaPagina>, pdf::PdfEngineError> session_page_words(
    const state::DocumentSession& session, std::uint32_t page, const TextLayers* read) {
    auto parole = text_layer_words(session, page, read);
    if (!parole) return std::unexpected(parole.error());
    estrazione_parole::append_extra_words(*parole, session.ocr_words, page);
    const auto controllo = session.ocr_checks.find(page);
    if (controllo != session.ocr_checks.end() && !controllo->second.discordant_words.empty()) {
        const auto& discordanti = controllo->second.discordant_words;
        // Must follow the appending, since a discordant word is looked for among the OCR words
        // just added.
        std::erase_if(*parole, [&](const testo::ParolaPagina& parola) {
            return std::find(discordanti.begin(), discordanti.end(), parola) != discordanti.end();
        });
    }
    return parole;
}

std::vector<PageWords> page_word_sequence(const state::DocumentSession& session,
                                          std::uint32_t first, std::uint32_t end,
                                          const TextLayers* read) {
    std::vector<PageWords> pagine;
    for (std::uint32_t p = first; p < end; ++p) {
        auto parole = text_layer_words(session, p, read);
        // With first 2, end 5 and page 3 unreadable, the result holds pages 2 and 4, so a position
        // in it is no page offset.
        if (!parole) continue;
        // A text page's OCR words are its drawn parts, which the check keeps apart.
        if (!session.ocr_checks.contains(p))
            estrazione_parole::append_extra_words(*parole, session.ocr_words, p);
        pagine.push_back({p, std::move(*parole)});
    }
    return pagine;
}

}  // namespace velocarta::merging
