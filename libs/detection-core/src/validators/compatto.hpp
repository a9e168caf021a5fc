#pragma once
// The compact form the checksum rules read: white space removed, ASCII letters in upper case,
// held in a small fixed buffer so that a check allocates nothing. A text whose compact form
// would not fit is longer than any identifier that uses it.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "testo/classi_ascii.hpp"
#include "testo/unicode.hpp"

namespace velocarta::validators {

// The first characters of a text outside white space (and outside one more separator when
// given), with which its compact form begins. The checks read them before anything else: most
// candidates the classifier asks about cannot begin the value a check looks for.
template <std::size_t N>
struct CaratteriIniziali {
    std::array<char32_t, N> caratteri{};
    std::size_t numero = 0;  // fewer than N when the text has fewer
};

template <std::size_t N>
CaratteriIniziali<N> caratteri_iniziali(std::string_view testo, char32_t separatore = U' ') {
    CaratteriIniziali<N> iniziali;
    for (std::size_t pos = 0; pos < testo.size() && iniziali.numero < N;) {
        const char32_t c = testo::prossimo_carattere(testo, pos);
        if (c != separatore && !testo::e_spazio_bianco(c))
            iniziali.caratteri[iniziali.numero++] = c;
    }
    return iniziali;
}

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
                compatto.buffer_[compatto.lunghezza_++] = testo::in_maiuscolo(sorgente[i]);
            }
        }
        return compatto;
    }

  private:
    std::array<char, N> buffer_{};
    std::size_t lunghezza_ = 0;
};

}  // namespace velocarta::validators
