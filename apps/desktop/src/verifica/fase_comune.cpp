#include "verifica/fase_comune.hpp"

#include <fmt/format.h>

#include "testo/uuid.hpp"

namespace velocarta::verifica {

std::string messaggio_rilevazione(const analysis::ErroreAnalisi& errore) {
    const bool rifiutata = errore.codice != analysis::CodiceErroreAnalisi::Motore;
    return (rifiutata ? "rilevazione non avviabile: " : "rilevazione: ") +
           analysis::messaggio(errore);
}

std::string due_decimali(double quota) {
    return fmt::format("{:.2f}", quota);
}

bool concludi_fase(std::string_view nome, const std::function<EsitoCorpo()>& corpo,
                   const Scrittura& scrivi) {
    EsitoCorpo esito;
    try {
        esito = corpo();
    } catch (const testo::EntropiaNonDisponibile& errore) {
        esito = std::unexpected(std::string(errore.what()));
    }
    if (!esito) {
        scrivi(fmt::format("VERIFICA_{}: FALLITA {}", nome, esito.error()));
        return false;
    }
    scrivi(*esito);
    scrivi(fmt::format("VERIFICA_{}: OK", nome));
    return true;
}

}  // namespace velocarta::verifica
