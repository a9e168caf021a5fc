/*
 * Turns UTF-16 units into code points, refusing malformed input as a whole, and writes code points
 * out as UTF-8; neither function keeps state.
 */
#include "estrazione_parole/char_codes.hpp"

#include <unicode/utf16.h>

#include "testo/unicode.hpp"

namespace velocarta::estrazione_parole {

std::optional<std::vector<std::uint32_t>> decode_utf16(std::span<const std::uint16_t> units) {
    // Only zeros at the end go; an empty or all-zero buffer gives an empty vector, not nullopt.
    std::size_t length = units.size();
    while (length > 0 && units[length - 1] == 0) --length;
    std::vector<std::uint32_t> codes;
    codes.reserve(length);
    const auto end = static_cast<std::int32_t>(length);
    for (std::int32_t i = 0; i < end;) {
        UChar32 c = 0;
        // Advances i itself, by two units for a pair: D83D DE00 becomes U+1F600.
        U16_NEXT(units.data(), i, end, c);
        // U16_NEXT hands an unpaired surrogate back as itself.
        if (U_IS_SURROGATE(c)) return std::nullopt;
        codes.push_back(static_cast<std::uint32_t>(c));
    }
    return codes;
}

std::string utf8_of_codes(std::span<const std::uint32_t> codes) {
    std::string text;
    // One byte per code is a minimum; codes above U+007F make the string grow.
    text.reserve(codes.size());
    for (const auto code : codes) testo::aggiungi_utf8(text, static_cast<char32_t>(code));
    return text;
}

}  // namespace velocarta::estrazione_parole
