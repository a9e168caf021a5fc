/*
 * Turns a batch refusal into the fixed code and text the interface receives, by way of a constant
 * table whose order must match the values of the enum.
 */
#include "blocco/errore_blocco.hpp"

#include <array>
#include <string_view>

namespace velocarta::blocco {
namespace {

struct RigaErrore {
    state::CodiceErrore code;
    std::string_view message;
};

// By the error's value. "documento_sconosciuto" is the document commands' own code, so it has
// no "blocco_" prefix.
constexpr std::array<RigaErrore, 12> ERRORI{{
    {"blocco_troppi_file", "troppi file nel blocco"},
    {"blocco_occupato", "il blocco e' occupato"},
    {"blocco_riga_sconosciuta", "riga sconosciuta"},
    {"blocco_riga_non_pronta", "la riga non e' pronta"},
    {"blocco_nessuna_cartella", "nessuna cartella scelta"},
    {"blocco_ora_non_valida", "ora non valida"},
    {"blocco_nessun_pronto", "nessun documento pronto"},
    {"blocco_nessuna_preparazione", "nessuna preparazione fatta"},
    {"blocco_nessun_export", "nessun export fatto"},
    {"blocco_sottocartella", "sottocartella non creabile"},
    {"documento_sconosciuto", "documento non aperto"},
    {"blocco_selezione_cambiata",
     "le righe sono state preparate con una selezione diversa da quella salvata"},
}};

}  // namespace

state::ErroreComando batch_error_message(ErroreBlocco errore) {
    // The enum's value is the index: occupato is 1 and gives "blocco_occupato", selezione_cambiata
    // is 11 and gives the last entry. A value beyond the table makes at() throw, but entries put
    // in the wrong order would go unnoticed and answer with another error's code.
    const auto& riga = ERRORI.at(static_cast<std::size_t>(errore));
    return state::ErroreComando{std::string(riga.message), "blocco", riga.code, {}};
}

}  // namespace velocarta::blocco
