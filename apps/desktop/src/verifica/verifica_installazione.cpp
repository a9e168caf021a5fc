#include "verifica/verifica_installazione.hpp"

#include <cstdio>

namespace velocarta::verifica {

int verifica_installazione() {
    // Not built yet: it fails in the form a script reads, rather than passing unchecked.
    std::puts(
        "VERIFICA_INSTALLAZIONE: FALLITA la verifica dell'installazione non e' ancora "
        "disponibile in questa versione");
    std::fflush(stdout);
    return 1;
}

}  // namespace velocarta::verifica
