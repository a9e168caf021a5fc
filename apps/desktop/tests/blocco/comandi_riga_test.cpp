// The batch commands around a prepared batch: its state, the hand-off of a row to the document
// screen, the destination folder, the closing, and showing the export.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "blocco/blocco_prova.hpp"
#include "blocco/mostra.hpp"
#include "support/sessione_prova.hpp"

namespace velocarta::blocco {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Commands go through the dispatcher of the base fixture, while the tests change the batch and the
// sessions directly between commands to set up what a user or an export would have left. A row's
// id equals its position, because the fixture numbers rows as it adds them.
class ComandiRigaTest : public prova::BloccoProva {
  protected:
    // Must stay in step with the place where the commands look: the base fixture points
    // XDG_CONFIG_HOME at this "config" folder.
    fs::path file_selezione() const {
        return cartella_ / "config" / "velocarta" / "blocco-selezione.json";
    }
    // Writes the file without going through the save command, so the rows in the batch are not
    // reset by it and keep the selection they were prepared with.
    void salva_selezione(std::string_view testo) {
        fs::create_directories(file_selezione().parent_path());
        fixture::scrivi_file(file_selezione(), testo);
    }
    // The counterpart of riuscito(): a success or a missing answer fails the test. The text comes
    // back whole, so the comparisons also fix the order of the keys.
    std::string errore(std::string nome, std::string_view argomenti = "{}") {
        const auto answer = comando(std::move(nome), argomenti);
        EXPECT_TRUE(std::holds_alternative<runtime::ErrorAnswer>(answer));
        return runtime::answer_json(answer).value_or("");
    }
    void imposta(std::size_t indice, StatoRiga stato) {
        const std::lock_guard lock(blocco_->mutex);
        blocco_->dati.righe.at(indice).stato = stato;
    }
};

// Covers the three results of a preparation: row 0 has an open session, row 1 is stopped because
// its PDF needs a password, and row 2 has no file to read.
TEST_F(ComandiRigaTest, RivediHandsOverTheSessionOrThePathAwaitingItsPassword) {
    aggiungi("atto.pdf", prova::pdf_di_testo());
    aggiungi("protetto.pdf", prova::cifrato(cartella_, prova::pdf_di_testo()));
    aggiungi("manca.pdf", std::nullopt);
    riuscito("blocco_prepara");

    const auto atto = riuscito("blocco_rivedi", R"({"id":0})");
    // The answer is parsed as ordered JSON, so this list shows the order in which the keys were
    // sent.
    std::vector<std::string> chiavi;
    for (const auto& [chiave, valore] : atto.items()) chiavi.push_back(chiave);
    EXPECT_THAT(chiavi, ElementsAre("riassunto", "stato", "privacy_massima", "rilevazione_fallita",
                                    "serve_password"));
    EXPECT_EQ(atto["riassunto"]["id"], testo::testo_uuid(*riga(0).id_documento));
    EXPECT_EQ(atto["riassunto"]["file_name"], "atto.pdf");
    EXPECT_TRUE(atto["stato"]["entities"].is_array());
    EXPECT_EQ(atto["serve_password"], false);
    EXPECT_EQ(atto["rilevazione_fallita"], false);

    // An encrypted PDF has no session to hand over, so summary and state are null and the path is
    // left in the session state, where the password step finds it.
    EXPECT_EQ(riuscito("blocco_rivedi", R"({"id":1})").dump(),
              R"({"riassunto":null,"stato":null,"privacy_massima":false,)"
              R"("rilevazione_fallita":false,"serve_password":true})");
    {
        // Held only for this block: the commands that follow work on the same session state and
        // would wait for it.
        state::SessionLock lock(*stato_);
        ASSERT_TRUE(lock.data().pending_password.has_value());
        EXPECT_EQ(lock.data().pending_password->path, riga(1).percorso);
    }
    EXPECT_EQ(riga(1).stato, StatoRiga::fermo) << "the row itself does not change";

    // Two different refusals: row 2 exists but has nothing to show, while id 7 is beyond the three
    // rows.
    EXPECT_EQ(errore("blocco_rivedi", R"({"id":2})"),
              R"({"category":"blocco","code":"blocco_riga_non_pronta",)"
              R"("message":"la riga non e' pronta"})");
    EXPECT_EQ(errore("blocco_rivedi", R"({"id":7})"),
              R"({"category":"blocco","code":"blocco_riga_sconosciuta",)"
              R"("message":"riga sconosciuta"})");

    // A failed analysis is flagged when the row was stopped for it.
    {
        state::SessionLock lock(*stato_);
        lock.data().find(*riga(0).id_documento)->detection_state = state::StatoRilevazione::fallita;
    }
    // The session's failed state is not enough by itself, since the row does not carry the
    // detection reason yet.
    EXPECT_EQ(riuscito("blocco_rivedi", R"({"id":0})")["rilevazione_fallita"], false);
    {
        const std::lock_guard lock(blocco_->mutex);
        // Now the row has the reason and its session is still in the failed state, so the same
        // call answers true.
        blocco_->dati.righe[0].motivi = {MotivoRiga::rilevazione};
    }
    EXPECT_EQ(riuscito("blocco_rivedi", R"({"id":0})")["rilevazione_fallita"], true);

    // The user closed the document in the document screen.
    state::remove_document_session(*stato_, *riga(0).id_documento);
    // The row still holds the id of the closed document, so the refusal comes from looking up the
    // session and not from the row.
    EXPECT_EQ(errore("blocco_rivedi", R"({"id":0})"),
              R"({"category":"blocco","code":"documento_sconosciuto",)"
              R"("message":"documento non aperto"})");
}

// Opens the dialog four times: before any preparation, cancelled, with an entry that has no path,
// and with a good folder. Only the first and the last change the folder kept in the batch.
TEST_F(ComandiRigaTest, ScegliCartellaKeepsTheFolderAndSumsUpTheRows) {
    const auto scelta = cartella_ / "destinazione";
    // Before any preparation: the folder is kept all the same.
    shell_->queue_dialog_answer(std::vector<shell::ChosenEntry>{scelta});
    // The folder is stored before the command finds that nothing was prepared, so the error does
    // not lose the user's choice.
    EXPECT_EQ(errore("blocco_scegli_cartella"),
              R"({"category":"blocco","code":"blocco_nessuna_preparazione",)"
              R"("message":"nessuna preparazione fatta"})");
    EXPECT_EQ(blocco_->dati.cartella, scelta);

    aggiungi("atto.pdf", prova::pdf_di_testo());
    aggiungi("protetto.pdf", prova::cifrato(cartella_, prova::pdf_di_testo()));
    aggiungi("manca.pdf", std::nullopt);
    riuscito("blocco_prepara");

    // With no answer queued the dialog counts as cancelled: that is a success with null, not an
    // error, and the earlier folder stays.
    EXPECT_TRUE(riuscito("blocco_scegli_cartella").is_null()) << "cancelled";
    EXPECT_EQ(blocco_->dati.cartella, scelta);

    // A chosen entry can itself be an error, when the dialog returns something that is not a path.
    // Its text goes to the page unchanged, under the dialog's own category.
    shell_->queue_dialog_answer(
        std::vector<shell::ChosenEntry>{std::unexpected(std::string("URL is not a valid path"))});
    EXPECT_EQ(errore("blocco_scegli_cartella"),
              R"({"category":"dialogo","code":"dialogo","message":"URL is not a valid path"})");

    const auto altra = cartella_ / "altra";
    shell_->queue_dialog_answer(std::vector<shell::ChosenEntry>{altra});
    // Of the three rows, atto.pdf is ready and protetto.pdf has to be looked at. The missing file
    // is in error and enters neither number, so the sum is two and not three.
    EXPECT_EQ(riuscito("blocco_scegli_cartella").dump(),
              R"({"pronti":1,"da_controllare":1,"selezione":{"caselle_disattivate":[],)"
              R"("privacy_massima":false,"avviso":null},"ids_pronti":[0]})");
    EXPECT_EQ(blocco_->dati.cartella, altra);
    EXPECT_EQ(shell_->dialogs().size(), 4U);
}

TEST_F(ComandiRigaTest, ScegliCartellaAfterAnotherSelectionWasSavedResetsTheRows) {
    aggiungi("atto.pdf", prova::pdf_di_testo());
    riuscito("blocco_prepara");
    // The preparation ran while no selection was saved. Turning "iban" off makes the saved
    // selection differ from the one the row was prepared with.
    salva_selezione(R"({"caselle_disattivate":["iban"],"privacy_massima":false})");
    EXPECT_EQ(errore("blocco_scegli_cartella"),
              R"({"category":"blocco","code":"blocco_selezione_cambiata","message":"le righe )"
              R"(sono state preparate con una selezione diversa da quella salvata"})");
    // The refusal also undoes the preparation: the row waits again, has no document, and its
    // session is closed.
    EXPECT_EQ(riga(0).stato, StatoRiga::in_attesa);
    EXPECT_FALSE(riga(0).id_documento.has_value());
    EXPECT_EQ(prova::sessioni_aperte(*stato_), 0U);
    // The selection is compared before the dialog opens, so the user is not asked for a folder
    // that could not be used. The check for a missing preparation, by contrast, comes after the
    // dialog.
    EXPECT_TRUE(shell_->dialogs().empty());
}

// Each row is disturbed in its own way after the preparation, and asking for the state is what
// brings the batch up to date.
TEST_F(ComandiRigaTest, StatoTakesTheLanguageAndRechecksReadyRows) {
    aggiungi("a.pdf", prova::pdf_di_testo());
    aggiungi("b.pdf", prova::pdf_di_testo());
    riuscito("blocco_prepara");
    state::remove_document_session(*stato_, *riga(0).id_documento);
    {
        state::SessionLock lock(*stato_);
        // A redaction added by hand means that the document is no longer the one the preparation
        // judged ready.
        lock.data()
            .find(*riga(1).id_documento)
            ->redactions.push_back(state::Redaction{state::RedactionId{testo::nuovo_uuid_v4()},
                                                    {10, 10, 20, 20},
                                                    0,
                                                    redazione::OrigineRedazione::manuale,
                                                    {}});
    }
    // A lost session can only be prepared again, so row 0 returns to waiting. Row 1 still has its
    // session and is stopped for the user to look at, with the change as its only reason.
    auto json = riuscito("blocco_stato", R"({"lingua":"de"})");
    EXPECT_EQ(blocco_->dati.lingua, "de");
    EXPECT_EQ(json["blocco"]["righe"][0]["stato"], "in_attesa") << "its session is gone";
    EXPECT_EQ(json["blocco"]["righe"][1]["stato"], "fermo") << "changed since its preparation";
    EXPECT_EQ(json["blocco"]["righe"][1]["motivi"], nlohmann::ordered_json::array({"modificato"}));
    // This test saves no selection, and the answer says so instead of passing the defaults off as
    // a choice.
    EXPECT_EQ(json["selezione"]["avviso"], "assente");

    // An empty language and a missing one both leave the earlier "de" in place.
    riuscito("blocco_stato", R"({"lingua":""})");
    riuscito("blocco_stato");
    EXPECT_EQ(blocco_->dati.lingua, "de");
}

TEST_F(ComandiRigaTest, ChiudiEmptiesTheBatchAndRemovesOnlyTheWorkFolders) {
    aggiungi("a.pdf", prova::pdf_di_testo());
    aggiungi("b.pdf", prova::pdf_di_testo());
    riuscito("blocco_prepara");
    // The rows come from files in the documents folder, so a work folder is made here and entered
    // in the batch's list by hand. Closing deletes what that list names, not the places the rows'
    // paths point to.
    const auto lavoro = cartella_ / "istanza" / "lavoro-1";
    fs::create_directories(lavoro);
    fixture::scrivi_file(lavoro / "estratto.pdf", prova::pdf_di_testo());
    {
        const std::lock_guard lock(blocco_->mutex);
        blocco_->dati.cartelle_lavoro.push_back(lavoro);
        // Values unlike those of a new batch, so that the checks below can tell what closing
        // resets from what it keeps.
        blocco_->dati.lingua = "fr";
        blocco_->dati.residui = 3;
        blocco_->dati.cartella = cartella_ / "destinazione";
    }
    // Raised beforehand to show that closing leaves the stop request as it finds it.
    blocco_->richiesta_ferma.store(true);

    const auto vista = riuscito("blocco_chiudi");
    EXPECT_EQ(vista["righe"], nlohmann::ordered_json::array());
    EXPECT_TRUE(vista["selezione_congelata"].is_null());
    EXPECT_EQ(vista["residui"], 0);
    EXPECT_EQ(prova::sessioni_aperte(*stato_), 0U);
    EXPECT_FALSE(fs::exists(lavoro));
    EXPECT_TRUE(fs::exists(cartella_ / "documenti" / "a.pdf")) << "the user's own file stays";
    // The language outlives the batch, whereas the destination folder has to be chosen again for
    // the next one.
    EXPECT_EQ(blocco_->dati.lingua, "fr");
    EXPECT_FALSE(blocco_->dati.cartella.has_value());
    EXPECT_TRUE(blocco_->richiesta_ferma.load());
}

TEST_F(ComandiRigaTest, MostraCartellaShowsTheFirstExportThenTheReportThenTheFolder) {
    // The batch has no export subfolder yet, so there is not even a folder to fall back on.
    EXPECT_EQ(errore("blocco_mostra_cartella"),
              R"({"category":"mostra","code":"mostra_nessun_export",)"
              R"("message":"nessun export da mostrare"})");

    const auto reale = cartella_ / "uscita" / "Velocarta 2026-01-01 10.00";
    fs::create_directories(reale);
    // The batch reached its folder through a link: the file manager gets the real path.
    fs::create_directory_symlink(cartella_ / "uscita", cartella_ / "collegamento");
    for (const auto* nome : {"a-redatto.pdf", "b-redatto.pdf", "rapporto-velocarta.csv"}) {
        fixture::scrivi_file(reale / nome, "x");
    }
    aggiungi("a.pdf", std::nullopt);
    aggiungi("b.pdf", std::nullopt);
    {
        const std::lock_guard lock(blocco_->mutex);
        auto& dati = blocco_->dati;
        // Names the same folder as `reale`, but by way of the link, so the comparisons with
        // `canonico` pass only if the link is resolved.
        dati.sottocartella = cartella_ / "collegamento" / "Velocarta 2026-01-01 10.00";
        dati.rapporto = Rapporto{StatoRapporto::salvato, "rapporto-velocarta.csv"};
        dati.righe[0].uscita = "a-redatto.pdf";
        dati.righe[1].uscita = "b-redatto.pdf";
        dati.righe[0].stato = StatoRiga::esportato_a_mano;  // not one of the batch's own files
        dati.righe[1].stato = StatoRiga::esportato;
    }
    const auto canonico = fs::canonical(reale);
    // Looks at the latest reveal only, since the shell keeps the earlier ones as well.
    const auto mostrato = [&] {
        EXPECT_TRUE(riuscito("blocco_mostra_cartella").is_null());
        return shell_->reveals().back();
    };
    // The choice falls back step by step: first an exported file, then the report, then the
    // folder. a-redatto.pdf stays on disk throughout and is never shown, because row 0 was
    // exported by hand.
    EXPECT_EQ(mostrato(), canonico / "b-redatto.pdf");
    fs::remove(reale / "b-redatto.pdf");
    EXPECT_EQ(mostrato(), canonico / "rapporto-velocarta.csv");
    fs::remove(reale / "rapporto-velocarta.csv");
    EXPECT_EQ(mostrato(), canonico);

    // The file is there but the file manager does not start: this has its own code, and the
    // system's text is added to the message.
    shell_->set_reveal_failure("nessun gestore file registrato");
    EXPECT_EQ(errore("blocco_mostra_cartella"),
              R"({"category":"mostra","code":"mostra_gestore_file","message":"il gestore file )"
              R"(non si e' aperto: nessun gestore file registrato"})");
    fs::remove_all(reale);
    EXPECT_EQ(errore("blocco_mostra_cartella"),
              R"({"category":"mostra","code":"mostra_non_trovato",)"
              R"("message":"il file esportato non c'e' piu'"})");
}

// Calls the function directly, without the dispatcher or a batch.
TEST(RevealInFileManager, OnlyAnExistingAbsolutePathReachesTheShell) {
    fixture::CartellaTemporanea cartella;
    const auto shell = std::make_shared<shell::RecordingShell>();
    // The states are left empty because this function needs nothing but the shell.
    const runtime::AppHandle app{shell, {}};
    const auto non_trovato = ErroreMostra{MotivoMostra::non_trovato, {}};
    // A relative path, an empty one and a missing file give the same error with no detail text.
    EXPECT_EQ(reveal_in_file_manager(app, "relativo.pdf").error(), non_trovato);
    EXPECT_EQ(reveal_in_file_manager(app, "").error(), non_trovato);
    EXPECT_EQ(reveal_in_file_manager(app, cartella / "manca.pdf").error(), non_trovato);
    fs::create_directories(cartella / "a");
    // The path is brought to its canonical form on the way: "a/../a" reaches the shell as "a".
    ASSERT_TRUE(reveal_in_file_manager(app, cartella / "a" / ".." / "a").has_value());
    // One entry in all, so the three refused paths above did not get as far as the shell.
    EXPECT_THAT(shell->reveals(), ElementsAre(fs::canonical(cartella / "a")));
    // The folder exists, so the error can only come from the handle having no shell.
    EXPECT_EQ(reveal_in_file_manager(runtime::AppHandle{}, cartella / "a").error(),
              (ErroreMostra{MotivoMostra::gestore_file, "nessuna finestra"}));
}

}  // namespace
}  // namespace velocarta::blocco
