#pragma once
// ErroreBlocco: why a batch command refuses, as the interface receives it (category "blocco").
#include <cstdint>

#include "state/errore_comando.hpp"

namespace velocarta::blocco {

enum class ErroreBlocco : std::uint8_t {
    troppi_file = 0,
    occupato = 1,
    riga_sconosciuta = 2,
    riga_non_pronta = 3,
    nessuna_cartella = 4,
    ora_non_valida = 5,
    nessun_pronto = 6,
    nessuna_preparazione = 7,
    nessun_export = 8,
    sottocartella = 9,
    documento_sconosciuto = 10,
    selezione_cambiata = 11,
};

// Category "blocco", the error's fixed code and message, no params.
state::ErroreComando batch_error_message(ErroreBlocco errore);

}  // namespace velocarta::blocco
