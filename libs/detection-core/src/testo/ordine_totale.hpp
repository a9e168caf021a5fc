#pragma once
// The IEEE 754 total order of doubles as an integer key, so that sorting and ranking by a
// coordinate or an area never meet an unordered pair (-0 before +0, NaN at the ends by its sign).
#include <bit>
#include <cstdint>

namespace velocarta::testo {

// The bit pattern read as a signed integer, with every bit but the sign inverted when the sign is
// set: compared as integers, the keys follow the total order of the doubles.
inline std::int64_t chiave_totale(double valore) {
    auto bit = std::bit_cast<std::int64_t>(valore);
    bit ^= static_cast<std::int64_t>(static_cast<std::uint64_t>(bit >> 63) >> 1);
    return bit;
}

}  // namespace velocarta::testo
