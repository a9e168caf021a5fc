/*
 * Finds a postcode's row by bisection, which relies on LOCALITA_PER_NPA being in ascending order.
 */
#include "localita/tabelle.hpp"

#include <algorithm>

namespace velocarta::localita {

std::span<const Localita> localita_registrate(std::uint16_t npa) {
    const auto riga = std::ranges::lower_bound(LOCALITA_PER_NPA, npa, {}, &RigaLocalita::npa);
    // lower_bound may stop at a larger postcode, hence the equality test.
    if (riga == LOCALITA_PER_NPA.end() || riga->npa != npa) return {};
    return riga->localita;
}

}  // namespace velocarta::localita
