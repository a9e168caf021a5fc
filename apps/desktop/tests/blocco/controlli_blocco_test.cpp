/*
 * Tests the checks that keep a batch of prepared rows in step with its open documents and its
 * saved selection. The fixture builds rows backed by real sessions, then a test disturbs a
 * session, the frozen selection or the busy flag and looks at what the check did to the rows. A
 * row goes back to waiting, is stopped, or is left alone, depending on its state and on what was
 * disturbed. The rows live in the batch and the sessions in the shared application state, so both
 * are inspected.
 */
#include "blocco/controlli_blocco.hpp"

#include <gtest/gtest.h>

#include "blocco/impronte.hpp"
#include "support/sessione_prova.hpp"

namespace velocarta::blocco {
namespace {

// A batch whose rows have real sessions, as a preparation leaves them.
class ControlliBloccoTest : public ::testing::Test {
  protected:
    std::shared_ptr<state::AppState> stato = state::app_state_new();
    fixture::CartellaTemporanea cartella;
    Blocco blocco;

    // A row in `stato_riga` with its own open document and the fingerprint it was prepared with.
    RigaBlocco& riga_preparata(StatoRiga stato_riga) {
        RigaBlocco riga;
        // The id is the row's position in the vector, which is why the tests can use a returned id
        // as an index into righe.
        riga.id = static_cast<std::uint32_t>(blocco.dati.righe.size());
        riga.nome = "r" + std::to_string(riga.id) + ".pdf";
        riga.stato = stato_riga;
        riga.id_documento = prova::registra_pdf(*stato, cartella, riga.nome,
                                                fixture::pdf_semplice({fixture::PaginaFixture{}}));
        // The file fingerprint is only a filler of 64 characters. It is there so that a reset can
        // be seen to clear it, and the same goes for the name terms, flags and page count below.
        riga.impronta_file = std::string(64, 'f');
        riga.termini_nome = {{0, "Hans"}};
        riga.firmato = true;
        riga.nome_cambiato = true;
        riga.pagine = 1;
        {
            // The fingerprint is read from the live session under the lock, so it matches the
            // document as it is now. The block ends the lock before the row is handed back to the
            // test.
            state::SessionLock lock(*stato);
            riga.impronta_revisione = review_fingerprint(*lock.data().find(*riga.id_documento));
        }
        blocco.dati.righe.push_back(std::move(riga));
        // The reference points into the vector, so the next call may leave it dangling when
        // push_back reallocates. Tests that prepare several rows copy the id, or keep only the
        // last reference.
        return blocco.dati.righe.back();
    }

    // Changes the session but not the row, so the fingerprint stored in the row no longer fits its
    // document.
    void cambia_revisione(const RigaBlocco& riga) {
        state::SessionLock lock(*stato);
        lock.data().find(*riga.id_documento)->privacy_massima = true;
    }
};

TEST_F(ControlliBloccoTest, RecheckStopsChangedRowsAndResetsRowsWhoseSessionIsGone) {
    const auto cambiata = riga_preparata(StatoRiga::pronto).id;
    const auto sparita = riga_preparata(StatoRiga::pronto).id;
    const auto uguale = riga_preparata(StatoRiga::pronto).id;
    const auto ferma = riga_preparata(StatoRiga::fermo).id;  // only ready rows are compared
    cambia_revisione(blocco.dati.righe[cambiata]);
    // The stopped row is changed as well. If it had been left as prepared, finding it untouched
    // afterwards would prove nothing.
    cambia_revisione(blocco.dati.righe[ferma]);
    state::remove_document_session(*stato, *blocco.dati.righe[sparita].id_documento);
    // A copy, not a reference: recheck_ready_rows edits the rows in place, and the expectations
    // need the values from before.
    const auto prima = blocco.dati.righe;

    recheck_ready_rows(blocco, *stato);
    const auto& righe = blocco.dati.righe;
    EXPECT_EQ(righe[cambiata].stato, StatoRiga::fermo);
    EXPECT_EQ(righe[cambiata].motivi, std::set<MotivoRiga>{MotivoRiga::modificato});
    // A stopped row keeps its document, unlike the reset row below, which loses everything its
    // preparation had filled in.
    EXPECT_EQ(righe[cambiata].id_documento, prima[cambiata].id_documento);

    const auto& azzerata = righe[sparita];
    EXPECT_EQ(azzerata.stato, StatoRiga::in_attesa);
    EXPECT_EQ(azzerata.id_documento, std::nullopt);
    EXPECT_EQ(azzerata.impronta_file, std::nullopt);
    EXPECT_EQ(azzerata.impronta_revisione, std::nullopt);
    EXPECT_TRUE(azzerata.termini_nome.empty());
    EXPECT_FALSE(azzerata.firmato);
    EXPECT_FALSE(azzerata.nome_cambiato);
    EXPECT_EQ(azzerata.pagine, 0U);

    // The unchanged ready row and the changed but stopped row must both come out exactly as they
    // went in.
    for (const auto id : {uguale, ferma}) {
        EXPECT_EQ(righe[id].stato, prima[id].stato);
        EXPECT_EQ(righe[id].motivi, prima[id].motivi);
    }
}

TEST_F(ControlliBloccoTest, RecheckChangesNothingWhileAJobRuns) {
    riga_preparata(StatoRiga::pronto);
    // Without the busy flag this change would stop the row, as the test above shows, so the flag
    // alone explains why the row stays ready.
    cambia_revisione(blocco.dati.righe[0]);
    blocco.dati.in_corso = true;
    recheck_ready_rows(blocco, *stato);
    EXPECT_EQ(blocco.dati.righe[0].stato, StatoRiga::pronto);
    EXPECT_TRUE(blocco.dati.righe[0].motivi.empty());
}

TEST_F(ControlliBloccoTest, AfterAFailedJobTheBatchIsFreeAndItsRowsSettled) {
    // The rows have no documents, since the repair is judged by state alone. They are read back by
    // position: 0 was in preparation, 1 in export, 2 ready and 3 exported.
    for (const auto s : {StatoRiga::in_preparazione, StatoRiga::in_esportazione, StatoRiga::pronto,
                         StatoRiga::esportato}) {
        RigaBlocco riga;
        riga.stato = s;
        blocco.dati.righe.push_back(riga);
    }
    blocco.dati.in_corso = true;
    recover_batch_after_failure(blocco);
    const auto& righe = blocco.dati.righe;
    EXPECT_FALSE(blocco.dati.in_corso);
    // A broken preparation leaves its row unprocessed and without an error, while a broken export
    // marks its row as failed. Ready and exported rows were not under way and keep their state.
    EXPECT_EQ(righe[0].stato, StatoRiga::non_elaborato);
    EXPECT_EQ(righe[0].errore, std::nullopt);
    EXPECT_EQ(righe[1].stato, StatoRiga::errore);
    EXPECT_EQ(righe[1].errore, "export_io");
    EXPECT_EQ(righe[2].stato, StatoRiga::pronto);
    EXPECT_EQ(righe[3].stato, StatoRiga::esportato);

    EXPECT_EQ(job_failure_error("blocco", "errore_pdfium", "il lavoro e' terminato"),
              (state::ErroreComando{"il lavoro e' terminato", "blocco", "errore_pdfium", {}}));
}

TEST_F(ControlliBloccoTest, AFrozenSelectionOtherThanTheSavedOneResetsTheBatch) {
    // The third member holds a warning, which takes no part in the comparison: the frozen copy
    // below leaves it empty and still counts as the same selection.
    const state::Selezione salvata{{"iban", "nomi_file"}, false, "illeggibile"};
    EXPECT_TRUE(check_frozen_selection(blocco, *stato, salvata)) << "nothing prepared";

    riga_preparata(StatoRiga::pronto);
    auto& esportata = riga_preparata(StatoRiga::esportato);
    esportata.uscita = "r1-redatto.pdf";
    blocco.dati.selezione_congelata = state::Selezione{{"iban", "nomi_file"}, false, {}};
    blocco.dati.sottocartella = "/esportati/Velocarta";
    blocco.dati.rapporto = Rapporto{StatoRapporto::salvato, "rapporto-velocarta.csv"};
    EXPECT_TRUE(check_frozen_selection(blocco, *stato, salvata)) << "only the warning differs";

    // The selection passed here differs too, but a busy batch is refused first and keeps its
    // frozen selection. The next call depends on that, because it still finds a selection to
    // differ from.
    blocco.dati.in_corso = true;
    EXPECT_EQ(check_frozen_selection(blocco, *stato, state::Selezione{}).error(),
              ErroreBlocco::occupato);
    blocco.dati.in_corso = false;

    // Only the boolean differs from the frozen selection, and that is enough for a reset.
    EXPECT_EQ(
        check_frozen_selection(blocco, *stato, state::Selezione{{"iban", "nomi_file"}, true, {}})
            .error(),
        ErroreBlocco::selezione_cambiata);
    const auto& righe = blocco.dati.righe;
    EXPECT_EQ(righe[0].stato, StatoRiga::in_attesa);
    EXPECT_EQ(righe[0].id_documento, std::nullopt);
    EXPECT_EQ(righe[1].stato, StatoRiga::esportato);
    EXPECT_EQ(righe[1].uscita, "r1-redatto.pdf");
    // Two sessions were opened. The reset closes the ready row's and leaves the exported row
    // alone, with its output name and session.
    EXPECT_EQ(prova::sessioni_aperte(*stato), 1U) << "the exported row's session stays";
    EXPECT_EQ(blocco.dati.selezione_congelata, std::nullopt);
    EXPECT_EQ(blocco.dati.sottocartella, std::nullopt);
    EXPECT_FALSE(blocco.dati.rapporto.has_value());
}

}  // namespace
}  // namespace velocarta::blocco
