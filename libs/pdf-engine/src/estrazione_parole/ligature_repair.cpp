#include "estrazione_parole/ligature_repair.hpp"

#include <cstddef>

#include "testo/unicode.hpp"

namespace velocarta::estrazione_parole {

namespace {

bool is_broken_code(std::uint32_t code) {
    return code == 0x6600 || code == 0x6900 || code == 0x6C00;
}

// An ASCII letter, or an alphabetic character of Latin-1 Supplement to Latin Extended-B.
bool is_latin_letter(std::uint32_t code) {
    if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z')) return true;
    return code >= 0x00C0 && code <= 0x024F && testo::e_alfabetico(static_cast<char32_t>(code));
}

}  // namespace

std::vector<std::uint32_t> repair_ligature_codes(std::vector<std::uint32_t> codes) {
    std::size_t s = 0;
    while (s < codes.size()) {
        if (!is_broken_code(codes[s])) {
            ++s;
            continue;
        }
        std::size_t e = s;
        while (e < codes.size() && is_broken_code(codes[e])) ++e;
        const bool letter_before = s > 0 && is_latin_letter(codes[s - 1]);
        const bool letter_after = e < codes.size() && is_latin_letter(codes[e]);
        if (letter_before || letter_after) {
            // The letter sits in the high byte: U+6600 is f, U+6900 i, U+6C00 l.
            for (std::size_t i = s; i < e; ++i) codes[i] >>= 8;
        }
        s = e;
    }
    return codes;
}

}  // namespace velocarta::estrazione_parole
