/*
 * Feeds system events (files handed over, a second launch, exit, drag and drop) to the handlers
 * and checks what they leave behind: the path in the queue state, the events noted by a recording
 * shell and the files in the instance folder. Each application comes from app(), which takes the
 * shell held by the fixture at that moment, so a case that needs an empty record replaces shell_
 * before it calls app(). Window requests are counted apart from events, because some calls raise
 * the window without queueing a path. The intake started by a drop runs on another thread, so its
 * test waits for the final event before it compares the record.
 */
#include "avvio/shell_events.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "avvio/recording_launcher.hpp"
#include "avvio/system_open.hpp"
#include "blocco/blocco.hpp"
#include "ingresso/cartella_istanza.hpp"
#include "ingresso/stato_ingresso.hpp"
#include "runtime/coda_apertura.hpp"
#include "state/state.hpp"
#include "support/variabile_ambiente.hpp"

namespace velocarta::avvio {
namespace {

namespace fs = std::filesystem;
using shell::RecordedEvent;

// Payloads are compared as JSON text: an event without data carries null, and a string keeps its
// own quotes.
const RecordedEvent APRI{"apri-da-sistema", "null"};
const RecordedEvent DENTRO{"ingresso-trascinamento", "\"dentro\""};
const RecordedEvent FUORI{"ingresso-trascinamento", "\"fuori\""};

// Two calls of app() in one test share the shell but not the states, since each call builds a new
// queue, batch and session state.
class ShellEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep runs that go on at the same time out of each
        // other's folders.
        base_ = fs::temp_directory_path() /
                ("velocarta-eventi-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by an interrupted run may already have
        // this name.
        fs::remove_all(base_);
        fs::create_directories(base_);
    }
    void TearDown() override { fs::remove_all(base_); }

    // The application with its instance folder under the test's folder, or with the failure
    // text in its place.
    runtime::AppHandle app(bool con_cartella = true) {
        runtime::ManagedStates stati;
        stati.state = state::app_state_new();
        stati.blocco = std::make_shared<blocco::Blocco>();
        // Starts as the failure text and is replaced only when the folder was really made, so the
        // handlers see one of the two and never an empty state.
        std::variant<ingresso::RegistroIstanza, std::string> cartella =
            std::string("cartella cache dell'utente sconosciuta");
        if (con_cartella) {
            auto registro = ingresso::create_instance_folder(base_ / "istanze");
            // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function
            // that returns a value.
            EXPECT_TRUE(registro.has_value());
            if (registro) cartella = std::move(*registro);
        }
        stati.ingresso = std::make_shared<ingresso::StatoIngresso>(std::move(cartella));
        stati.coda = std::make_shared<runtime::CodaApertura>();
        return runtime::AppHandle{shell_, std::move(stati)};
    }
    // Returns a copy taken under the queue's mutex, so the caller compares it with no lock held.
    static std::optional<fs::path> in_coda(const runtime::AppHandle& app) {
        const std::lock_guard blocco(app.states.coda->mutex);
        return app.states.coda->path;
    }
    // The window requests sent so far: they go through the main thread, so it is waited for.
    std::size_t richieste_finestra() {
        EXPECT_TRUE(prova::sul_main(*shell_, [] {}));
        return shell_->show_window_requests();
    }

    fs::path base_;
    std::shared_ptr<shell::RecordingShell> shell_ = std::make_shared<shell::RecordingShell>();
};

// The queue has room for one path. Three paths in one hand-over leave the first and send one
// event; the next hand-over overwrites it although nobody has taken it, and sends a second event.
TEST_F(ShellEventsTest, OneHandOverQueuesItsFirstPathAndANewerOneReplacesIt) {
    const auto a = app();
    queue_system_open(a, {"/a/uno.pdf", "/a/due.pdf", "/a/tre.pdf"});
    EXPECT_EQ(in_coda(a), fs::path("/a/uno.pdf"));
    EXPECT_EQ(shell_->events(), std::vector<RecordedEvent>{APRI});

    queue_system_open(a, {"/b/altro.pdf"});
    EXPECT_EQ(in_coda(a), fs::path("/b/altro.pdf"));
    queue_system_open(a, {});
    EXPECT_EQ(in_coda(a), fs::path("/b/altro.pdf")) << "an empty hand-over changes nothing";
    EXPECT_EQ(shell_->events(), (std::vector<RecordedEvent>{APRI, APRI}));
}

TEST_F(ShellEventsTest, OpenedFilesQueueTheFirstPdfUrlAndRaiseTheWindow) {
    const auto a = app();
    // The https address is not a file and note.txt is not a PDF, so the third URL is the first to
    // qualify: its host is dropped and %20 becomes a space, giving "/doc/a b.pdf". The last one
    // would qualify too but comes too late.
    on_run_event(a, RunEvent{RunEventKind::opened,
                             {"https://x.ch/a.pdf", "file:///doc/note.txt",
                              "file://host/doc/a%20b.pdf", "file:///doc/c.pdf"}});
    EXPECT_EQ(in_coda(a), fs::path("/doc/a b.pdf"));
    EXPECT_EQ(shell_->events(), std::vector<RecordedEvent>{APRI});
    EXPECT_EQ(richieste_finestra(), 1U);

    on_run_event(a, RunEvent{RunEventKind::opened, {"file:///doc/note.txt"}});
    // The kind is looked at before the URLs: this PDF is neither queued nor does it raise the
    // window, so the count below grows by one for two calls.
    on_run_event(a, RunEvent{RunEventKind::other, {"file:///doc/d.pdf"}});
    EXPECT_EQ(in_coda(a), fs::path("/doc/a b.pdf"));
    EXPECT_EQ(shell_->events().size(), 1U) << "nothing left to open, no event";
    EXPECT_EQ(richieste_finestra(), 2U) << "the window comes to the front all the same";
}

TEST_F(ShellEventsTest, ASecondLaunchQueuesItsFirstPdfFromItsOwnFolder) {
    const auto a = app();
    // The program's own path and the option are passed over. "Atti/Uno.PDF" matches in spite of
    // its capitals and is joined to the folder the second launch was started from; the later
    // "/srv/due.pdf" is left out.
    on_second_instance(a, {"/usr/bin/velocarta", "--nuova", "Atti/Uno.PDF", "/srv/due.pdf"},
                       "/home/utente/pratiche");
    EXPECT_EQ(in_coda(a), fs::path("/home/utente/pratiche/Atti/Uno.PDF"));
    EXPECT_EQ(shell_->events(), std::vector<RecordedEvent>{APRI});
    EXPECT_EQ(richieste_finestra(), 1U);

    on_second_instance(a, {"/usr/bin/velocarta", "/srv/tre.pdf"}, "/home/utente");
    EXPECT_EQ(in_coda(a), fs::path("/srv/tre.pdf")) << "an absolute path stays as it is";

    // None of these counts as a PDF: the extension must match to its end, and ".pdf" alone is a
    // name without an extension. The queue and the two events stay as they were, yet both calls
    // raise the window, which makes four requests.
    on_second_instance(a, {"/usr/bin/velocarta", "note.txt", "x.pdff", ".pdf"}, "/home/utente");
    on_second_instance(a, {"/usr/bin/velocarta"}, "/home/utente");
    EXPECT_EQ(in_coda(a), fs::path("/srv/tre.pdf"));
    EXPECT_EQ(shell_->events().size(), 2U);
    EXPECT_EQ(richieste_finestra(), 4U);
}

TEST_F(ShellEventsTest, TheExitEventLeavesOnlyTheLockInTheInstanceFolder) {
    const auto a = app();
    const fs::path cartella =
        std::get<ingresso::RegistroIstanza>(a.states.ingresso->cartella_istanza).percorso;
    // This folder lies outside the instance folder and is reached from it by a link. Clearing must
    // delete the link itself and not follow it, or it would delete files that do not belong to the
    // instance.
    const fs::path fuori = base_ / "fuori";
    fs::create_directories(fuori);
    std::ofstream(fuori / "tenuto.pdf") << "x";
    fs::create_directories(cartella / "lavoro-1");
    std::ofstream(cartella / "lavoro-1" / "foto.pdf") << "x";
    fs::create_directory_symlink(fuori, cartella / "lavoro-1" / "link");

    on_run_event(a, RunEvent{RunEventKind::exit, {}});

    std::vector<fs::path> rimasti;
    // The iterator throws when the folder does not exist, so this also shows that the folder
    // itself survives the exit.
    for (const auto& voce : fs::directory_iterator(cartella)) rimasti.push_back(voce.path());
    EXPECT_EQ(rimasti, std::vector<fs::path>{cartella / ".lock"});
    EXPECT_TRUE(fs::exists(fuori / "tenuto.pdf"));

    on_run_event(app(false), RunEvent{RunEventKind::exit, {}});  // no folder: nothing to do
}

// One drag sequence: the steps are sent in order with a single DragState, and the events are the
// whole record expected, not just a part of it.
struct CasoTrascinamento {
    std::vector<DragKind> passi;
    std::vector<RecordedEvent> eventi;
    std::string_view perche;
};

TEST_F(ShellEventsTest, TheDragTellsThePageInsideAndOutsideOnce) {
    using enum DragKind;
    // An event goes out only when the drag crosses the border. In the second row the first enter
    // sends "dentro", the second enter and the over send nothing, the first leave sends "fuori"
    // and the last leave nothing. A drop also counts as going out, unless a leave came before it,
    // as in the last row.
    const CasoTrascinamento casi[] = {
        {{enter, over, over, leave}, {DENTRO, FUORI}, "over the window and away"},
        {{enter, enter, over, leave, leave}, {DENTRO, FUORI}, "repeated reports"},
        {{enter, leave, enter, leave}, {DENTRO, FUORI, DENTRO, FUORI}, "in, out, in, out"},
        {{enter, over, drop}, {DENTRO, FUORI}, "an empty drop starts nothing"},
        {{enter, leave, drop}, {DENTRO, FUORI}, "the leave before a drop"},
    };
    for (const auto& caso : casi) {
        // Recorded events add up, so each case needs its own shell, put in place before app()
        // copies the pointer.
        shell_ = std::make_shared<shell::RecordingShell>();
        const auto a = app(false);
        // Carries what was last reported from one step to the next, so it lives as long as the
        // case and starts afresh with the next one.
        DragState stato;
        for (const DragKind passo : caso.passi) on_drag_drop(a, DragEvent{passo, {}}, stato);
        EXPECT_EQ(shell_->events(), caso.eventi) << caso.perche;
    }
}

TEST_F(ShellEventsTest, ADropStartsOneIntakeOnItsOwnThread) {
    // The intake reads the saved batch selection from the user's configuration folder.
    const fixture::VariabileAmbiente config("XDG_CONFIG_HOME", (base_ / "config").string());
    // Without an instance folder the intake ends with an error event, with one it ends with an
    // outcome; the events before the last are the same in both.
    for (const bool con_cartella : {false, true}) {
        shell_ = std::make_shared<shell::RecordingShell>();
        const auto a = app(con_cartella);
        DragState stato;
        on_drag_drop(a, DragEvent{DragKind::enter, {}}, stato);
        on_drag_drop(a, DragEvent{DragKind::leave, {}}, stato);
        on_drag_drop(a, DragEvent{DragKind::drop, {"/doc/a.pdf", "/doc/cartella"}}, stato);

        // The outcome is sent after "ingresso-lavoro" has gone back to false, so once it has
        // arrived the whole sequence below is on record. Comparing earlier would depend on the
        // speed of the other thread.
        const auto fine =
            shell_->wait_for_events(con_cartella ? "ingresso-esito" : "ingresso-errore", 1);
        // Fatal, because front() on an empty vector is undefined.
        ASSERT_EQ(fine.size(), 1U);
        const auto json = nlohmann::json::parse(fine.front().payload_json);
        if (con_cartella) {
            EXPECT_EQ(json["esito"], "nessuno") << "neither path exists";
            EXPECT_EQ(json["non_trattati"].size(), 2U);
        } else {
            EXPECT_EQ(json["code"], "ingresso_cartella");
        }
        EXPECT_EQ(shell_->events(), (std::vector<RecordedEvent>{DENTRO,
                                                                FUORI,
                                                                {"ingresso-lavoro", "true"},
                                                                {"ingresso-lavoro", "false"},
                                                                fine.front()}));
        EXPECT_TRUE(prova::solo_del_test(a.states.ingresso));
    }
}

}  // namespace
}  // namespace velocarta::avvio
