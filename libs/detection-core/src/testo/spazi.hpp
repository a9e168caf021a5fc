#pragma once
// White-space edges of page texts. Every trim here uses the Unicode White_Space set, the same
// set that separates tokens, so a trimmed text has exactly the tokens of the untrimmed one.
#include <optional>
#include <string_view>

namespace velocarta::testo {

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
