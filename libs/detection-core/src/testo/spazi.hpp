#pragma once
// White-space edges of page texts. Every trim here uses the Unicode White_Space set, the same
// set that separates tokens, so a trimmed text has exactly the tokens of the untrimmed one.
#include <optional>
#include <string_view>

#include "testo/unicode.hpp"

namespace velocarta::testo {

// Calls `visita` with each token of the text (a maximal run of characters outside white space),
// in order, without building a list: counting and splitting run on every word of a page.
template <typename Visita>
void per_ogni_token(std::string_view testo, Visita&& visita) {
    std::size_t inizio = std::string_view::npos;
    for (std::size_t pos = 0; pos < testo.size();) {
        const std::size_t qui = pos;
        const bool spazio = e_spazio_bianco(prossimo_carattere(testo, pos));
        if (spazio && inizio != std::string_view::npos) {
            visita(testo.substr(inizio, qui - inizio));
            inizio = std::string_view::npos;
        } else if (!spazio && inizio == std::string_view::npos) {
            inizio = qui;
        }
    }
    if (inizio != std::string_view::npos) visita(testo.substr(inizio));
}

std::string_view senza_spazi(std::string_view testo);
std::string_view senza_spazi_finali(std::string_view testo);

// The first and the last character of a text; absent for an empty text.
std::optional<char32_t> primo_carattere(std::string_view testo);
std::optional<char32_t> ultimo_carattere(std::string_view testo);

// The text begins (ends) with white space; false for an empty text.
bool inizia_con_spazio(std::string_view testo);
bool finisce_con_spazio(std::string_view testo);

// Byte position where the last character of a non-empty text begins.
std::size_t inizio_ultimo_carattere(std::string_view testo);

}  // namespace velocarta::testo
