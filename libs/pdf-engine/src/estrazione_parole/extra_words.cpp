/*
 * Puts a page's stored words behind those its text layer yields, so positions in the extracted
 * list stay the same after the append.
 */
#include "estrazione_parole/extra_words.hpp"

#include "estrazione_parole/text_extraction.hpp"

namespace velocarta::estrazione_parole {

void append_extra_words(std::vector<testo::ParolaPagina>& words, const ExtraWords& extra,
                        std::uint32_t page) {
    const auto entry = extra.find(page);
    if (entry == extra.end()) return;
    words.reserve(words.size() + entry->second.size());
    for (const auto& word : entry->second) words.push_back(testo::clona_parola_pagina(word));
}

std::expected<std::vector<testo::ParolaPagina>, pdf::PdfEngineError> page_words_with_extra(
    const pdf::PdfDocument& document, const ExtraWords& extra, std::uint32_t page) {
    auto words = extract_page_text(document, page);
    // A failed extraction returns before the stored words are looked up, so an error never turns
    // into a list of extra words alone.
    if (!words) return std::unexpected(words.error());
    append_extra_words(*words, extra, page);
    return words;
}

}  // namespace velocarta::estrazione_parole
