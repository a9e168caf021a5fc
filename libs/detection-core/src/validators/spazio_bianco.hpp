#pragma once
// White space as testo::e_spazio_bianco defines it, answered without ICU for ASCII: the rules
// test every character of every candidate, and nearly all of them are ASCII.
#include "testo/unicode.hpp"

namespace velocarta::validators {

inline bool spazio_bianco(char32_t c) {
    if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
    return testo::e_spazio_bianco(c);
}

}  // namespace velocarta::validators
