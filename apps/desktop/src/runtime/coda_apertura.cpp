/*
 * Checks the slot under its mutex; the answer may be outdated once returned.
 */
#include "runtime/coda_apertura.hpp"

namespace velocarta::runtime {

bool apertura_sistema_in_attesa(CodaApertura& coda) {
    const std::lock_guard blocco(coda.mutex);
    return coda.path.has_value();
}

}  // namespace velocarta::runtime
