/*
 * Checks the trace lines that the runtime writes to stderr: their exact text, the escaping of
 * messages, how threads are named and numbered, and the environment switch that turns them on.
 * Tests of the format call trace_line, which takes the time, thread number and thread name as
 * arguments, so whole lines can be compared. Tests that go through trace_command, the
 * traccia_evento command or the heartbeat capture stderr instead and leave the clock part
 * unchecked. The switch belongs to the whole process, so the fixture removes it around a test and
 * a test that needs output sets it itself.
 */
#include "runtime/trace.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <thread>

#include "runtime/command.hpp"
#include "shell/recording_shell.hpp"
#include "support/richiesta_prova.hpp"

namespace velocarta::runtime {
namespace {

using std::chrono::microseconds;
using std::chrono::seconds;
using std::chrono::system_clock;

// Sets the switch for one test and restores its absence afterwards.
class TraceTest : public ::testing::Test {
  protected:
    // Clearing beforehand as well keeps a switch exported by the calling environment out of tests
    // that expect silence. The C call reads up to a zero byte, so TRACE_SWITCH has to point at
    // null-terminated text.
    void SetUp() override { ::unsetenv(TRACE_SWITCH.data()); }
    void TearDown() override { ::unsetenv(TRACE_SWITCH.data()); }
};

TEST_F(TraceTest, TheLineCarriesSecondsZeroPaddedMicrosecondsThreadNumberAndName) {
    const system_clock::time_point quando{seconds(1'700'000'000) + microseconds(12)};
    // 12.5 µs: the half microsecond is dropped.
    const auto con_mezzo =
        quando + std::chrono::duration_cast<system_clock::duration>(std::chrono::nanoseconds(500));
    // The 12 microseconds fill six digits as 000012; without the padding they would read as .12
    // seconds.
    EXPECT_EQ(trace_line(con_mezzo, "render_page inizio", 7, "comandi"),
              "[traccia] 1700000000.000012 render_page inizio thread=ThreadId(7)/comandi\n");
    // A time before the epoch prints as zero rather than with a minus sign.
    EXPECT_EQ(trace_line(system_clock::time_point{} - seconds(5), "prima", 1, "main"),
              "[traccia] 0.000000 prima thread=ThreadId(1)/main\n");
}

TEST_F(TraceTest, ControlCharactersInAMessageCannotStartALine) {
    // Control characters come out as visible escapes and a backslash is doubled, so an escaped
    // newline differs from a backslash and an n typed in the message. The one real newline left is
    // the line's own ending.
    EXPECT_EQ(
        trace_line(system_clock::time_point{}, "[js] a\n[traccia] 1.0 falso\r\t\x1b[2J\\", 3, "x"),
        "[traccia] 0.000000 [js] a\\n[traccia] 1.0 falso\\r\\t\\x1b[2J\\\\ "
        "thread=ThreadId(3)/x\n");
}

TEST_F(TraceTest, ThreadsAreNamedMainTheirOwnNameOrSenzaNome) {
    EXPECT_EQ(thread_name(), "main");
    std::string senza_nome;
    std::string con_nome;
    std::uint64_t numeri[2] = {};
    // Joining the temporary ends the thread before the next statement, so the locals captured by
    // reference need no lock.
    std::jthread([&] {
        senza_nome = thread_name();
        numeri[0] = thread_number();
    }).join();
    std::jthread([&] {
        // At 27 characters the name exceeds the 15 that Linux keeps for a thread, so reading it
        // back whole shows it does not come from there.
        set_thread_name("comandi-lunghi-per-la-prova");
        con_nome = thread_name();
        numeri[1] = thread_number();
    }).join();
    EXPECT_EQ(senza_nome, "senza-nome");
    EXPECT_EQ(con_nome, "comandi-lunghi-per-la-prova");
    // The first thread was over before the second began, so a number is not handed out again when
    // its thread ends.
    EXPECT_NE(numeri[0], numeri[1]);
    EXPECT_NE(numeri[0], thread_number());
    EXPECT_EQ(thread_number(), thread_number());
}

TEST_F(TraceTest, TheSwitchIsReadOnEveryCallAndAnEmptyValueCounts) {
    testing::internal::CaptureStderr();
    trace_command("spento");
    ::setenv(TRACE_SWITCH.data(), "", 1);
    trace_command("acceso");
    ::unsetenv(TRACE_SWITCH.data());
    trace_command("spento di nuovo");
    const std::string scritto = testing::internal::GetCapturedStderr();
    const std::string atteso_fine =
        " acceso thread=ThreadId(" + std::to_string(thread_number()) + ")/main\n";
    ASSERT_TRUE(scritto.starts_with("[traccia] ")) << scritto;
    EXPECT_TRUE(scritto.ends_with(atteso_fine)) << scritto;
    // One newline for three calls: the calls before setenv and after unsetenv wrote nothing.
    EXPECT_EQ(std::count(scritto.begin(), scritto.end(), '\n'), 1);
}

TEST_F(TraceTest, TracciaEventoWritesTheNameAndAnswersNullEitherWay) {
    const CommandDefinition command = traccia_evento_command();
    // Runs one request through the command and waits for its answer. The request half is moved
    // away while the answer half stays here, so it can still be waited on.
    const auto chiama = [&](std::string_view payload) {
        auto prova = prova::richiesta("traccia_evento", prova::json(payload));
        run_request(command, ManagedStates{}, std::move(prova.request));
        return prova::attendi(prova.answer);
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(answer_json(chiama(R"({"nome":"canvas-disegnato"})")), "null");
    ::setenv(TRACE_SWITCH.data(), "1", 1);
    EXPECT_EQ(answer_json(chiama(R"({"nome":"canvas-disegnato"})")), "null");
    const std::string scritto = testing::internal::GetCapturedStderr();
    EXPECT_NE(scritto.find(" [js] canvas-disegnato thread=ThreadId("), std::string::npos)
        << scritto;
    // Two calls but one line, since the first was made with the switch unset.
    EXPECT_EQ(std::count(scritto.begin(), scritto.end(), '\n'), 1);
    EXPECT_EQ(prova::testo_fallimento(chiama(R"({"nome":5})")),
              "invalid args `nome` for command `traccia_evento`: invalid type: integer `5`, "
              "expected a string");
}

TEST_F(TraceTest, TheHeartbeatRunsOnTheMainThreadUntilItNoLongerTakesWork) {
    ::setenv(TRACE_SWITCH.data(), "", 1);
    // The test's thread stands in for the main thread: the loop queues call-backs for it.
    struct ShellInCoda : shell::RecordingShell {
        // Guards coda and accettati, which the heartbeat thread changes through run_on_main.
        std::mutex mutex;
        std::deque<std::function<void()>> coda;
        int accettati = 0;
        // Takes two call-backs and refuses from the third call on; that false is what ends the
        // loop.
        bool run_on_main(std::function<void()> call_back) override {
            const std::lock_guard blocco(mutex);
            if (accettati == 2) return false;
            ++accettati;
            coda.push_back(std::move(call_back));
            return true;
        }
    };
    auto finta = std::make_shared<ShellInCoda>();
    AppHandle app{finta, {}};
    auto& coda = finta->coda;
    std::promise<void> finito;
    auto fine_battito = finito.get_future();
    // The lambda is mutable because set_value changes the promise it owns.
    std::thread battito([app, finito = std::move(finito)]() mutable {
        trace_heartbeat_loop(app);
        finito.set_value();
    });
    // The loop ends by itself at the refusal; one that does not fails the test, and its thread,
    // which owns a copy of the handle, is left to the end of the process.
    if (fine_battito.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        battito.detach();
        FAIL() << "the heartbeat went on after the main thread refused it";
    }
    battito.join();

    // The heartbeat thread is joined, so the queue is read without the lock. Running the
    // call-backs here gives their lines this thread's number and the name main.
    testing::internal::CaptureStderr();
    for (auto& call_back : coda) call_back();
    const std::string scritto = testing::internal::GetCapturedStderr();
    const std::string fine = " battito del thread della UI thread=ThreadId(" +
                             std::to_string(thread_number()) + ")/main\n";
    ASSERT_EQ(std::count(scritto.begin(), scritto.end(), '\n'), 2) << scritto;
    EXPECT_TRUE(scritto.ends_with(fine)) << scritto;
}

}  // namespace
}  // namespace velocarta::runtime
