#include "merging/session_page_words.hpp"

#include <algorithm>

#include "estrazione_parole/extra_words.hpp"
#include "estrazione_parole/text_extraction.hpp"

namespace velocarta::merging {

std::expected<std::vector<testo::ParolaPagina>, pdf::PdfEngineError> session_page_words(
    const state::DocumentSession& session, std::uint32_t page) {
    auto parole = estrazione_parole::page_words_with_extra(session.pdf, session.ocr_words, page);
    if (!parole) return std::unexpected(parole.error());
    const auto controllo = session.ocr_checks.find(page);
    if (controllo != session.ocr_checks.end() && !controllo->second.discordant_words.empty()) {
        const auto& discordanti = controllo->second.discordant_words;
        std::erase_if(*parole, [&](const testo::ParolaPagina& parola) {
            return std::find(discordanti.begin(), discordanti.end(), parola) != discordanti.end();
        });
    }
    return parole;
}

std::vector<PageWords> page_word_sequence(const state::DocumentSession& session,
                                          std::uint32_t first, std::uint32_t end) {
    std::vector<PageWords> pagine;
    for (std::uint32_t p = first; p < end; ++p) {
        // A text page's OCR words are its drawn parts, which the check keeps apart.
        auto parole =
            session.ocr_checks.contains(p)
                ? estrazione_parole::extract_page_text(session.pdf, p)
                : estrazione_parole::page_words_with_extra(session.pdf, session.ocr_words, p);
        if (!parole) continue;
        pagine.push_back({p, std::move(*parole)});
    }
    return pagine;
}

}  // namespace velocarta::merging
