/*
 * Checks that each batch error listed in the table becomes a command error with its own code and
 * fixed text, under the category "blocco" and without parameters.
 */
#include "blocco/errore_blocco.hpp"

#include <gtest/gtest.h>

namespace velocarta::blocco {
namespace {

TEST(BatchErrorMessageTest, EveryValueItsCodeAndMessage) {
    struct Caso {
        ErroreBlocco errore;
        state::CodiceErrore code;
        std::string_view message;
    };
    // The codes start with "blocco_", except documento_sconosciuto, whose code stands without the
    // prefix although its category is still "blocco". A new error value needs its own line here,
    // because nothing in the loop notices one that is absent.
    constexpr Caso casi[] = {
        {ErroreBlocco::troppi_file, "blocco_troppi_file", "troppi file nel blocco"},
        {ErroreBlocco::occupato, "blocco_occupato", "il blocco e' occupato"},
        {ErroreBlocco::riga_sconosciuta, "blocco_riga_sconosciuta", "riga sconosciuta"},
        {ErroreBlocco::riga_non_pronta, "blocco_riga_non_pronta", "la riga non e' pronta"},
        {ErroreBlocco::nessuna_cartella, "blocco_nessuna_cartella", "nessuna cartella scelta"},
        {ErroreBlocco::ora_non_valida, "blocco_ora_non_valida", "ora non valida"},
        {ErroreBlocco::nessun_pronto, "blocco_nessun_pronto", "nessun documento pronto"},
        {ErroreBlocco::nessuna_preparazione, "blocco_nessuna_preparazione",
         "nessuna preparazione fatta"},
        {ErroreBlocco::nessun_export, "blocco_nessun_export", "nessun export fatto"},
        {ErroreBlocco::sottocartella, "blocco_sottocartella", "sottocartella non creabile"},
        {ErroreBlocco::documento_sconosciuto, "documento_sconosciuto", "documento non aperto"},
        {ErroreBlocco::selezione_cambiata, "blocco_selezione_cambiata",
         "le righe sono state preparate con una selezione diversa da quella salvata"},
    };
    for (const auto& caso : casi) {
        // Names the code in a failure message, since all cases share the one expectation below.
        SCOPED_TRACE(caso.code);
        EXPECT_EQ(batch_error_message(caso.errore),
                  (state::ErroreComando{std::string(caso.message), "blocco", caso.code, {}}));
    }
}

}  // namespace
}  // namespace velocarta::blocco
