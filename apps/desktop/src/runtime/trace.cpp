/*
 * Builds and writes the trace lines. A line is put together in memory from the time, the escaped
 * message and the calling thread's number and name, then written whole to standard error. Number
 * and name are kept per thread: the number is drawn from a shared counter on first use, the name
 * is set by the thread itself. The heartbeat loop sends its line through the main thread, so a gap
 * in the heartbeats shows that thread was busy.
 */
#include "runtime/trace.hpp"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <fmt/format.h>

namespace velocarta::runtime {
namespace {

thread_local std::string nome_thread;
thread_local std::uint64_t numero_thread = 0;

// Starts at 1 because 0 in numero_thread means that no number has been drawn yet.
std::atomic<std::uint64_t> prossimo_numero{1};

bool thread_principale() {
    // On Linux the thread id of a process's first thread equals the process id.
    return static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid();
}

void aggiungi_senza_controllo(std::string& riga, std::string_view messaggio) {
    for (const char c : messaggio) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\n':
                riga += "\\n";
                break;
            case '\r':
                riga += "\\r";
                break;
            case '\t':
                riga += "\\t";
                break;
            // Doubled so that a backslash followed by n in the message can be told from an escaped
            // line feed.
            case '\\':
                riga += "\\\\";
                break;
            default:
                // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable; a bell,
                // 0x07, becomes \x07.
                if (byte < 0x20 || byte == 0x7F) {
                    riga += fmt::format("\\x{:02x}", byte);
                } else {
                    riga.push_back(c);
                }
        }
    }
}

}  // namespace

bool trace_enabled() {
    // getenv needs a terminated string, which data() gives here because the view covers a whole
    // literal.
    return std::getenv(TRACE_SWITCH.data()) != nullptr;
}

void set_thread_name(std::string name) {
    // The system keeps 15 bytes and a terminator; the trace keeps the whole name.
    const std::string breve = name.substr(0, 15);
    ::pthread_setname_np(::pthread_self(), breve.c_str());
    nome_thread = std::move(name);
}

std::uint64_t thread_number() {
    if (numero_thread == 0) numero_thread = prossimo_numero.fetch_add(1);
    return numero_thread;
}

std::string thread_name() {
    if (!nome_thread.empty()) return nome_thread;
    return thread_principale() ? "main" : "senza-nome";
}

std::string trace_line(std::chrono::system_clock::time_point when, std::string_view message,
                       std::uint64_t thread, std::string_view name) {
    using namespace std::chrono;
    auto dall_epoca = duration_cast<microseconds>(when.time_since_epoch());
    if (dall_epoca.count() < 0) dall_epoca = microseconds::zero();
    const auto secondi = duration_cast<seconds>(dall_epoca);
    // The remainder below one second: 1,500,000 microseconds give 1 and 500000, printed as
    // 1.500000.
    const auto micro = (dall_epoca - secondi).count();
    std::string riga = fmt::format("[traccia] {}.{:06} ", secondi.count(), micro);
    aggiungi_senza_controllo(riga, message);
    riga += fmt::format(" thread=ThreadId({})/", thread);
    aggiungi_senza_controllo(riga, name);
    riga.push_back('\n');
    return riga;
}

void trace_command(std::string_view message) {
    if (!trace_enabled()) return;
    const std::string riga =
        trace_line(std::chrono::system_clock::now(), message, thread_number(), thread_name());
    // One write under the stream's lock, so lines of different threads never interleave.
    std::fwrite(riga.data(), 1, riga.size(), stderr);
}

void trace_heartbeat() {
    trace_command(HEARTBEAT_MESSAGE);
}

void trace_heartbeat_loop(AppHandle app) {
    for (;;) {
        // sleep_for resumes after a signal for the time left.
        std::this_thread::sleep_for(HEARTBEAT_INTERVAL);
        // A null shell or a refused call ends the loop. The call only queues the heartbeat, so a
        // busy main thread does not delay the next round.
        if (!app.shell || !app.shell->run_on_main(trace_heartbeat)) return;
    }
}

CommandDefinition traccia_evento_command() {
    return define_command("traccia_evento", {}, arguments(Arg<std::string>{"nome"}),
                          [](const CommandContext&, std::string nome) -> BodyResult {
                              trace_command("[js] " + nome);
                              return json_answer(nullptr);
                          });
}

}  // namespace velocarta::runtime
