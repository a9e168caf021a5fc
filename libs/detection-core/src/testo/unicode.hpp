#pragma once
// The one doorway to Unicode: every case change, category test and white-space test of the
// detectors goes through ICU here, so no hand-written table can drift from the standard.
#include <cstddef>
#include <string>
#include <string_view>

namespace velocarta::testo {

inline constexpr char32_t carattere_sostitutivo = U'\uFFFD';

// The multi-byte half of prossimo_carattere, through ICU.
char32_t prossimo_carattere_multibyte(std::string_view testo, std::size_t& pos);
bool e_spazio_bianco_multibyte(char32_t carattere);

// Decodes the character at byte position `pos` and advances `pos` past it. Ill-formed bytes
// read as one U+FFFD each, so a damaged text never stops a scan. Every detector scans its
// words character by character and nearly all of them are ASCII, so that case is inline.
inline char32_t prossimo_carattere(std::string_view testo, std::size_t& pos) {
    if (pos < testo.size()) {
        const auto byte = static_cast<unsigned char>(testo[pos]);
        if (byte < 0x80) {
            ++pos;
            return byte;
        }
    }
    return prossimo_carattere_multibyte(testo, pos);
}

void aggiungi_utf8(std::string& destinazione, char32_t carattere);

// The Unicode White_Space property (U+0009-U+000D, U+0020, U+0085, U+00A0, U+1680,
// U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
inline bool e_spazio_bianco(char32_t carattere) {
    if (carattere < 0x80) return carattere == ' ' || (carattere >= 0x09 && carattere <= 0x0D);
    return e_spazio_bianco_multibyte(carattere);
}
bool e_alfabetico(char32_t carattere);
bool e_maiuscola(char32_t carattere);
bool e_minuscola(char32_t carattere);
// General categories Nd, Nl and No (digits of every script, Roman numerals, superscripts).
bool e_numerico(char32_t carattere);

// Letters and digits: the Alphabetic property or a numeric category; ASCII letters and digits
// among them, and nothing from U+0080 to U+00A9.
bool e_alfanumerico(char32_t carattere);

// The comparison key of a text: its letters and digits in order, each with its full lower-case
// mapping; blanks, punctuation, symbols and ill-formed bytes go. Texts written with other
// capitals, hyphens or spaces share their key.
std::string chiave_alfanumerica(std::string_view testo);

// Full lower-case mapping of one character, appended (one to three characters).
void aggiungi_minuscolo(std::string& destinazione, char32_t carattere);
// The same, appended as characters, for a text held decoded.
void aggiungi_minuscolo(std::u32string& destinazione, char32_t carattere);
// Full Unicode lower-casing of a whole text, with the context rules (final sigma).
std::string minuscolo(std::string_view testo);
std::string maiuscolo(std::string_view testo);

std::size_t conta_caratteri(std::string_view testo);

// The character tests above over a whole text (an ill-formed byte reads as U+FFFD, which passes
// none of them): some character is alphabetic, alphanumeric, numeric, lower case; the number of
// alphabetic characters.
bool ha_lettera(std::string_view testo);
bool ha_alfanumerico(std::string_view testo);
bool ha_numerico(std::string_view testo);
bool ha_minuscola(std::string_view testo);
std::size_t conta_lettere(std::string_view testo);
// The first character is upper (lower) case; false for an empty text.
bool inizia_maiuscola(std::string_view testo);
bool inizia_minuscola(std::string_view testo);

// The text with each ill-formed byte replaced by U+FFFD, so it can be shown or sent as text
// (file names on Linux are bytes, not necessarily UTF-8).
std::string utf8_ben_formato(std::string_view byte);

}  // namespace velocarta::testo
