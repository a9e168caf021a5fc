#include "validators/avs.hpp"

#include <algorithm>
#include <array>

#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace velocarta::validators {

namespace {

constexpr std::size_t CIFRE_AVS = 13;
constexpr std::array<std::size_t, 4> GRUPPI_AVS_VECCHIO{3, 2, 3, 3};

constexpr bool cifra(char32_t c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool avs_valido(std::string_view testo) {
    std::array<unsigned, CIFRE_AVS> cifre{};
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < testo.size();) {
        const char32_t c = testo::prossimo_carattere(testo, pos);
        if (c == '.' || testo::e_spazio_bianco(c)) continue;
        if (!cifra(c) || n == CIFRE_AVS) return false;  // a foreign character, or a 14th digit
        cifre[n++] = static_cast<unsigned>(c - '0');
    }
    if (n != CIFRE_AVS || cifre[0] != 7 || cifre[1] != 5 || cifre[2] != 6) return false;
    unsigned somma = 0;
    for (std::size_t i = 0; i + 1 < CIFRE_AVS; ++i) somma += cifre[i] * (i % 2 == 0 ? 1 : 3);
    return (10 - somma % 10) % 10 == cifre[CIFRE_AVS - 1];
}

bool avs_vecchio_forma(std::string_view testo, std::string_view separatori) {
    const auto primo =
        std::ranges::find_if(testo, [](char c) { return !cifra(static_cast<unsigned char>(c)); });
    if (primo == testo.end()) return false;
    const char separatore = *primo;
    if (separatori.find(separatore) == std::string_view::npos) return false;
    const auto parti = testo::dividi_su_carattere(testo, static_cast<unsigned char>(separatore));
    if (parti.size() != GRUPPI_AVS_VECCHIO.size()) return false;
    for (std::size_t i = 0; i < parti.size(); ++i) {
        if (parti[i].size() != GRUPPI_AVS_VECCHIO[i]) return false;
        if (!std::ranges::all_of(parti[i],
                                 [](char c) { return cifra(static_cast<unsigned char>(c)); }))
            return false;
    }
    return true;
}

}  // namespace velocarta::validators
