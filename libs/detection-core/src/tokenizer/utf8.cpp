/*
 * Uses ICU to refuse ill-formed UTF-8, and sizes a character from its lead byte alone, which holds
 * only for text that has passed that check.
 */
#include "tokenizer/utf8.hpp"

#include <unicode/utf8.h>

#include <cstdint>

namespace velocarta::tokenizer {

bool utf8_valido(std::string_view testo) {
    const auto lunghezza = static_cast<std::int32_t>(testo.size());
    // ICU indexes with signed 32-bit integers, so a size that changes in the cast is refused.
    if (static_cast<std::size_t>(lunghezza) != testo.size()) return false;
    std::int32_t i = 0;
    while (i < lunghezza) {
        UChar32 carattere = 0;
        U8_NEXT(testo.data(), i, lunghezza, carattere);
        if (carattere < 0) return false;
    }
    return true;
}

std::size_t lunghezza_carattere(std::string_view testo, std::size_t pos) {
    const auto primo = static_cast<unsigned char>(testo[pos]);
    std::size_t lunghezza = primo < 0x80 ? 1 : primo < 0xE0 ? 2 : primo < 0xF0 ? 3 : 4;
    return pos + lunghezza <= testo.size() ? lunghezza : testo.size() - pos;
}

}  // namespace velocarta::tokenizer
