#pragma once
// Character codes as the text extraction holds them: Unicode scalar values, or the no-code
// marker for a character whose code PDFium could not give as one.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velocarta::estrazione_parole {

// All 32 bits set: PDFium gave a surrogate or a value above U+10FFFF for the character.
inline constexpr std::uint32_t NO_CODE = 0xFFFFFFFFu;

// PDFium's code of a character as we keep it: the value itself when it is a Unicode scalar
// value, else the no-code marker.
inline std::uint32_t code_of_unicode(std::uint32_t value) {
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    return surrogate || value > 0x10FFFF ? NO_CODE : value;
}

// U+0001 to U+0008 and U+000E to U+001F: the control characters that are neither white space
// nor U+0000.
inline bool is_control_code(std::uint32_t code) {
    return (code >= 0x01 && code <= 0x08) || (code >= 0x0E && code <= 0x1F);
}

// Codes below U+0020 other than U+0009 to U+000D (U+0000 included): left out of compared texts.
inline bool is_dropped_control(std::uint32_t code) {
    return code < 0x20 && (code < 0x09 || code > 0x0D);
}

// Decodes UTF-16LE code units (already in host order) into code points, trailing U+0000
// removed. A lone surrogate makes the whole buffer undecodable: no text.
std::optional<std::vector<std::uint32_t>> decode_utf16(std::span<const std::uint16_t> units);

// The codes as UTF-8; the no-code marker never reaches here (callers map it first).
std::string utf8_of_codes(std::span<const std::uint32_t> codes);

}  // namespace velocarta::estrazione_parole
