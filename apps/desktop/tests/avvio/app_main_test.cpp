/*
 * Runs the start-up with a recording launcher in place of the window and checks what it did from
 * three sides: the launcher's record of calls, the states handed to the shell, and the instance
 * folders left on disk. Most tests go through run_app or app_main; two call setup_app alone with a
 * recording shell, and the last starts the built program in a process of its own. The fixture
 * redirects the user's folders through the environment, so every run reads and writes under one
 * folder per test. The launcher keeps its own copy of the managed states, which counts as an owner
 * when a test checks that the application is released.
 */
#include "avvio/app_main.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "avvio/recording_launcher.hpp"
#include "ingresso/stato_ingresso.hpp"
#include "runtime/coda_apertura.hpp"
#include "state/state.hpp"
#include "support/richiesta_prova.hpp"

namespace velocarta::avvio {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The user's folders point into a folder of the test's own; the switches the start-up reads
// are cleared.
class AppMainTest : public ::testing::Test {
  protected:
    // SetUp saves these in order and TearDown puts them back by the same index. A variable that a
    // test changes must be listed here, or its value leaks into the next test of the process.
    static constexpr std::array<const char*, 7> VARIABILI{"HOME",
                                                          "XDG_CACHE_HOME",
                                                          "XDG_CONFIG_HOME",
                                                          "TMPDIR",
                                                          "VELOCARTA_NER_DIR",
                                                          "VELOCARTA_TRACCIA_COMANDI",
                                                          "VELOCARTA_PDFIUM_LIB"};

    // The old values are copied into strings before the first setenv, because a later change of
    // the environment may invalidate the pointer getenv returned.
    void SetUp() override {
        for (const char* nome : VARIABILI) {
            const char* valore = std::getenv(nome);
            // An unset variable is kept apart from one set to an empty text: TearDown unsets the
            // first and restores the second as empty.
            salvate_.emplace_back(valore ? std::optional<std::string>(valore) : std::nullopt);
        }
        // The process id and the test's name keep parallel runs apart. The temporary folder is
        // asked for before TMPDIR is redirected below, so the base lies in the outer one and not
        // inside itself.
        base_ = fs::temp_directory_path() /
                ("velocarta-avvio-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left.
        fs::remove_all(base_);
        // Only home and tmp are made. The cache folder is left out on purpose of the checks: one
        // test puts a plain file in its place, another asserts that it was never created.
        fs::create_directories(base_ / "home");
        fs::create_directories(base_ / "tmp");
        ::setenv("HOME", (base_ / "home").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (base_ / "cache").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (base_ / "config").c_str(), 1);
        ::setenv("TMPDIR", (base_ / "tmp").c_str(), 1);
        ::unsetenv("VELOCARTA_NER_DIR");
        ::unsetenv("VELOCARTA_TRACCIA_COMANDI");
        ::unsetenv("VELOCARTA_PDFIUM_LIB");
    }
    void TearDown() override {
        // Relies on salvate_ holding one entry for each name, which SetUp ensures by pushing one
        // in every round.
        for (std::size_t i = 0; i < VARIABILI.size(); ++i) {
            if (salvate_[i]) {
                ::setenv(VARIABILI[i], salvate_[i]->c_str(), 1);
            } else {
                ::unsetenv(VARIABILI[i]);
            }
        }
        fs::remove_all(base_);
    }

    // Follows the XDG_CACHE_HOME set in SetUp, so it must change together with the place where the
    // start-up makes its instance folders.
    fs::path radice() const { return base_ / "cache" / "velocarta" / "istanze"; }
    // The instance folders under the root, each with the names it holds.
    std::vector<std::vector<std::string>> istanze() const {
        std::vector<std::vector<std::string>> trovate;
        std::error_code errore;
        // With an error code a root that does not exist gives an empty range instead of an
        // exception. An empty result therefore means either no root or a root without folders.
        for (const auto& voce : fs::directory_iterator(radice(), errore)) {
            std::vector<std::string> nomi;
            for (const auto& dentro : fs::directory_iterator(voce.path())) {
                nomi.push_back(dentro.path().filename().string());
            }
            // Directory order is unspecified, so the names are sorted before they are compared.
            // The outer list is not: with two instance folders its order could vary.
            std::ranges::sort(nomi);
            trovate.push_back(std::move(nomi));
        }
        return trovate;
    }

    fs::path base_;
    // Parallel to VARIABILI: entry i is the earlier value of name i, or nullopt if it was unset.
    std::vector<std::optional<std::string>> salvate_;
};

TEST_F(AppMainTest, TheStartUpBuildsEverythingBeforeTheLoopAndSetsUpOnceItRuns) {
    ::setenv("VELOCARTA_NER_DIR", "/modelli/prova", 1);
    prova::RecordingLauncher launcher;
    std::vector<std::vector<std::string>> istanze_al_contesto;
    // Called inside build_context, on the thread that builds the context; the test reads the
    // result only after run_app has returned.
    launcher.durante_contesto = [&] { istanze_al_contesto = istanze(); };
    std::optional<std::string> in_attesa;
    // Starts as true, so the false expected at the end can only come from the handler.
    bool sconosciuto_gestito = true;
    launcher.durante_ciclo = [&](const runtime::AppHandle& app, ShellHooks& hooks) {
        auto richiesta = prova::richiesta("apertura_sistema_in_attesa", prova::json("{}"), app);
        EXPECT_TRUE(hooks.invoke_handler(richiesta.request));
        // The handler's true says only that it took the command; the answer comes separately and
        // is waited for here.
        in_attesa = runtime::answer_json(prova::attendi(richiesta.answer));
        auto sconosciuta = prova::richiesta("Info_app", prova::json("{}"), app);
        sconosciuto_gestito = hooks.invoke_handler(sconosciuta.request);
    };
    // Neither 0 nor one of the failure codes 1 and 101 used below, so finding it in the result
    // shows that the loop's own code was passed on.
    launcher.codice_uscita = 7;

    // "-x.pdf" is an option, so "a.PDF" is the first PDF argument; "b.pdf" comes second and is not
    // the one queued.
    auto fine = run_app({"/usr/bin/velocarta", "-x.pdf", "a.PDF", "b.pdf"}, launcher);

    ASSERT_TRUE(fine.has_value()) << fine.error();
    EXPECT_EQ(fine->exit_code, 7);
    // The launcher notes "setup" and "exit" after the hooks have been run, not when they begin.
    EXPECT_EQ(launcher.passi, (std::vector<std::string>{"build_context", "run", "setup", "exit"}));
    EXPECT_EQ(istanze_al_contesto, std::vector<std::vector<std::string>>{{".lock"}})
        << "the instance folder is made before the configuration";
    // The context is built on a separate thread with a stack of at least CONTEXT_STACK_BYTES; the
    // launcher measured both from inside build_context.
    EXPECT_NE(launcher.thread_contesto, std::this_thread::get_id());
    EXPECT_GE(launcher.stack_contesto, CONTEXT_STACK_BYTES);

    const runtime::ManagedStates& stati = launcher.stati;
    ASSERT_TRUE(stati.state && stati.blocco && stati.ingresso && stati.coda);
    // Compares pointers: the shell and the application share one state, not two equal copies.
    EXPECT_EQ(stati.state, fine->applicazione->states.state);
    EXPECT_TRUE(
        std::holds_alternative<ingresso::RegistroIstanza>(stati.ingresso->cartella_istanza));
    EXPECT_FALSE(stati.ingresso->in_corso);
    EXPECT_EQ(stati.ingresso->schermata, ingresso::Schermata::iniziale);

    EXPECT_TRUE(launcher.esito_setup.has_value());
    const auto& ner = *stati.state->ner;
    EXPECT_TRUE(ner.abilitato);
    // Between 1 and 4 threads: 16 hardware threads give 4, 2 give 2, and the 0 that
    // hardware_concurrency may return when it cannot tell gives 1.
    EXPECT_EQ(ner.numero_thread, std::clamp(std::thread::hardware_concurrency(), 1U, 4U));
    EXPECT_EQ(ner.cartella_modello, fs::path("/modelli/prova"));
    EXPECT_EQ(ner.slot, modello_nomi::SlotModello::vuoto) << "loaded at its first use";

    // The path is still here although the command asked during the loop answered true, so asking
    // does not take it out of the queue.
    EXPECT_EQ(stati.coda->path, fs::path("a.PDF")) << "the first PDF argument, as written";
    // The event carries no path, only null; the path itself waits in the queue.
    EXPECT_EQ(launcher.shell->events(),
              (std::vector<shell::RecordedEvent>{{"apri-da-sistema", "null"}}));
    EXPECT_EQ(in_attesa, "true");
    EXPECT_FALSE(sconosciuto_gestito);

    EXPECT_EQ(istanze(), std::vector<std::vector<std::string>>{{".lock"}})
        << "the exit event empties the folder but for its lock";
    // The launcher's copy of the states has to go as well, since any owner left would keep the
    // instance folder alive past the reset below.
    launcher.stati = {};
    fine->applicazione.reset();
    EXPECT_TRUE(istanze().empty()) << "releasing the application removes its folder";
}

TEST_F(AppMainTest, WithoutAnInstanceFolderTheStartUpGoesOnAndADropIsRefused) {
    // A plain file where the cache folder should be makes creating anything beneath it fail with
    // ENOTDIR, whatever rights the test runs with.
    std::ofstream(base_ / "cache") << "not a folder";
    prova::RecordingLauncher launcher;
    std::vector<shell::RecordedEvent> errori;
    launcher.durante_ciclo = [&](const runtime::AppHandle& app, ShellHooks& hooks) {
        hooks.on_drag_drop(app, DragEvent{DragKind::drop, {"/doc/a.pdf"}});
        // The refusal arrives as an event after the drop hook, so the test waits for one before it
        // lets the loop end.
        errori = launcher.shell->wait_for_events("ingresso-errore", 1);
    };
    auto fine = run_app({"velocarta"}, launcher);
    ASSERT_TRUE(fine.has_value()) << fine.error();
    // The variant holds the system's error text in place of the registered folder; std::get would
    // throw if a folder had been made after all.
    EXPECT_EQ(std::get<std::string>(launcher.stati.ingresso->cartella_istanza),
              std::system_category().message(ENOTDIR));
    ASSERT_EQ(errori.size(), 1U);
    EXPECT_EQ(nlohmann::json::parse(errori.front().payload_json)["code"], "ingresso_cartella");
    // Keeps the test from ending while the drop's thread still holds the shell.
    EXPECT_TRUE(prova::solo_del_test(launcher.shell));
}

// The two failures leave by different ways. An error from run comes back as run_app's error, which
// app_main prints and turns into 1; an error from build_context is printed by run_app itself,
// which still returns a value, with exit code 101.
TEST_F(AppMainTest, StartUpFailuresEndTheProcessWithTheirTexts) {
    {
        prova::RecordingLauncher launcher;
        launcher.errore_costruzione = "nessun display";
        ::testing::internal::CaptureStderr();
        const int codice = app_main({"velocarta"}, launcher);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "Velocarta non si e' potuto avviare: nessun display\n");
        EXPECT_EQ(codice, 1);
    }
    {
        prova::RecordingLauncher launcher;
        launcher.esito_contesto = std::unexpected(std::string("risorsa mancante"));
        ::testing::internal::CaptureStderr();
        auto fine = run_app({"velocarta"}, launcher);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "the generated shell configuration failed during creation: risorsa mancante\n");
        ASSERT_TRUE(fine.has_value());
        EXPECT_EQ(fine->exit_code, 101);
        // The launcher's run is never reached when the context fails.
        EXPECT_EQ(launcher.passi, std::vector<std::string>{"build_context"});
    }
}

// The self-check's output when the library it is pointed at is missing: it stops at once, before
// it makes any folder or loads anything.
std::string verifica_senza_libreria() {
    // Expected both from the call inside the process and from the real program, so the two must
    // print the same bytes.
    return "libreria PDFium: /non/esiste/libpdfium.so\n"
           "VERIFICA_INSTALLAZIONE: FALLITA pdfium assente dal pacchetto: nessuna libreria in "
           "/non/esiste/libpdfium.so\n";
}

TEST_F(AppMainTest, TheSelfCheckSwitchRunsOnlyTheSelfCheck) {
    ::setenv("VELOCARTA_PDFIUM_LIB", "/non/esiste/libpdfium.so", 1);
    prova::RecordingLauncher launcher;
    ::testing::internal::CaptureStdout();
    // The switch counts after another argument too, and the PDF before it is not opened.
    const int codice = app_main({"velocarta", "a.pdf", "--verifica-installazione"}, launcher);
    const std::string uscita = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(codice, 1);
    EXPECT_EQ(uscita, verifica_senza_libreria());
    EXPECT_TRUE(launcher.passi.empty());
    EXPECT_FALSE(fs::exists(base_ / "cache")) << "nothing of the application is built";
}

// One row of the order in which the model folder is chosen: the variable, then the resource
// folder, then none. In `cartella` an empty path and nullopt are different results.
struct CasoModello {
    const char* variabile;  // VELOCARTA_NER_DIR, or null for unset
    std::optional<fs::path> risorse;
    std::optional<fs::path> cartella;
    std::string_view perche;
};

TEST_F(AppMainTest, TheSetupStepNamesTheModelFolder) {
    const CasoModello casi[] = {
        {"/m", fs::path("/r"), fs::path("/m"), "the variable first"},
        {"", fs::path("/r"), fs::path(""), "set to an empty text, the empty path"},
        {nullptr, fs::path("/r"), fs::path("/r/modelli/gliner"), "else among the resources"},
        {nullptr, std::nullopt, std::nullopt, "else none"},
    };
    for (const auto& caso : casi) {
        // The variable is set or cleared in every round, because the row before has left its own
        // value in the environment.
        if (caso.variabile) {
            ::setenv("VELOCARTA_NER_DIR", caso.variabile, 1);
        } else {
            ::unsetenv("VELOCARTA_NER_DIR");
        }
        auto shell = std::make_shared<shell::RecordingShell>();
        shell->set_resource_folder(caso.risorse);
        modello_nomi::StatoNer ner;
        // The managed states are all null here; these rows pass no PDF argument, so nothing has to
        // be queued.
        const runtime::AppHandle app{shell, {}};
        EXPECT_TRUE(setup_app(app, ner, {"velocarta"}).has_value());
        EXPECT_EQ(ner.cartella_modello, caso.cartella) << caso.perche;
        EXPECT_TRUE(shell->events().empty()) << "no PDF argument, nothing queued";
    }
}

// Counts what is asked of the main thread: the heartbeat asks every 200 ms.
class ShellContata : public shell::RecordingShell {
  public:
    // Counts before passing the call on, so a request that the shell refuses is counted too.
    bool run_on_main(std::function<void()> call_back) override {
        ++richieste;
        return RecordingShell::run_on_main(std::move(call_back));
    }
    // Atomic because the heartbeat raises it from its own thread while the test polls it.
    std::atomic<int> richieste{0};
};

TEST_F(AppMainTest, AnEmptyTraceSwitchStartsTheHeartbeat) {
    ::setenv("VELOCARTA_TRACCIA_COMANDI", "", 1);
    auto shell = std::make_shared<ShellContata>();
    modello_nomi::StatoNer ner;
    auto coda = std::make_shared<runtime::CodaApertura>();
    ::testing::internal::CaptureStderr();
    // The queue is the only state given, in the fourth place; it receives "a.pdf" checked at the
    // end.
    EXPECT_TRUE(setup_app(runtime::AppHandle{shell, {nullptr, nullptr, nullptr, coda}}, ner,
                          {"velocarta", "a.pdf"})
                    .has_value());
    // One deadline serves both waits below: 30 s together, not 30 s each.
    const auto scadenza = std::chrono::steady_clock::now() + 30s;
    while (shell->richieste < 2 && std::chrono::steady_clock::now() < scadenza) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_GE(shell->richieste, 2);
    // The heartbeat ends once the main thread takes no more work, letting the shell go.
    shell->refuse_main_thread();
    // A count of 1 means that the heartbeat has dropped its reference, so the captured stderr is
    // read only after it has finished with the shell.
    while (shell.use_count() > 1 && std::chrono::steady_clock::now() < scadenza) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(shell.use_count(), 1);
    const std::string traccia = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(traccia.find("battito del thread della UI"), std::string::npos) << traccia;
    EXPECT_EQ(coda->path, fs::path("a.pdf"));
}

// The program itself, as a user starts it.
struct Esecuzione {
    // Stays -1 if the program could not be started, and is -1 again if it did not end by a normal
    // exit.
    int codice = -1;
    std::string uscita;
};

// The line goes through the shell unquoted, so arguments with blanks or special characters must be
// quoted by the caller. Standard error is merged into the output.
Esecuzione esegui(const std::string& argomenti) {
    Esecuzione esecuzione;
    const std::string comando = std::string(VELOCARTA_ESEGUIBILE) + " " + argomenti + " 2>&1";
    FILE* processo = ::popen(comando.c_str(), "r");
    if (processo == nullptr) return esecuzione;
    std::array<char, 4096> buffer{};
    std::size_t letti = 0;
    // Reads to the end before pclose, since a program with more output than the pipe holds would
    // otherwise never finish writing. Only the bytes read are appended.
    while ((letti = std::fread(buffer.data(), 1, buffer.size(), processo)) > 0) {
        esecuzione.uscita.append(buffer.data(), letti);
    }
    const int stato = ::pclose(processo);
    // pclose gives a wait status, not the exit code: on Linux a program that exits with 1 yields
    // 256, from which WEXITSTATUS takes the 1.
    esecuzione.codice = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    return esecuzione;
}

// The program's window and its instance folder are checked by the window tests, which give it
// a display; the self-check needs none.
TEST_F(AppMainTest, TheSelfCheckRunsWithoutTheWindow) {
    ::setenv("VELOCARTA_PDFIUM_LIB", "/non/esiste/libpdfium.so", 1);
    // The child inherits the environment, so the variable set above reaches it. Here the switch
    // comes before the PDF, the reverse of the test inside the process.
    const Esecuzione verifica = esegui("--verifica-installazione x.pdf");
    EXPECT_EQ(verifica.codice, 1);
    EXPECT_EQ(verifica.uscita, verifica_senza_libreria());
}

}  // namespace
}  // namespace velocarta::avvio
