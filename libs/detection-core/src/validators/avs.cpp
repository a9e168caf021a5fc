#include "validators/avs.hpp"

#include <algorithm>
#include <array>

#include "testo/classi_ascii.hpp"
#include "testo/unicode.hpp"

namespace velocarta::validators {

namespace {

constexpr std::size_t CIFRE_AVS = 13;
constexpr std::array<std::size_t, 4> GRUPPI_AVS_VECCHIO{3, 2, 3, 3};
// The groups and one separator between each two: ddd.dd.ddd.ddd.
constexpr std::size_t LUNGHEZZA_AVS_VECCHIO = 3 + 2 + 3 + 3 + 3;

}  // namespace

bool avs_valido(std::string_view testo) {
    std::array<unsigned, CIFRE_AVS> cifre{};
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < testo.size();) {
        const char32_t c = testo::prossimo_carattere(testo, pos);
        if (c == '.' || testo::e_spazio_bianco(c)) continue;
        if (!testo::cifra(c) || n == CIFRE_AVS)
            return false;  // a foreign character, or a 14th digit
        cifre[n++] = static_cast<unsigned>(c - '0');
    }
    if (n != CIFRE_AVS || cifre[0] != 7 || cifre[1] != 5 || cifre[2] != 6) return false;
    unsigned somma = 0;
    for (std::size_t i = 0; i + 1 < CIFRE_AVS; ++i) somma += cifre[i] * (i % 2 == 0 ? 1 : 3);
    return (10 - somma % 10) % 10 == cifre[CIFRE_AVS - 1];
}

bool avs_vecchio_forma(std::string_view testo, std::string_view separatori) {
    // The groups are read in place: the dates and decimal numbers that come this far cost no split.
    if (testo.size() != LUNGHEZZA_AVS_VECCHIO) return false;
    const char separatore = testo[GRUPPI_AVS_VECCHIO[0]];
    if (separatori.find(separatore) == std::string_view::npos) return false;
    std::size_t pos = 0;
    for (const std::size_t lunghezza : GRUPPI_AVS_VECCHIO) {
        if (pos > 0 && testo[pos++] != separatore) return false;
        if (!std::ranges::all_of(testo.substr(pos, lunghezza), testo::cifra)) return false;
        pos += lunghezza;
    }
    return true;
}

}  // namespace velocarta::validators
