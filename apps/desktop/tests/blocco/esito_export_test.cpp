/*
 * Checks two translations made after an export: the redactions of a session into counts per kind,
 * and an export error into the category, code, message and parameters of a command error. The
 * counts need a real session with findings and linked redactions, while the errors are built
 * directly and compared through a table.
 */
#include "blocco/esito_export.hpp"

#include <gtest/gtest.h>

#include "support/sessione_prova.hpp"

namespace velocarta::blocco {
namespace {

using esportazione::ExportError;
using testo::Tipo;

TEST(RedactionsPerKindTest, ByKindCodeManualAndUnknown) {
    auto stato = state::app_state_new();
    fixture::CartellaTemporanea cartella;
    const auto id = prova::registra_pdf(*stato, cartella, "a.pdf",
                                        fixture::pdf_semplice({fixture::PaginaFixture{}}));
    // Held until the test ends, because sessione refers to data inside the locked state.
    state::SessionLock lock(*stato);
    auto& sessione = *lock.data().find(id);
    const auto entita = [](Tipo tipo) {
        return testo::nuova_entita(tipo, 0, {{0, 0, 1, 1}}, "x", "x", "r", "motivo", 1, true);
    };
    sessione.entities = {entita(Tipo::nome_persona), entita(Tipo::iban),
                         entita(Tipo::nome_persona)};
    // Such a redaction carries no kind of its own, only the id of a finding. The count has to look
    // that id up among the session's entities.
    const auto collegata = [](const testo::Uuid& entita_id) {
        return state::Redaction{{testo::nuovo_uuid_v4()},
                                {0, 0, 1, 1},
                                0,
                                redazione::OrigineRedazione::entita,
                                entita_id};
    };
    // Entities 0 and 2 are persons and entity 1 is an IBAN, so the links give nome_persona 2 and
    // iban 1. The redaction drawn by hand counts as manuale, and the fresh id that matches no
    // entity counts as sconosciuto.
    sessione.redactions = {
        collegata(sessione.entities[2].id),
        state::Redaction{
            {testo::nuovo_uuid_v4()}, {0, 0, 1, 1}, 0, redazione::OrigineRedazione::manuale, {}},
        collegata(sessione.entities[1].id),
        collegata(sessione.entities[0].id),
        collegata(testo::nuovo_uuid_v4()),  // its finding was removed
    };
    // The result is a vector, so its order is checked too: alphabetical by code, not the order in
    // which the redactions were added.
    const std::vector<std::pair<std::string, std::uint64_t>> attesi{
        {"iban", 1}, {"manuale", 1}, {"nome_persona", 2}, {"sconosciuto", 1}};
    EXPECT_EQ(redactions_per_kind(sessione), attesi);
}

TEST(ExportErrorCodeTest, CodeAndParamsOfEveryVariant) {
    using Parametri = std::map<std::string_view, std::string>;
    struct Caso {
        ExportError errore;
        std::string_view code;
        Parametri params;
    };
    // EnginePage and CompressionFailed share one code and differ only in their parameters. Page
    // numbers travel as text, and values left out of the parameters, such as the sizes in
    // RasterMismatch or the path in NoParentDirectory, are expected to be absent.
    const Caso casi[] = {
        {{ExportError::DestinationIsOriginal{}}, "destinazione_uguale_originale", {}},
        {{ExportError::OriginalChanged{}}, "originale_cambiato", {}},
        {{ExportError::EnginePage{4, "fallimento di rendering: x"}},
         "export_motore_pagina",
         {{"page", "4"}, {"reason", "fallimento di rendering: x"}}},
        {{ExportError::NoPages{}}, "pdf_vuoto", {}},
        {{ExportError::RasterMismatch{2, 10, 12, 2, 2}},
         "export_raster_incoerente",
         {{"page", "2"}}},
        {{ExportError::PageTooLarge{3}}, "pagina_troppo_grande", {{"page", "3"}}},
        {{ExportError::NoParentDirectory{"/x"}}, "export_senza_cartella", {}},
        {esportazione::make_io_error("/x/a.pdf", {}), "export_io", {}},
        {{ExportError::NotVerifiable{}}, "export_non_verificabile", {}},
        {{ExportError::VerificationFailed{}}, "export_verifica_fallita", {}},
        {{ExportError::CompressionFailed{5, "memoria"}},
         "export_motore_pagina",
         {{"page", "5"}, {"reason", "memoria"}}},
        {{ExportError::Interrupted{}}, "export_interrotto", {}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.code);
        const auto comando = export_error_code(caso.errore);
        EXPECT_EQ(comando.category, "export");
        EXPECT_EQ(comando.code, caso.code);
        // The text must be the export module's own message for the same error, so the two cannot
        // drift apart.
        EXPECT_EQ(comando.message, esportazione::messaggio(caso.errore));
        EXPECT_EQ(comando.params, caso.params);
    }
}

}  // namespace
}  // namespace velocarta::blocco
