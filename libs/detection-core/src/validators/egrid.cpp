/*
 * Copies the characters outside white space into a fixed buffer of fourteen bytes, then checks the
 * prefix, the digits and the modulo-97 control number there, without allocating.
 */
#include "validators/egrid.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "testo/unicode.hpp"
#include "validators/compatto.hpp"

namespace velocarta::validators {

namespace {

constexpr std::size_t LUNGHEZZA_EGRID = 14;  // "CH" and twelve digits

}  // namespace

bool egrid_valido(std::string_view testo) {
    // A cheap refusal before the copy; an empty text leaves a zero here and fails too.
    if (caratteri_iniziali<1>(testo).caratteri[0] != 'C') return false;
    // White space removed, case kept: only the upper-case prefix counts.
    std::array<char, LUNGHEZZA_EGRID> egrid{};
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < testo.size();) {
        const std::size_t inizio = pos;
        if (testo::e_spazio_bianco(testo::prossimo_carattere(testo, pos))) continue;
        if (pos - inizio != 1 || n == egrid.size())
            return false;  // a non-ASCII character, or too long
        egrid[n++] = testo[inizio];
    }
    if (n != LUNGHEZZA_EGRID || egrid[0] != 'C' || egrid[1] != 'H') return false;
    const std::string_view cifre(egrid.data() + 2, LUNGHEZZA_EGRID - 2);
    if (!std::ranges::all_of(cifre, [](char c) { return c >= '0' && c <= '9'; })) return false;
    std::uint64_t numero = 0;
    for (const char c : cifre.substr(0, 10))
        numero = 10 * numero + static_cast<std::uint64_t>(c - '0');
    const auto controllo = static_cast<std::uint64_t>(10 * (cifre[10] - '0') + (cifre[11] - '0'));
    // The control runs from 1 to 97, so 00 never passes. If the first ten digits are 0000000100,
    // the remainder is 3 and the last two must be 94.
    return controllo == 97 - numero % 97;
}

}  // namespace velocarta::validators
