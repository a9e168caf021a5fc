/*
 * Finds the localities filed under the first normalised part of the first text, compares each with
 * the texts that follow and returns how many texts the longest full match used.
 */
#include "localita/cerca_localita_mappa.hpp"

#include <algorithm>

#include "localita/localita.hpp"
#include "localita/normalizza_localita.hpp"
#include "localita/prime_parole_localita.hpp"
#include "testo/normalizza.hpp"

namespace velocarta::localita {

std::size_t cerca_localita_mappa(std::span<const std::string_view> testi, std::size_t n) {
    // Clamped first, because first(n) below is valid only while n stays within the span.
    n = std::min(n, testi.size());
    if (n == 0) return 0;
    const auto parole = parole_normalizzate(testo::pulisci_bordi_corto(testi[0]));
    if (parole.empty()) return 0;
    const auto& mappa = prime_parole_localita();
    const auto trovate = mappa.find(parole[0]);
    if (trovate == mappa.end()) return 0;
    std::size_t migliore = 0;
    for (const auto& candidata : trovate->second) {
        // With "La" and "Chaux-de-Fonds", a candidate la, chaux, de, fonds gives 2: texts are
        // counted, not locality words.
        const auto esito = stesse_parole(testi.first(n), candidata);
        if (esito.corrisponde) migliore = std::max(migliore, esito.parole);
    }
    return migliore;
}

}  // namespace velocarta::localita
