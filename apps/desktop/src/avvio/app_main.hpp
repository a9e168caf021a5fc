#pragma once
// The program's entry and start-up. The entry decides between the installation self-check and
// the application; the start-up makes the name-model holder and the four managed states (with
// the launch's instance folder), builds the shell's configuration on a thread with an 8 MiB
// stack, and hands the main thread to the shell's event loop through a ShellLauncher.
#include <cstddef>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "avvio/shell_hooks.hpp"
#include "lib/lib.hpp"
#include "modello_nomi/stato_ner.hpp"
#include "runtime/managed_states.hpp"
#include "runtime/request.hpp"

namespace velocarta::avvio {

inline constexpr std::string_view VERIFICA_SWITCH = "--verifica-installazione";
inline constexpr std::string_view NER_DIR_VARIABLE = "VELOCARTA_NER_DIR";
inline constexpr std::size_t CONTEXT_STACK_BYTES = 8 * 1024 * 1024;
// A process failure of the start-up: its text on standard error, then this exit code.
inline constexpr int PROCESS_FAILURE_CODE = 101;

// The process arguments as the system gave them (bytes, not necessarily UTF-8), program first.
std::vector<std::string> process_arguments(int argc, char** argv);

// What the start-up built and the hooks reach: the managed states and the command dispatch.
struct Applicazione {
    runtime::ManagedStates states;
    std::shared_ptr<lib::Dispatcher> dispatcher;
};

// How the event loop ended: its exit code, and the application still alive, so that its holder
// decides when it goes. The program ends the process without releasing it, as a loop that ends
// mid-command must not wait for the command's work; a test lets it go.
struct FineCiclo {
    int exit_code = 0;
    std::shared_ptr<Applicazione> applicazione;
};

// Builds and runs the application; the error that kept the application from being built.
std::expected<FineCiclo, std::string> run_app(std::vector<std::string> argomenti,
                                              ShellLauncher& launcher);

// The one-time setup step, on the main thread once the window exists: the trace heartbeat (when
// tracing is on), the name-model folder and the first PDF of the command line queued.
std::expected<void, std::string> setup_app(const runtime::AppHandle& app,
                                           modello_nomi::StatoNer& ner,
                                           const std::vector<std::string>& argomenti);

// The program's main function: the self-check's exit code with --verifica-installazione, 1
// after a start-up error; otherwise it ends the process itself when the event loop has ended.
int app_main(std::vector<std::string> argomenti, ShellLauncher& launcher);

}  // namespace velocarta::avvio
