#include "avvio/app_main.hpp"

#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "avvio/pdf_paths.hpp"
#include "avvio/shell_events.hpp"
#include "avvio/system_open.hpp"
#include "blocco/blocco.hpp"
#include "ingresso/cartella_istanza.hpp"
#include "ingresso/stato_ingresso.hpp"
#include "runtime/coda_apertura.hpp"
#include "runtime/trace.hpp"
#include "state/state.hpp"
#include "verifica/verifica_installazione.hpp"

namespace velocarta::avvio {
namespace {

int fallimento_processo(std::string_view testo) {
    fmt::print(stderr, "{}\n", testo);
    std::fflush(stderr);
    return PROCESS_FAILURE_CODE;
}

struct LavoroContesto {
    ShellLauncher& launcher;
    std::expected<void, std::string> esito;
};

void* costruisci_su_thread(void* dati) {
    auto& lavoro = *static_cast<LavoroContesto*>(dati);
    // Nothing may leave a thread function: a throw would end the process without a word.
    try {
        lavoro.esito = lavoro.launcher.build_context();
    } catch (const std::exception& eccezione) {
        lavoro.esito = std::unexpected(std::string(eccezione.what()));
    }
    return nullptr;
}

// Builds the shell's generated configuration on a thread with an 8 MiB stack, which it needs,
// and waits for it. None when it was built; else the exit code of the failure, reported.
std::optional<int> costruisci_contesto(ShellLauncher& launcher) {
    LavoroContesto lavoro{launcher, {}};
    pthread_attr_t attributi;
    if (::pthread_attr_init(&attributi) != 0) {
        return fallimento_processo("unable to create thread with 8MiB stack");
    }
    pthread_t thread{};
    const bool creato = ::pthread_attr_setstacksize(&attributi, CONTEXT_STACK_BYTES) == 0 &&
                        ::pthread_create(&thread, &attributi, costruisci_su_thread, &lavoro) == 0;
    ::pthread_attr_destroy(&attributi);
    if (!creato) return fallimento_processo("unable to create thread with 8MiB stack");
    ::pthread_join(thread, nullptr);
    if (!lavoro.esito) {
        return fallimento_processo(fmt::format(
            "the generated shell configuration failed during creation: {}", lavoro.esito.error()));
    }
    return std::nullopt;
}

std::variant<ingresso::RegistroIstanza, std::string> cartella_istanza() {
    auto registro = ingresso::create_instance_folder();
    if (!registro) return std::move(registro.error());
    return std::move(*registro);
}

}  // namespace

std::vector<std::string> process_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

std::expected<void, std::string> setup_app(const runtime::AppHandle& app,
                                           modello_nomi::StatoNer& ner,
                                           const std::vector<std::string>& argomenti) {
    if (runtime::trace_enabled()) {
        try {
            std::thread(runtime::trace_heartbeat_loop, app).detach();
        } catch (const std::system_error&) {
            return std::unexpected(std::string("failed to spawn thread"));
        }
    }

    // Set, even to an empty text, the variable names the folder.
    std::optional<std::filesystem::path> cartella_modello;
    if (const char* valore = std::getenv(NER_DIR_VARIABLE.data())) {
        cartella_modello = std::filesystem::path(valore);
    } else if (app.shell) {
        if (const auto risorse = app.shell->resource_folder()) {
            cartella_modello = *risorse / "modelli" / "gliner";
        }
    }
    if (cartella_modello) {
        const std::lock_guard blocco(ner.blocco);
        ner.cartella_modello = std::move(*cartella_modello);
    }

    queue_system_open(app, pdf_paths_from_args(argomenti));
    return {};
}

std::expected<FineCiclo, std::string> run_app(std::vector<std::string> argomenti,
                                              ShellLauncher& launcher) {
    // The model is loaded at its first use; the holder only fixes its threads now.
    auto ner = std::make_shared<modello_nomi::StatoNer>();
    ner->numero_thread = modello_nomi::numero_thread_modello();
    ner->abilitato = true;

    ShellHooks hooks;
    hooks.on_second_instance = on_second_instance;
    hooks.setup = [ner, argomenti = std::move(argomenti)](const runtime::AppHandle& app) {
        return setup_app(app, *ner, argomenti);
    };

    auto applicazione = std::make_shared<Applicazione>();
    runtime::ManagedStates& states = applicazione->states;
    states.state = state::app_state_new();
    states.state->ner = ner;
    states.blocco = std::make_shared<blocco::Blocco>();
    // A launch without its folder still starts; only the intake needs it.
    states.ingresso = std::make_shared<ingresso::StatoIngresso>(cartella_istanza());
    hooks.on_drag_drop = [trascinamento = std::make_shared<DragState>()](
                             const runtime::AppHandle& app, DragEvent evento) {
        on_drag_drop(app, std::move(evento), *trascinamento);
    };
    states.coda = std::make_shared<runtime::CodaApertura>();
    applicazione->dispatcher = std::make_shared<lib::Dispatcher>(states, lib::command_table());
    hooks.invoke_handler = [dispatcher = applicazione->dispatcher](runtime::Request& request) {
        return lib::invoke_handler(*dispatcher, request);
    };
    hooks.on_run_event = on_run_event;
    hooks.export_running = export_running;
    hooks.states = states;

    if (const auto fallimento = costruisci_contesto(launcher)) {
        return FineCiclo{*fallimento, std::move(applicazione)};
    }
    const auto codice = launcher.run(std::move(hooks));
    if (!codice) return std::unexpected(codice.error());
    return FineCiclo{*codice, std::move(applicazione)};
}

int app_main(std::vector<std::string> argomenti, ShellLauncher& launcher) {
    if (std::ranges::find(argomenti, VERIFICA_SWITCH) != argomenti.end()) {
        return verifica::verifica_installazione();
    }
    auto fine = run_app(std::move(argomenti), launcher);
    if (!fine) {
        fmt::print(stderr, "Velocarta non si e' potuto avviare: {}\n", fine.error());
        return 1;
    }
    // The loop has ended, so the process ends now: releasing the application would wait for
    // every command still running (an analysis can take minutes after the window has gone).
    // The exit event has emptied the instance folder; a later launch removes it.
    std::fflush(nullptr);
    std::_Exit(fine->exit_code);
}

}  // namespace velocarta::avvio
