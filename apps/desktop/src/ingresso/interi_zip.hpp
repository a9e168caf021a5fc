#pragma once

// Little-endian integers of ZIP records, read at a position the caller has checked.

#include <cstddef>
#include <cstdint>
#include <span>

namespace velocarta::ingresso {

inline std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t i) {
    return static_cast<std::uint16_t>(b[i] | (b[i + 1] << 8));
}

inline std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t i) {
    return static_cast<std::uint32_t>(u16(b, i)) |
           (static_cast<std::uint32_t>(u16(b, i + 2)) << 16);
}

inline std::uint64_t u64(std::span<const std::uint8_t> b, std::size_t i) {
    return static_cast<std::uint64_t>(u32(b, i)) |
           (static_cast<std::uint64_t>(u32(b, i + 4)) << 32);
}

}  // namespace velocarta::ingresso
