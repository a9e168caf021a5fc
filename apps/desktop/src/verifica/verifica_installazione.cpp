#include "verifica/verifica_installazione.hpp"

#include <cstdio>
#include <string>

#include "verifica/documenti_verifica.hpp"
#include "verifica/fasi.hpp"
#include "verifica/impronte_attese.hpp"

namespace velocarta::verifica {

int verifica_installazione() {
    // Each line is flushed at once, so its order with anything a failing component writes to
    // the terminal stays the order of events.
    const Scrittura scrivi = [](const std::string& riga) {
        std::fwrite(riga.data(), 1, riga.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    if (!fase_installazione(pdf_verifica(), scrivi)) return 1;
    if (!fase_ocr(pdf_scansione(), scrivi)) return 1;
    const auto attese = impronte_attese();
    if (!fase_nomi(pdf_nomi(), attese, scrivi)) return 1;
    return 0;
}

}  // namespace velocarta::verifica
