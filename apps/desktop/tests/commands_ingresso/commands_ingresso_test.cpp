/*
 * Calls the intake commands through the dispatcher and checks their answers beside the flags,
 * batch rows, work folders and events they leave. Files come in by two routes: the picking
 * commands, whose dialog answer is queued beforehand, and drops, which go through intake_worker
 * and report by events. Both claim the same running flag, so a running job makes another intake
 * refuse. The later tests load the page anew: ripresa_schermata returns the screen, document and
 * batch the backend holds, and ripresa_lavori returns jobs until lavoro_ricevuto names them, also
 * while TenutaProva holds the sessions as an export does.
 */
#include "commands_ingresso/commands_ingresso.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <stdexcept>
#include <thread>
#include <variant>
#include <vector>

#include "ambiente_ingresso.hpp"
#include "commands_ingresso/intake_precondition.hpp"
#include "commands_ingresso/intake_worker.hpp"
#include "pdfium/pdfium_lock.hpp"
#include "state/tenuta_lunga.hpp"

namespace velocarta::commands_ingresso {
namespace {

namespace fs = std::filesystem;
using ingresso::Schermata;
using shell::RecordedEvent;

class CommandsIngressoTest : public prova::AmbienteIngresso {
  protected:
    // Queues the answer of one dialog and must be called before the command that opens it. A
    // dialog with nothing queued counts as cancelled, which the tests of null answers build on.
    void scegliera(std::vector<fs::path> percorsi) {
        std::vector<shell::ChosenEntry> voci(percorsi.begin(), percorsi.end());
        shell_->queue_dialog_answer(std::move(voci));
    }
    // The events of the drops so far, without the dialogs' traces.
    std::vector<RecordedEvent> eventi_ingresso() const {
        // The shell keeps its events for the whole test, so a test looking at one job out of
        // several has to start from the count it took before that job.
        std::vector<RecordedEvent> eventi;
        for (auto& evento : shell_->events()) {
            if (evento.event.starts_with("ingresso-")) eventi.push_back(std::move(evento));
        }
        return eventi;
    }
    // Counts under the batch's mutex, since a job changes the rows on another thread.
    std::size_t righe() {
        const std::lock_guard lock(blocco_->mutex);
        return blocco_->dati.righe.size();
    }
    // A one-page PDF opened through the dialog and reported on the screen; its id.
    std::string apri_e_mostra() {
        scegliera({pdf(dati_ / "Urteil FE24.pdf", "Urteil")});
        const std::string id = json_di(comando("apri_ingresso"))["documento"]["id"];
        // The raw string ends with the quote that opens the id, and the last piece closes it: for
        // the id abc the argument is {"schermata":"documento","documento":"abc"}. This report is
        // what lets ripresa_schermata name the document later.
        EXPECT_EQ(json_di(comando("ingresso_schermata",
                                  R"({"schermata":"documento","documento":")" + id + "\"}")),
                  nullptr);
        return id;
    }
};

TEST_F(CommandsIngressoTest, EachPickingCommandRunsTheJobInItsOwnMode) {
    const auto uno = pdf(dati_ / "uno.pdf", "uno");
    scegliera({uno});
    const auto aperto = json_di(comando("apri_ingresso", R"({"lingua":"fr"})"));
    EXPECT_EQ(aperto["esito"], "singolo");
    EXPECT_EQ(aperto["documento"]["file_name"], "uno.pdf");
    // The job stored the language that came with the command, for the batch as well.
    EXPECT_EQ(blocco_->dati.lingua, "fr");

    // The same single file as before: under apri_ingresso it opened as one document, here it
    // becomes a batch of one row. The document opened before does not count as a row.
    scegliera({uno});
    const auto nuovo = json_di(comando("blocco_scegli_file"));
    EXPECT_EQ(nuovo["esito"], "blocco") << "a new batch, never one document";
    EXPECT_EQ(nuovo["blocco"]["righe"].size(), 1u);

    scegliera({pdf(dati_ / "due.pdf", "due")});
    const auto aggiunto = json_di(comando("blocco_aggiungi_file", R"({"lingua":null})"));
    EXPECT_EQ(aggiunto["esito"], "blocco");
    EXPECT_EQ(aggiunto["blocco"]["righe"].size(), 2u);
    // Counts the documents this job added, while righe shows the whole batch of two.
    EXPECT_EQ(aggiunto["documenti"], 1);

    const auto dialoghi = shell_->dialogs();
    ASSERT_EQ(dialoghi.size(), 3u);
    // The first dialog belongs to apri_ingresso, the one call that named French.
    const auto& dialogo = std::get<shell::OpenDialog>(dialoghi.front());
    EXPECT_EQ(dialogo.choice, shell::Choice::many);
    ASSERT_EQ(dialogo.filters.size(), 1u);
    EXPECT_EQ(dialogo.filters[0].name, "PDF, photos, ZIP") << "the French interface's words";
    EXPECT_EQ(dialogo.filters[0].extensions,
              (std::vector<std::string>{"pdf", "PDF", "jpg", "JPG", "jpeg", "JPEG", "png", "PNG",
                                        "zip", "ZIP"}));
    EXPECT_TRUE(eventi_ingresso().empty()) << "a picked job sends no intake events";
}

TEST_F(CommandsIngressoTest, TheDialogsFilterIsNamedInTheInterfacesLanguage) {
    struct Caso {
        std::string_view argomenti;
        std::string_view nome;
    };
    constexpr Caso casi[] = {{R"({"lingua":"it"})", "PDF, foto, ZIP"},
                             {R"({"lingua":"de"})", "PDF, Fotos, ZIP"},
                             {R"({"lingua":"fr"})", "PDF, photos, ZIP"},
                             {R"({"lingua":"en"})", "PDF, photos, ZIP"},
                             {"{}", "PDF, photos, ZIP"}};
    // Five languages times three commands: every picking command has to name the filter the same
    // way, and without a language it uses the same words as for English.
    for (const auto& caso : casi) {
        for (const char* nome : {"apri_ingresso", "blocco_aggiungi_file", "blocco_scegli_file"}) {
            EXPECT_EQ(json_di(comando(nome, caso.argomenti)), nullptr) << "cancelled";
            // The shell keeps the dialogs of earlier rounds, so the one just opened is the last.
            const auto dialogo = std::get<shell::OpenDialog>(shell_->dialogs().back());
            ASSERT_EQ(dialogo.filters.size(), 1u);
            EXPECT_EQ(dialogo.filters[0].name, caso.nome) << nome << " " << caso.argomenti;
        }
    }
}

TEST_F(CommandsIngressoTest, ACancelledDialogAnswersNullAndChangesNothing) {
    // Set as a marker: the precondition of a job clears a stop left over from before, so finding
    // it still set shows that no job got that far.
    ingresso_->ferma = true;
    EXPECT_EQ(json_di(comando("apri_ingresso")), nullptr);
    EXPECT_EQ(shell_->dialogs().size(), 1u);
    EXPECT_TRUE(ingresso_->ferma.load()) << "the precondition did not run";
    EXPECT_FALSE(ingresso_->in_corso.load());
    // No job number was used up either, so the next job would still be the first.
    EXPECT_EQ(ingresso_->contatore_lavori.load(), 0u);
    EXPECT_TRUE(cartelle_lavoro().empty());
    EXPECT_EQ(righe(), 0u);
}

TEST_F(CommandsIngressoTest, AnEntryThatIsNoPathOrAMalformedArgumentRunsNothing) {
    // One good path beside one bad entry: the whole choice is refused, and the good file is not
    // taken in on its own.
    shell_->queue_dialog_answer(std::vector<shell::ChosenEntry>{
        pdf(dati_ / "uno.pdf", "uno"), std::unexpected(std::string("URL is not a valid path"))});
    EXPECT_EQ(errore_di(comando("blocco_scegli_file")),
              R"({"category":"dialogo","code":"dialogo","message":"URL is not a valid path"})");
    // A language of the wrong type is refused as a FrameFailure, before the command body runs and
    // thus without a second dialog.
    const auto malformato = comando("apri_ingresso", R"({"lingua":5})");
    EXPECT_TRUE(std::holds_alternative<runtime::FrameFailure>(malformato))
        << velocarta::prova::testo_fallimento(malformato);
    EXPECT_EQ(shell_->dialogs().size(), 1u) << "no dialog for a malformed argument";
    EXPECT_EQ(ingresso_->contatore_lavori.load(), 0u);
    EXPECT_EQ(righe(), 0u);
}

// A job that claims the running flag, leaves the batch in the middle of a preparation and
// throws.
EsitoLavoro lavoro_che_lancia(ingresso::StatoIngresso& ingresso, state::AppState& stato,
                              blocco::Blocco& blocco, const std::vector<fs::path>&,
                              ingresso::ModoIngresso, std::string_view) {
    // A flag already taken throws a different message, so the check for "lavoro rotto" would tell
    // the two cases apart.
    if (!intake_precondition(ingresso, stato, blocco)) throw std::logic_error("flag taken");
    // Frees the running flag as the exception unwinds. It does nothing for the batch, which the
    // caller has to repair.
    const IntakeFlagRelease rilascio(ingresso);
    {
        // The mutex is held for this block alone and is free again before the throw, so the repair
        // that follows can lock it.
        const std::lock_guard lock(blocco.mutex);
        blocco.dati.in_corso = true;
        // Needs a row in the batch; the test adds one first.
        blocco.dati.righe.front().stato = blocco::StatoRiga::in_preparazione;
    }
    throw std::runtime_error("lavoro rotto");
}

TEST_F(CommandsIngressoTest, AJobThatThrowsIsAnsweredWithTheFlagFreeAndTheBatchRepaired) {
    // The row that the throwing job leaves in preparation.
    blocco_->dati.righe.emplace_back();
    lib::CommandTable tabella;
    // A table of its own with one command, whose job is replaced by the throwing one. The
    // dispatcher shares the managed states with the fixture, so the effects show there.
    ASSERT_TRUE(tabella.add(
        picking_command("apri_ingresso", ingresso::ModoIngresso::apertura, lavoro_che_lancia)));
    lib::Dispatcher dispatch(stati_, std::move(tabella));
    scegliera({pdf(dati_ / "uno.pdf", "uno")});
    auto richiesta =
        velocarta::prova::richiesta("apri_ingresso", velocarta::prova::json("{}"), app());
    ASSERT_TRUE(lib::invoke_handler(dispatch, richiesta.request));
    // The picking route passes on the exception's own text as the message.
    EXPECT_EQ(errore_di(velocarta::prova::attendi(richiesta.answer)),
              R"({"category":"ingresso","code":"errore_pdfium","message":"lavoro rotto"})");
    EXPECT_FALSE(ingresso_->in_corso.load());
    EXPECT_FALSE(blocco_->dati.in_corso);
    // The interrupted row goes back to non_elaborato, so it does not stay in preparation with no
    // job working on it.
    EXPECT_EQ(blocco_->dati.righe.front().stato, blocco::StatoRiga::non_elaborato);

    // The same failure by the drop route, run on this thread. It needs the flag freed by the first
    // run, and its error carries a fixed message, not the exception's text. The end of the job is
    // announced before the error.
    intake_worker_with(app(), {dati_ / "uno.pdf"}, lavoro_che_lancia, std::nullopt);
    EXPECT_EQ(
        eventi_ingresso(),
        (std::vector<RecordedEvent>{
            {"ingresso-lavoro", "true"},
            {"ingresso-lavoro", "false"},
            {"ingresso-errore",
             R"({"category":"ingresso","code":"ingresso_cartella","message":"panico nel lavoro"})"}}));
    EXPECT_FALSE(ingresso_->in_corso.load());
}

TEST_F(CommandsIngressoTest, AStoppedDropEndsInterruptedAndRefusesAnIntakeMeanwhile) {
    // A long first file: its hash takes long enough for the test to step in before the second.
    const auto lungo = file(dati_ / "lungo.pdf", "%PDF-1.4\n");
    // Grows the file to 1 GiB without writing that much data from the test.
    fs::resize_file(lungo, std::uint64_t{1} << 30);
    const auto breve = pdf(dati_ / "breve.pdf", "breve");
    // The drop runs on its own thread, because this one has to send commands while the job is
    // busy.
    std::thread lavoratore([&] { intake_worker(app(), {lungo, breve}, std::nullopt); });

    // The folder of the first job, numbered 0. Its appearance shows that the job has claimed the
    // flag and started; the 30 seconds keep a job that never starts from hanging the test.
    const auto cartella = istanza() / "g00000";
    const auto scadenza = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(cartella) && std::chrono::steady_clock::now() < scadenza) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    scegliera({breve});
    // Refused because the drop holds the running flag. The queued choice is needed all the same: a
    // cancelled dialog would answer null before the flag is looked at.
    const auto rifiutato = comando("apri_ingresso");
    EXPECT_EQ(json_di(comando("ingresso_ferma")), nullptr);
    const auto errori = shell_->wait_for_events("ingresso-errore", 1);
    // The checks on the results wait until after the join. A failed ASSERT returns from the test,
    // and destroying a thread that is still joinable ends the whole program.
    lavoratore.join();

    EXPECT_EQ(
        errore_di(rifiutato),
        R"({"category":"ingresso","code":"ingresso_in_corso","message":"ingresso_in_corso"})");
    ASSERT_EQ(errori.size(), 1u);
    EXPECT_EQ(eventi_ingresso(),
              (std::vector<RecordedEvent>{
                  {"ingresso-lavoro", "true"},
                  {"ingresso-lavoro", "false"},
                  {"ingresso-errore", R"({"category":"ingresso","code":"ingresso_interrotto",)"
                                      R"("message":"ingresso_interrotto"})"}}));
    // The stopped job took its work folder with it and added no row, not even for a file it had
    // already begun.
    EXPECT_TRUE(cartelle_lavoro().empty());
    EXPECT_FALSE(ingresso_->in_corso.load());
    EXPECT_EQ(righe(), 0u);

    // A stop asked with no job running does not reach the next job.
    EXPECT_EQ(json_di(comando("ingresso_ferma")), nullptr);
    // The stop asked for just above is still set when this job starts; its precondition clears it,
    // so the job runs to its end.
    const auto dopo = lavoro({breve});
    ASSERT_TRUE(dopo.has_value()) << ::testing::PrintToString(dopo.error());
    EXPECT_EQ(dopo->esito, TipoEsito::singolo);
}

TEST_F(CommandsIngressoTest, ADropAddsOnlyToABatchWithRowsShownOnItsScreen) {
    struct Passo {
        std::string_view schermata;
        bool con_righe;
        std::string_view esito;
        std::string_view perche;
    };
    // The order matters: the first two steps need an empty batch, and the rows made for the third
    // stay for the last two, where just the screen decides.
    constexpr Passo passi[] = {
        {"iniziale", false, "singolo", "the start screen"},
        {"blocco", false, "singolo", "the batch screen of an empty batch"},
        {"blocco", true, "blocco", "the batch screen of a batch with rows"},
        {"Blocco", true, "singolo", "another case is no screen"},
        {"documento", true, "singolo", "the document screen"},
    };
    int numero = 0;
    for (const auto& passo : passi) {
        SCOPED_TRACE(passo.perche);
        // Runs once, at the third step, and leaves two rows; the later steps find rows already
        // there.
        if (passo.con_righe && righe() == 0) {
            ASSERT_TRUE(lavoro({pdf(dati_ / "r1.pdf", "r1"), pdf(dati_ / "r2.pdf", "r2")},
                               ingresso::ModoIngresso::blocco_nuovo));
        }
        EXPECT_EQ(json_di(comando("ingresso_schermata",
                                  R"({"schermata":")" + std::string(passo.schermata) + "\"}")),
                  nullptr);
        const std::size_t prima = righe();
        const std::size_t eventi = eventi_ingresso().size();
        // A new name and text for each step, so no dropped file has the content of an earlier one.
        const std::string caduto_n = "caduto" + std::to_string(++numero);
        const auto caduto = pdf(dati_ / (caduto_n + ".pdf"), caduto_n);
        auto lavoro = drop_work(app());
        ASSERT_TRUE(lavoro);
        // Read before the work is moved into the worker, which would leave nothing to ask here.
        const auto chiave = lavoro->chiave();
        // Runs on this thread, so the events are complete when the call returns.
        intake_worker(app(), {caduto}, std::move(lavoro));

        const auto tutti = eventi_ingresso();
        // Each drop adds exactly three events: started, ended, outcome.
        ASSERT_EQ(tutti.size(), eventi + 3);
        EXPECT_EQ(tutti[eventi], (RecordedEvent{"ingresso-lavoro", "true"}));
        EXPECT_EQ(tutti[eventi + 1], (RecordedEvent{"ingresso-lavoro", "false"}));
        EXPECT_EQ(tutti[eventi + 2].event, "ingresso-esito");
        const auto esito = nlohmann::ordered_json::parse(tutti[eventi + 2].payload_json);
        EXPECT_EQ(esito["esito"], passo.esito);
        // The page says it has the outcome by the key its event names.
        EXPECT_EQ(esito["lavoro"], chiave);
        // At the third step the rows go from 2 to 3. In the other steps the file opens as a
        // document and the batch keeps its rows.
        EXPECT_EQ(righe(), prima + (passo.esito == "blocco" ? 1 : 0));
    }
}

TEST_F(CommandsIngressoTest, TheScreenShownIsStoredByItsExactName) {
    struct Caso {
        std::string_view schermata;
        Schermata byte;
    };
    constexpr Caso casi[] = {{"blocco", Schermata::blocco},
                             {"documento", Schermata::documento},
                             {"iniziale", Schermata::iniziale},
                             {"DOCUMENTO", Schermata::iniziale},
                             {"", Schermata::iniziale}};
    for (const auto& caso : casi) {
        // Put back before each case, so a name that is not known is seen to store iniziale and not
        // to leave the earlier screen in place.
        ingresso_->schermata = Schermata::documento;
        EXPECT_EQ(json_di(comando("ingresso_schermata",
                                  R"({"schermata":")" + std::string(caso.schermata) + "\"}")),
                  nullptr);
        EXPECT_EQ(ingresso_->schermata.load(), caso.byte) << caso.schermata;
    }
}

}  // namespace
}  // namespace velocarta::commands_ingresso

namespace velocarta::commands_ingresso {
namespace {

TEST_F(CommandsIngressoTest, APageLoadedAnewFindsTheScreenAndTheDocumentTheBackendHolds) {
    auto vuoto = json_di(comando("ripresa_schermata"));
    // The batch screen's view comes along, so a page needs no second call that could wait.
    EXPECT_EQ(vuoto["blocco"]["blocco"]["righe"], nlohmann::ordered_json::array()) << vuoto;
    EXPECT_EQ(vuoto["blocco"]["blocco"]["in_corso"], false);
    // Checked above and removed, so the rest of the answer can be compared as a whole and an extra
    // key would show.
    vuoto.erase("blocco");
    EXPECT_EQ(vuoto, nlohmann::ordered_json::parse(
                         R"({"schermata":"iniziale","documento":null,"documento_perso":null,)"
                         R"("dpi":null,"modo":null,"password_in_attesa":false})"));

    scegliera({pdf(dati_ / "Urteil FE24.pdf", "Urteil")});
    const auto aperto = json_di(comando("apri_ingresso"));
    const std::string id = aperto["documento"]["id"];
    const auto coperta = json_di(comando(
        "add_redaction",
        R"({"documentId":")" + id + R"(","page":0,"rect":{"x0":10,"y0":10,"x1":90,"y1":40}})"));
    ASSERT_EQ(coperta.size(), 1u) << coperta;
    // The batch screen laid over the document: both come back.
    EXPECT_EQ(json_di(comando("ingresso_schermata",
                              R"({"schermata":"blocco","documento":")" + id + "\"}")),
              nullptr);
    // The screen and the document are reported separately: blocco is shown, yet the document named
    // with it is returned too.
    const auto ripreso = json_di(comando("ripresa_schermata"));
    EXPECT_EQ(ripreso["schermata"], "blocco");
    EXPECT_TRUE(ripreso["documento_perso"].is_null());
    const auto& documento = ripreso["documento"];
    EXPECT_EQ(documento["riassunto"]["id"], id);
    EXPECT_EQ(documento["riassunto"]["file_name"], "Urteil FE24.pdf");
    ASSERT_EQ(documento["stato"]["redactions"].size(), 1u) << documento;
    EXPECT_EQ(documento["stato"]["redactions"][0]["origin"], "manuale_area");
    EXPECT_EQ(documento["da_analizzare"], true) << "opened, never analysed";
    EXPECT_EQ(documento["in_analisi"], false);
    EXPECT_EQ(documento["rilevazione_fallita"], false);
    EXPECT_EQ(documento["in_esportazione"], false);
    EXPECT_TRUE(documento["ultimo_export"].is_null()) << "never exported";

    // Closed meanwhile: the document is named, not brought back.
    EXPECT_EQ(json_di(comando("close_document", R"({"documentId":")" + id + "\"}")), true);
    const auto perso = json_di(comando("ripresa_schermata"));
    EXPECT_TRUE(perso["documento"].is_null());
    EXPECT_EQ(perso["documento_perso"], "Urteil FE24.pdf");

    // The start screen names no document; an id of no open session counts as none.
    const std::string altro = "6f1c3a52-6b51-4f7e-9a3e-2d2b1c0e9f11";
    // Each report replaces the one before. Neither of these names an open session, so the closed
    // document is no longer reported as lost either.
    const std::string casi[] = {R"({"schermata":"iniziale"})",
                                R"({"schermata":"documento","documento":")" + altro + "\"}"};
    for (const auto& argomenti : casi) {
        EXPECT_EQ(json_di(comando("ingresso_schermata", argomenti)), nullptr);
        const auto dopo = json_di(comando("ripresa_schermata"));
        EXPECT_TRUE(dopo["documento"].is_null()) << argomenti;
        EXPECT_TRUE(dopo["documento_perso"].is_null()) << argomenti;
    }
}

// Holds the sessions on its own thread as an export core does (lending them, or not) until
// it is let go.
class TenutaProva {
  public:
    // Returns only once the thread holds the sessions: the thread fulfils presa after taking them,
    // and the constructor waits for that. Without the wait a test could send its command before
    // the hold begins.
    TenutaProva(state::AppState& stato, bool presta) {
        std::promise<void> presa;
        auto preso = presa.get_future();
        filo_ = std::thread(
            [&stato, presta, presa = std::move(presa), via = via_.get_future()]() mutable {
                auto sezione = state::lock_sessions_foreground(stato);
                // Declared after the section, so it is destroyed first: the lending ends before
                // the lock is released.
                std::optional<state::TenutaLunga> tenuta;
                if (presta) tenuta.emplace(stato, sezione);
                presa.set_value();
                // Keeps both locals alive until lascia is called; they go when the lambda returns.
                via.wait();
            });
        preso.wait();
    }
    void lascia() {
        // Makes a second call harmless, as when the destructor follows an explicit lascia: a
        // promise can be fulfilled only once.
        if (!filo_.joinable()) return;
        via_.set_value();
        filo_.join();
    }
    // Lets go also when a failed ASSERT leaves the test early, where a thread still joinable would
    // end the program.
    ~TenutaProva() { lascia(); }
    TenutaProva(const TenutaProva&) = delete;
    TenutaProva& operator=(const TenutaProva&) = delete;

  private:
    std::promise<void> via_;
    std::thread filo_;
};

TEST_F(CommandsIngressoTest, APageLoadedAnewIsAnsweredBesideAnExportHoldingTheSessions) {
    const std::string id = apri_e_mostra();
    {
        // The block ends this hold before the next begins; two at once would wait for each other's
        // sessions.
        TenutaProva esportazione(*stato_, true);
        const auto ripreso = json_di(comando("ripresa_schermata"));
        EXPECT_EQ(ripreso["documento"]["riassunto"]["id"], id) << ripreso;
        EXPECT_EQ(ripreso["documento"]["riassunto"]["pages"].size(), 1u);
        EXPECT_EQ(ripreso["blocco"]["blocco"]["in_corso"], false);
    }
    // A short hold that lends nothing is waited for, as every request waits for it.
    TenutaProva breve(*stato_, false);
    auto richiesta =
        velocarta::prova::richiesta("ripresa_schermata", velocarta::prova::json("{}"), app());
    ASSERT_TRUE(lib::invoke_handler(dispatcher_, richiesta.request));
    // No answer within 200 ms stands for waiting. After the release below the same request has to
    // be answered in full.
    EXPECT_EQ(richiesta.answer.wait_for(std::chrono::milliseconds(200)),
              std::future_status::timeout);
    breve.lascia();
    EXPECT_EQ(json_di(velocarta::prova::attendi(richiesta.answer))["documento"]["riassunto"]["id"],
              id);
}

TEST_F(CommandsIngressoTest, APageLoadedAnewIsAnsweredWhileEveryCommandWorkerWaitsForAnExport) {
    const std::string id = apri_e_mostra();
    TenutaProva esportazione(*stato_, true);
    // The dead page's page turns: more renders than the short commands have workers, each
    // waiting for the sessions.
    std::vector<velocarta::prova::RichiestaProva> pagine;
    for (int n = 0; n < 24; ++n) {
        pagine.push_back(velocarta::prova::richiesta(
            "render_page",
            velocarta::prova::json(R"({"documentId":")" + id + R"(","page":0,"dpi":72})"), app()));
        ASSERT_TRUE(lib::invoke_handler(dispatcher_, pagine.back().request));
    }
    // Every question the page loaded anew asks is answered while they wait, and while the export
    // renders a page: the screen's answer needs the engine for none of it.
    {
        // Held by this thread while the command runs on another, so a command that needed the
        // engine would not be answered inside this block.
        const pdf::PdfiumLock pagina_in_resa;
        EXPECT_EQ(json_di(comando("ripresa_schermata"))["documento"]["riassunto"]["id"], id);
    }
    // The waiting renders do not appear in this list.
    EXPECT_EQ(json_di(comando("ripresa_lavori")), nlohmann::ordered_json::array());
    // A key that no job has is answered with null and is no error.
    EXPECT_EQ(json_di(comando("lavoro_ricevuto", R"({"lavoro":"nessuno"})")), nullptr);
    // Asked with the hold still in place, so the answers above cannot have come after the export's
    // end.
    EXPECT_EQ(pagine.front().answer.wait_for(std::chrono::milliseconds(0)),
              std::future_status::timeout)
        << "the renders wait for the export";
    esportazione.lascia();
    // None of the 24 requests was dropped: each gets its page as bytes.
    for (auto& pagina : pagine) {
        EXPECT_TRUE(
            std::holds_alternative<runtime::BytesAnswer>(velocarta::prova::attendi(pagina.answer)));
    }
}

TEST_F(CommandsIngressoTest, AnOpeningSentAsThePageDiedIsHandedToThePageLoadedAnew) {
    scegliera({pdf(dati_ / "Urteil FE24.pdf", "Urteil")});
    // The dialog stays open until the main thread is let go.
    std::promise<void> chiudi;
    // Shared, so the lambda can hold a copy. If a failed ASSERT leaves the test early, destroying
    // the promise also ends the wait.
    auto chiuso = chiudi.get_future().share();
    ASSERT_TRUE(shell_->run_on_main([chiuso] { chiuso.wait(); }));
    // The key comes from the page with the request; the list and lavoro_ricevuto below name the
    // job by it.
    auto apertura = velocarta::prova::richiesta(
        "apri_ingresso", velocarta::prova::json(R"({"lavoro":"apertura-1"})"), app());
    ASSERT_TRUE(lib::invoke_handler(dispatcher_, apertura.request));
    // The page's loss is reported right after the request, before any worker took it up: the
    // request is still the dead page's.
    ingresso_->lavori.pagina_persa();
    const auto lavori = json_di(comando("ripresa_lavori"));
    ASSERT_EQ(lavori.size(), 1u) << lavori;
    EXPECT_EQ(lavori[0]["comando"], "apri_ingresso");
    EXPECT_EQ(lavori[0]["lavoro"], "apertura-1");
    EXPECT_EQ(lavori[0]["in_corso"], true);
    // Still running: a page asking again sees it again.
    EXPECT_EQ(json_di(comando("ripresa_lavori")), lavori);

    chiudi.set_value();
    // The answer to the dead page's request still arrives, and the list must hold the very same
    // answer for the new page.
    const auto risposta = json_di(velocarta::prova::attendi(apertura.answer));
    const auto finiti = json_di(comando("ripresa_lavori"));
    ASSERT_EQ(finiti.size(), 1u) << finiti;
    EXPECT_EQ(finiti[0]["in_corso"], false);
    EXPECT_EQ(finiti[0]["risposta"], risposta);
    EXPECT_EQ(finiti[0]["risposta"]["documento"]["file_name"], "Urteil FE24.pdf") << finiti;
    // Until the page says it has it, and no longer.
    EXPECT_EQ(json_di(comando("ripresa_lavori")), finiti);
    EXPECT_EQ(json_di(comando("lavoro_ricevuto", R"({"lavoro":"apertura-1"})")), nullptr);
    EXPECT_EQ(json_di(comando("ripresa_lavori")), nlohmann::ordered_json::array());
    // The screen the opening put up comes back even though no page ever reported it.
    const auto ripreso = json_di(comando("ripresa_schermata"));
    // No ingresso_schermata was sent in this test, so the screen and the document can come only
    // from the opening itself.
    EXPECT_EQ(ripreso["schermata"], "documento");
    EXPECT_EQ(ripreso["documento"]["riassunto"]["id"], risposta["documento"]["id"]) << ripreso;
}

TEST_F(CommandsIngressoTest, APageLoadedAnewGetsBackTheChoicesItReportedAndAWaitingPassword) {
    struct Caso {
        std::string_view argomenti;
        nlohmann::ordered_json dpi;
        nlohmann::ordered_json modo;
        std::string_view perche;
    };
    // A value that cannot be used is stored as none and the report is still accepted, as with 5000
    // dpi. As each report replaces the one before, the last case also clears the choices.
    const Caso casi[] = {
        {R"({"schermata":"documento","dpi":300,"modo":"area"})", 300, "area", "as reported"},
        {R"({"schermata":"iniziale","dpi":150})", 150, nullptr, "no mode off the document screen"},
        {R"({"schermata":"documento","dpi":5000,"modo":"disegno"})", nullptr, nullptr,
         "a resolution the export refuses, a mode the page lacks"},
        {R"({"schermata":"iniziale","dpi":null,"modo":null})", nullptr, nullptr, "none"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(json_di(comando("ingresso_schermata", caso.argomenti)), nullptr) << caso.perche;
        const auto ripreso = json_di(comando("ripresa_schermata"));
        EXPECT_EQ(ripreso["dpi"], caso.dpi) << caso.perche;
        EXPECT_EQ(ripreso["modo"], caso.modo) << caso.perche;
    }
    // A known state for the next check: the batch screen and 200 dpi.
    EXPECT_EQ(json_di(comando("ingresso_schermata", R"({"schermata":"blocco","dpi":200})")),
              nullptr);
    // A mode of the wrong type refuses the whole report, so neither the iniziale it names nor an
    // empty resolution replaces what was stored.
    const auto malformato = comando("ingresso_schermata", R"({"schermata":"iniziale","modo":5})");
    EXPECT_TRUE(std::holds_alternative<runtime::FrameFailure>(malformato))
        << velocarta::prova::testo_fallimento(malformato);
    EXPECT_EQ(json_di(comando("ripresa_schermata"))["dpi"], 200)
        << "the refused report stored none";
    EXPECT_EQ(ingresso_->schermata.load(), Schermata::blocco);

    // A document waits for its password until it opens or the user cancels.
    EXPECT_EQ(json_di(comando("ripresa_schermata"))["password_in_attesa"], false);
    // Sets the waiting path directly, so no encrypted file has to exist.
    state::set_pending_password(*stato_, dati_ / "cifrato.pdf");
    EXPECT_EQ(json_di(comando("ripresa_schermata"))["password_in_attesa"], true);
    // The cancel, one of the two ways the waiting ends; the next answer no longer reports it.
    EXPECT_EQ(json_di(comando("annulla_password")), nullptr);
    EXPECT_EQ(json_di(comando("ripresa_schermata"))["password_in_attesa"], false);
}

}  // namespace
}  // namespace velocarta::commands_ingresso
