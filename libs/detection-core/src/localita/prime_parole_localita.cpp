/*
 * Indexes the table's localities by first word and shares one map for the whole program. Its keys
 * and values are views into the compiled tables, so no text is copied.
 */
#include "localita/prime_parole_localita.hpp"

#include <algorithm>

namespace velocarta::localita {

namespace {

MappaPrimeParole costruisci() {
    MappaPrimeParole mappa;
    for (const auto& riga : LOCALITA_PER_NPA) {
        for (const auto& localita : riga.localita) {
            auto& lista = mappa[localita.front()];
            // One locality can stand under several postcodes; contents are compared because spans
            // have no ==.
            const bool presente = std::ranges::any_of(
                lista, [&](Localita altra) { return std::ranges::equal(altra, localita); });
            if (!presente) lista.push_back(localita);
        }
    }
    return mappa;
}

}  // namespace

const MappaPrimeParole& prime_parole_localita() {
    static const MappaPrimeParole mappa = costruisci();
    return mappa;
}

}  // namespace velocarta::localita
