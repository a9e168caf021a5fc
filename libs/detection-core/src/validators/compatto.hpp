#pragma once
// The compact form the checksum rules read: white space removed, ASCII letters in upper case,
// held in a small fixed buffer so that a check allocates nothing. A text whose compact form
// would not fit is longer than any identifier that uses it.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "testo/unicode.hpp"

namespace velocarta::validators {

template <std::size_t N>
class Compatto {
  public:
    std::string_view testo() const { return {buffer_.data(), lunghezza_}; }

    // Empty when the compact form holds more than N bytes.
    static std::optional<Compatto> da(std::string_view sorgente) {
        Compatto compatto;
        for (std::size_t pos = 0; pos < sorgente.size();) {
            const std::size_t inizio = pos;
            const char32_t c = testo::prossimo_carattere(sorgente, pos);
            if (testo::e_spazio_bianco(c)) continue;
            if (compatto.lunghezza_ + (pos - inizio) > N) return std::nullopt;
            for (std::size_t i = inizio; i < pos; ++i) {
                char byte = sorgente[i];
                if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 'a' + 'A');
                compatto.buffer_[compatto.lunghezza_++] = byte;
            }
        }
        return compatto;
    }

  private:
    std::array<char, N> buffer_{};
    std::size_t lunghezza_ = 0;
};

}  // namespace velocarta::validators
