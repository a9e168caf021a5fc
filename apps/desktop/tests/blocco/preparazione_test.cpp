/*
 * Runs the preparation of a batch and checks how each row ends: ready, stopped for a look, failed
 * or left unprepared. Rows are added to the batch, blocco_prepara works through them in order, and
 * the outcome is read from three places: the returned view, the events sent to the shell and the
 * row data itself. A hook on the shell runs while the job is sending an event, which lets a test
 * stop the batch or send other commands in the middle of it. The last test calls row_reasons
 * directly on a session.
 */
#include "blocco/preparazione.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "blocco/blocco_prova.hpp"
#include "modello_nomi/impronta_file.hpp"
#include "support/documenti_analisi.hpp"
#include "support/documenti_campione.hpp"
#include "support/sessione_prova.hpp"
#include "testo/entita.hpp"

namespace velocarta::blocco {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;

// A page whose text exists only as a grey image.
std::string pdf_scansionato() {
    auto costruttore = prova::costruttore_documento();
    auto pagina = prova::pagina_scansionata(
        costruttore, {{72, 760, "Das Gericht hat die Eingabe heute behandelt.", 14},
                      {72, 730, "Die Beschwerde wird abgewiesen.", 14}});
    // The builder is moved away here, so the page must have been made with it before.
    return fixture::pdf_semplice({pagina}, "", std::move(costruttore));
}

// Keeps the order of the rows, so ElementsAre on the result checks both the states and which row
// has which.
std::vector<std::string> stati_righe(const nlohmann::ordered_json& vista) {
    std::vector<std::string> stati;
    for (const auto& riga : vista["righe"]) stati.push_back(riga["stato"]);
    return stati;
}

class PreparaTest : public prova::BloccoProva {};

TEST_F(PreparaTest, EachRowEndsReadyStoppedOrFailedAndTheNextStillRuns) {
    // Without contents the row points to a file that does not exist.
    aggiungi("manca.pdf", std::nullopt);
    aggiungi("protetto.pdf", prova::cifrato(cartella_, prova::pdf_di_testo()));
    aggiungi("atto.pdf", prova::pdf_di_testo());
    aggiungi("firmato.pdf",
             fixture::pdf_firmato("Das Gericht hat die Eingabe heute behandelt und entschieden."));

    const auto vista = riuscito("blocco_prepara");
    EXPECT_THAT(stati_righe(vista), ElementsAre("errore", "fermo", "pronto", "pronto"));
    const auto& righe = vista["righe"];

    EXPECT_EQ(righe[0]["errore"], "file_non_trovato");
    EXPECT_TRUE(righe[0]["id_documento"].is_null());
    EXPECT_EQ(righe[0]["pagine"], 0);
    // Nothing was read of it, so its name cannot be checked: it will be exported under the
    // generic name.
    EXPECT_EQ(righe[0]["nome_cambiato"], true);
    // The fingerprint depends on whether the bytes could be read, not on whether the document
    // opened: the missing file has none, the protected one below has one.
    EXPECT_FALSE(riga(0).impronta_file.has_value());

    EXPECT_EQ(righe[1]["motivi"], nlohmann::ordered_json::array({"password"}));
    EXPECT_TRUE(righe[1]["id_documento"].is_null());
    EXPECT_EQ(righe[1]["pagine"], 0);
    EXPECT_EQ(righe[1]["firmato"], false);
    // Compared with a hash of the file on disk, so the preparation must have taken the bytes as
    // they are, still encrypted.
    EXPECT_EQ(riga(1).impronta_file,
              modello_nomi::sha256_esadecimale(prova::contenuto(riga(1).percorso)));

    EXPECT_EQ(righe[2]["motivi"], nlohmann::ordered_json::array());
    EXPECT_EQ(righe[2]["pagine"], 1);
    EXPECT_EQ(righe[2]["firmato"], false);
    EXPECT_EQ(righe[2]["nome_cambiato"], false);
    EXPECT_EQ(riga(2).impronta_file,
              modello_nomi::sha256_esadecimale(prova::contenuto(riga(2).percorso)));
    EXPECT_TRUE(riga(2).impronta_revisione.has_value());
    // The address comes from the text of the document. Terms like this one are later used to clean
    // the file names.
    EXPECT_THAT(riga(2).termini_nome,
                Contains(::testing::Field(&review::TermineNome::testo, "kanzlei@example.ch")));

    EXPECT_EQ(righe[3]["firmato"], true) << "a signature alone stops nothing";
    // One session each for atto.pdf and firmato.pdf. The rows that failed or wait for a password
    // hold none.
    EXPECT_EQ(prova::sessioni_aperte(*stato_), 2U);
    EXPECT_EQ(vista["in_corso"], false);
    // With no arguments and no saved selection, nothing is switched off. Comparing the dump also
    // fixes the order of the keys.
    EXPECT_EQ(vista["selezione_congelata"].dump(),
              R"({"caselle_disattivate":[],"privacy_massima":false,"avviso":null})");
}

// A form left out for its field tree is read as the page draws it, no longer as filled fields:
// its row waits for a look as a damaged file does. The same form four levels deep stops for its
// filled field.
TEST_F(PreparaTest, AFormLeftOutStopsItsRowAsADamagedFile) {
    aggiungi("lasciato.pdf", fixture::pdf_campi_condivisi(26));
    aggiungi("letto.pdf", fixture::pdf_campi_condivisi(3));
    const auto vista = riuscito("blocco_prepara");
    const auto& righe = vista["righe"];
    EXPECT_THAT(stati_righe(vista), ElementsAre("fermo", "fermo"));
    // The reason modulo must be absent here: the fields were not read, so none counts as filled.
    EXPECT_EQ(righe[0]["motivi"], nlohmann::ordered_json::array({"troncato"}));
    EXPECT_EQ(righe[1]["motivi"], nlohmann::ordered_json::array({"modulo"}));
}

TEST_F(PreparaTest, RowEventsFollowEachRowAndTheFirstProgressNamesItsDocument) {
    aggiungi("atto.pdf", prova::pdf_di_testo());
    aggiungi("manca.pdf", std::nullopt);
    riuscito("blocco_prepara");

    const auto righe = eventi("blocco-riga");
    const auto id = testo::testo_uuid(*riga(0).id_documento);
    // Three events for the row that opens (started, document known, ready) and two for the one
    // that fails, which never gets a document to name.
    ASSERT_EQ(righe.size(), 5U);
    EXPECT_EQ(righe[0]["id"], 0);
    EXPECT_EQ(righe[0]["stato"], "in_preparazione");
    EXPECT_TRUE(righe[0]["id_documento"].is_null());
    EXPECT_EQ(righe[1]["stato"], "in_preparazione");
    EXPECT_EQ(righe[1]["id_documento"], id);
    EXPECT_EQ(righe[2]["stato"], "pronto");
    EXPECT_EQ(righe[2]["id_documento"], id);
    EXPECT_EQ(righe[3]["id"], 1);
    EXPECT_EQ(righe[3]["stato"], "in_preparazione");
    EXPECT_EQ(righe[4]["stato"], "errore");

    const auto avanzamento = eventi("avanzamento");
    // One event for the one page read. The missing file adds none, and pages are counted from 0.
    ASSERT_EQ(avanzamento.size(), 1U);
    EXPECT_EQ(avanzamento[0].dump(),
              R"({"id_documento":")" + id + R"(","fase":"lettura","pagina":0,"pagine":1})");
}

TEST_F(PreparaTest, AScannedPageStopsForItsOcr) {
    aggiungi("scansione.pdf", pdf_scansionato());
    const auto vista = riuscito("blocco_prepara");
    ASSERT_EQ(vista["righe"].size(), 1U);
    EXPECT_EQ(vista["righe"][0]["stato"], "fermo");
    // Other reasons may stand beside ocr, so the list is not compared as a whole.
    EXPECT_THAT(vista["righe"][0]["motivi"], Contains("ocr"));
    const auto avanzamento = eventi("avanzamento");
    ASSERT_EQ(avanzamento.size(), 1U);
    // The phase is ocr instead of lettura, because the page has no text of its own to read.
    EXPECT_EQ(avanzamento[0]["fase"], "ocr");
}

// A redaction that failed: the name still lies in the text layer under a black rectangle drawn
// tight to its letters, or under a redaction marked and never applied. The lines are one kerned
// run each, as office suites write them.
TEST_F(PreparaTest, ARedactionThatLeftTheTextUnderABlackBoxStopsItsRow) {
    const std::vector<prova::Riga> righe = {
        {72, 760, "Der Beschwerdeführer Hans Muster, wohnhaft in Zürich,", 12},
        {72, 740, "beantragt die Aufhebung der angefochtenen Verfügung.", 12}};
    const auto scrittura = prova::Scrittura::tj_crenato;
    const auto testo = prova::contenuto(righe, scrittura);
    // The box is worked out from the same line and the same way of writing as the text. If one of
    // them changes alone, the rectangle no longer lies on the name and the test loses its subject.
    const auto sul_nome = prova::riquadro_sulle_lettere(righe[0], "Hans Muster", scrittura);
    auto costruttore = prova::costruttore_documento();
    // The annotation has to be added before the builder is moved into the PDF, and its object
    // number is what the page's /Annots entry refers to.
    const int redazione =
        fixture::aggiungi_redazione(costruttore, sul_nome, fixture::AspettoRedazione::nero);
    // The same text with nothing over it must end ready, which shows that the box or the mark
    // stops the other two rows and not the wording.
    aggiungi("pulito.pdf", fixture::pdf_semplice({{.contenuto = testo}}));
    aggiungi("riquadro.pdf",
             fixture::pdf_semplice(
                 {{.contenuto = testo + fixture::rettangolo_nero(sul_nome[0], sul_nome[1],
                                                                 sul_nome[2], sul_nome[3])}}));
    aggiungi(
        "redazione.pdf",
        fixture::pdf_semplice(
            {{.contenuto = testo, .voci_extra = "/Annots [" + std::to_string(redazione) + " 0 R]"}},
            "", std::move(costruttore)));

    const auto vista = riuscito("blocco_prepara");
    EXPECT_THAT(stati_righe(vista), ElementsAre("pronto", "fermo", "fermo"));
    const auto& righe_vista = vista["righe"];
    EXPECT_EQ(righe_vista[0]["motivi"], nlohmann::ordered_json::array());
    EXPECT_EQ(righe_vista[1]["motivi"], nlohmann::ordered_json::array({"prevolo"}));
    EXPECT_EQ(righe_vista[2]["motivi"], nlohmann::ordered_json::array({"prevolo"}));
}

TEST_F(PreparaTest, AStopDuringTheThirdOfFiveLeavesTheLastTwoUnprepared) {
    for (const auto* nome : {"a.pdf", "b.pdf", "c.pdf", "d.pdf", "e.pdf"}) {
        aggiungi(nome, prova::pdf_di_testo());
    }
    // The first event of a row has no document id yet, the second has one. Asking for null sends
    // the stop once, at the very start of row 2 and from inside the running job.
    shell_->imposta_gancio([this](std::string_view evento, const nlohmann::json& dati) {
        if (evento == EVENTO_RIGA && dati["id"] == 2 && dati["stato"] == "in_preparazione" &&
            dati["id_documento"].is_null()) {
            riuscito("blocco_ferma");
        }
    });
    const auto vista = riuscito("blocco_prepara");
    // A stop takes effect between rows: the third, already begun, is finished, and the last two
    // are not started.
    EXPECT_THAT(stati_righe(vista),
                ElementsAre("pronto", "pronto", "pronto", "non_elaborato", "non_elaborato"));
    EXPECT_TRUE(ingresso_->ferma.load()) << "a running intake is asked to stop too";
    const auto righe = eventi("blocco-riga");
    ASSERT_GE(righe.size(), 2U);
    // The rows left out get an event too, one each and in order, so a listener does not keep
    // showing them as waiting.
    EXPECT_EQ(righe[righe.size() - 2]["id"], 3);
    EXPECT_EQ(righe[righe.size() - 2]["stato"], "non_elaborato");
    EXPECT_EQ(righe.back()["id"], 4);
    EXPECT_EQ(righe.back()["stato"], "non_elaborato");

    // The next preparation takes up the rows left out and leaves the prepared ones alone.
    shell_->imposta_gancio({});
    // An unchanged document id proves that the row kept its session; a fresh preparation would
    // open another.
    const auto prima = riga(0).id_documento;
    const auto dopo = riuscito("blocco_prepara");
    EXPECT_THAT(stati_righe(dopo), ElementsAre("pronto", "pronto", "pronto", "pronto", "pronto"));
    EXPECT_EQ(riga(0).id_documento, prima);
}

TEST_F(PreparaTest, PreparingAgainWithAnotherSelectionStartsOverButKeepsExportedRows) {
    aggiungi("a.pdf", prova::pdf_di_testo());
    aggiungi("b.pdf", prova::pdf_di_testo());
    aggiungi("c.pdf", prova::pdf_di_testo());
    riuscito("blocco_prepara", R"({"caselleDisattivate":[],"privacyMassima":false})");
    const auto primo = riga(0).id_documento;
    {
        // Row 2 is marked as exported by hand, under the mutex that guards the batch data. The
        // block ends before the next command, so the lock is not held while that command runs.
        const std::lock_guard lock(blocco_->mutex);
        auto& esportata = blocco_->dati.righe[2];
        esportata.stato = StatoRiga::esportato;
        esportata.uscita = "c-redatto.pdf";
    }

    // The same selection again: nothing waits, nothing is sent.
    const auto eventi_prima = eventi("blocco-riga").size();
    riuscito("blocco_prepara", R"({"caselleDisattivate":[],"privacyMassima":false})");
    EXPECT_EQ(eventi("blocco-riga").size(), eventi_prima);
    EXPECT_EQ(riga(0).id_documento, primo);

    const auto vista = riuscito(
        "blocco_prepara", R"({"caselleDisattivate":["email","ignota"],"privacyMassima":true})");
    // The changed selection sends the ready rows back through preparation, but the exported row
    // keeps its state.
    EXPECT_THAT(stati_righe(vista), ElementsAre("pronto", "pronto", "esportato"));
    ASSERT_TRUE(riga(0).id_documento.has_value());
    EXPECT_NE(riga(0).id_documento, primo) << "prepared again into a new session";
    // Two new sessions and the one of the exported row. Had the old ones stayed open there would
    // be five.
    EXPECT_EQ(prova::sessioni_aperte(*stato_), 3U) << "the first sessions were closed";
    // The unknown key ignota is dropped when the selection is frozen.
    EXPECT_EQ(vista["selezione_congelata"].dump(),
              R"({"caselle_disattivate":["email"],"privacy_massima":true,"avviso":null})");
    EXPECT_TRUE(riga(0).termini_nome.empty()) << "the e-mail box is off: no term from it";
    state::SessionLock lock(*stato_);
    const auto* sessione = lock.data().find(*riga(0).id_documento);
    ASSERT_NE(sessione, nullptr);
    EXPECT_TRUE(sessione->privacy_massima);
    // The selection names the box by its key, email, while the session holds its label.
    EXPECT_TRUE(sessione->disabled_boxes.contains("Indirizzo email"));
}

TEST_F(PreparaTest, WithoutArgumentsTheSavedSelectionIsFrozen) {
    fs::create_directories(cartella_ / "config" / "velocarta");
    // The saved selection differs from the default in both values, so the frozen one can only
    // match if this file was read.
    fixture::scrivi_file(cartella_ / "config" / "velocarta" / "blocco-selezione.json",
                         R"({"caselle_disattivate":["nomi_file"],"privacy_massima":true})");
    aggiungi("kanzlei@example.ch.pdf", prova::pdf_di_testo());
    // One argument alone is no selection of its own either.
    const auto vista = riuscito("blocco_prepara", R"({"privacyMassima":false})");
    // privacy_massima stays true although the argument said false: a lone argument is ignored, not
    // merged with the saved values.
    EXPECT_EQ(vista["selezione_congelata"].dump(),
              R"({"caselle_disattivate":["nomi_file"],"privacy_massima":true,"avviso":null})");
    EXPECT_EQ(vista["righe"][0]["nome_cambiato"], false) << "name cleaning is off";
}

TEST_F(PreparaTest, ANameIsJudgedWithTheTermsOfEveryRow) {
    // The first document never names its party; the second does, so the first file's name
    // shows personal data all the same.
    aggiungi("Bernasconi Vertrag.pdf", prova::pdf_di_testo());
    aggiungi("atto.pdf", prova::pdf_di_testo("Beschwerdeführerin: Giulia Bernasconi, Lugano"));
    const auto vista = riuscito("blocco_prepara");
    EXPECT_EQ(vista["righe"][0]["nome_cambiato"], true);
    EXPECT_EQ(vista["righe"][1]["nome_cambiato"], false);
    // Counts the rows whose name would change, here the first alone.
    EXPECT_EQ(vista["nomi_cambiati"], 1);
    // Its own event was sent before the other rows' terms were known.
    const auto righe = eventi("blocco-riga");
    // Events 0 and 1 report row 0 in preparation, and 2 is its ready event. The flag is still
    // false there and true in the final view, so a listener must take the names from the view once
    // the job ends.
    EXPECT_EQ(righe[2]["id"], 0);
    EXPECT_EQ(righe[2]["nome_cambiato"], false);
}

TEST_F(PreparaTest, ABusyBatchRefusesTheOtherJobsAndChangesNothing) {
    aggiungi("a.pdf", prova::pdf_di_testo());
    std::vector<std::optional<std::string>> codici;
    nlohmann::ordered_json chiusura;
    shell_->imposta_gancio([&](std::string_view evento, const nlohmann::json& dati) {
        // Lets through the first event of the row alone, so each command below is tried once while
        // the batch is busy.
        if (evento != EVENTO_RIGA || dati["stato"] != "in_preparazione" ||
            !dati["id_documento"].is_null()) {
            return;
        }
        for (const auto& [nome, argomenti] :
             std::vector<std::pair<std::string, std::string>>{{"blocco_prepara", "{}"},
                                                              {"blocco_rivedi", R"({"id":0})"},
                                                              {"blocco_scegli_cartella", "{}"}}) {
            const auto risposta = json_di(comando(nome, argomenti));
            // An answer without a code is stored as nullopt, so a command that went through would
            // fail the comparison below instead of being skipped.
            codici.push_back(risposta.is_object() && risposta.contains("code")
                                 ? std::optional<std::string>(risposta["code"])
                                 : std::nullopt);
        }
        // Closing is not refused with an error. It returns the view of the batch, which is still
        // running and still has its row.
        chiusura = riuscito("blocco_chiudi");
    });
    const auto vista = riuscito("blocco_prepara");
    EXPECT_THAT(codici, ElementsAre("blocco_occupato", "blocco_occupato", "blocco_occupato"));
    EXPECT_EQ(chiusura["in_corso"], true);
    ASSERT_EQ(chiusura["righe"].size(), 1U);
    EXPECT_EQ(chiusura["righe"][0]["stato"], "in_preparazione");
    // The folder command must be refused before it opens its dialog.
    EXPECT_TRUE(shell_->dialogs().empty());
    EXPECT_THAT(stati_righe(vista), ElementsAre("pronto"));
}

TEST_F(PreparaTest, AFileOfTheWorkFolderShowsItsOwnNameAndOffersItsOriginFolder) {
    ingresso::DocumentoIngresso documento;
    // The file on disk has a work name, lavoro-1.pdf, which must not appear as the document's
    // name.
    documento.percorso = scrivi("lavoro-1.pdf", prova::pdf_di_testo());
    documento.nome = "Foto 1.pdf";
    documento.origine = "Bilder/Foto 1.jpg";
    documento.cartella_origine = cartella_ / "Bilder";
    documento.usa_cartella_origine = true;
    // Built from the whole intake document, so that the name and the origin folder reach the row
    // along with the path.
    blocco_->dati.righe.push_back(new_batch_row(documento, 0));
    riuscito("blocco_prepara");

    state::SessionLock lock(*stato_);
    const auto* sessione = lock.data().find(*riga(0).id_documento);
    ASSERT_NE(sessione, nullptr);
    EXPECT_EQ(state::document_file_name(*sessione), "Foto 1.pdf");
    EXPECT_TRUE(sessione->export_folder_given);
    EXPECT_EQ(sessione->export_folder, cartella_ / "Bilder");
}

TEST_F(PreparaTest, AJobThatThrowsLeavesTheBatchFreeAndTheRowUnprepared) {
    aggiungi("a.pdf", prova::pdf_di_testo());
    aggiungi("b.pdf", prova::pdf_di_testo());
    auto servizi = analysis::real_analysis_services();
    // Just the QR reader is replaced; the rest of the analysis is the real one, and the failure
    // comes while the row's document is already open.
    servizi.qr = [](auto&&...) -> std::vector<testo::Entita> {
        throw std::runtime_error("lettore QR guasto");
    };
    // The worker is called directly because the broken services have to be passed in, and the
    // exception must reach the caller.
    EXPECT_THROW((void)batch_prepare_worker({}, blocco_, *stato_, app_, servizi),
                 std::runtime_error);
    // The row that was being worked on is put back as unprepared, while the next was never reached
    // and still waits. Neither may remain in preparation.
    EXPECT_EQ(riga(0).stato, StatoRiga::non_elaborato);
    EXPECT_EQ(riga(1).stato, StatoRiga::in_attesa);
    // A flag left set here would make the next blocco_prepara answer blocco_occupato.
    EXPECT_FALSE(blocco_->dati.in_corso);
    EXPECT_EQ(prova::sessioni_aperte(*stato_), 0U) << "the row's session went with it";
    // The next preparation starts as after a stop.
    EXPECT_THAT(stati_righe(riuscito("blocco_prepara")), ElementsAre("pronto", "pronto"));
}

TEST(RowReasons, EachPageListOfTheSessionAddsItsReason) {
    fixture::CartellaTemporanea cartella;
    auto stato = state::app_state_new();
    const auto id = prova::registra_pdf(*stato, cartella, "a.pdf", prova::pdf_di_testo());
    state::SessionLock lock(*stato);
    auto& s = *lock.data().find(id);
    // A session whose detection has not concluded must not pass as ready just because its lists
    // are empty.
    EXPECT_THAT(row_reasons(s), ElementsAre(MotivoRiga::rilevazione)) << "not analysed";
    s.detection_state = state::StatoRilevazione::conclusa;
    EXPECT_TRUE(row_reasons(s).empty());

    struct Caso {
        std::function<void(state::DocumentSession&)> imposta;
        MotivoRiga motivo;
    };
    // Two reasons have more than one source: rilevazione also comes from pages left unanalysed,
    // and disegnata_non_letta from unread drawings as well as unread ink.
    const Caso casi[] = {
        {[](auto& x) { x.pages_not_analyzed = 1; }, MotivoRiga::rilevazione},
        {[](auto& x) {
             // Fifty findings of one kind on one page are the least that counts as dense; the
             // check at the end uses 49.
             x.entities.assign(50, testo::nuova_entita({testo::Tipo::email}, 2, {}, "a@b.ch",
                                                       "a@b.ch", "email", "", 1.0F, true));
         },
         MotivoRiga::densita},
        {[](auto& x) { x.pages_without_text = {1}; }, MotivoRiga::senza_testo},
        {[](auto& x) { x.pages_ocr = {1}; }, MotivoRiga::ocr},
        {[](auto& x) { x.pages_ocr_incomplete = {1}; }, MotivoRiga::ocr_incompleta},
        {[](auto& x) { x.filled_form_fields = 1; }, MotivoRiga::modulo},
        {[](auto& x) { x.pages_drawn_data = {1}; }, MotivoRiga::disegnata},
        {[](auto& x) { x.pages_drawn_unread = {1}; }, MotivoRiga::disegnata_non_letta},
        {[](auto& x) { x.pages_ink_unread = {1}; }, MotivoRiga::disegnata_non_letta},
    };
    for (const auto& caso : casi) {
        // A new session for each case, with detection concluded, so that the one field set by the
        // case is the sole source of a reason.
        state::DocumentSession copia(pdf::PdfDocument{}, s.path, s.ner);
        copia.detection_state = state::StatoRilevazione::conclusa;
        caso.imposta(copia);
        EXPECT_THAT(row_reasons(copia), ElementsAre(caso.motivo))
            << codice_motivo_riga(caso.motivo);
    }
    // Detection was marked as concluded on this session above, so the findings are all that could
    // still give a reason.
    s.entities.assign(49, testo::nuova_entita({testo::Tipo::email}, 0, {}, "a@b.ch", "a@b.ch",
                                              "email", "", 1.0F, true));
    EXPECT_TRUE(row_reasons(s).empty()) << "49 findings of a kind are no dense page";
}

}  // namespace
}  // namespace velocarta::blocco
