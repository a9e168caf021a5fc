/*
 * Tests postcodes by range or by registry, and parses the number that the registry lookup takes.
 */
#include "validators/npa.hpp"

#include <algorithm>
#include <charconv>

#include "localita/tabelle.hpp"
#include "testo/classi_ascii.hpp"

namespace velocarta::validators {

bool npa_nominale(std::string_view testo) {
    if (testo.size() >= 3 && testo.starts_with("CH-")) testo.remove_prefix(3);
    if (!testo::solo_cifre(testo)) return false;
    std::uint32_t valore = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
    // A digit string too large for 32 bits comes back as an error, so it is refused and never
    // wraps into the range.
    if (errore != std::errc() || fine != testo.data() + testo.size()) return false;
    return valore >= NPA_MINIMO && valore <= NPA_MASSIMO;
}

std::optional<std::uint16_t> numero_npa(std::string_view testo) {
    if (testo.starts_with('+')) testo.remove_prefix(1);
    if (!testo::solo_cifre(testo)) return std::nullopt;
    std::uint16_t valore = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
    // The u16 sets the limit: "65535" is returned, "65536" is empty.
    if (errore != std::errc() || fine != testo.data() + testo.size()) return std::nullopt;
    return valore;
}

bool npa_in_registro(std::uint16_t npa) {
    // Needs REGISTRO_NPA in ascending order.
    return std::ranges::binary_search(localita::REGISTRO_NPA, npa);
}

}  // namespace velocarta::validators
