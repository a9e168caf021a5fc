#pragma once
// A launcher for the start-up tests: it records the order in which the start-up calls it, runs
// the shell's side of the hooks on a recording shell (the setup step and the exit event on its
// main thread, as the event loop does) and lets the test act, between the two, as the world
// outside the window.
#include <pthread.h>

#include <chrono>
#include <expected>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "avvio/shell_hooks.hpp"
#include "shell/recording_shell.hpp"

namespace velocarta::prova {

// Runs the call-back on the shell's main thread and waits for it (30 s at most).
inline bool sul_main(shell::Shell& shell, std::function<void()> lavoro) {
    auto fatto = std::make_shared<std::promise<void>>();
    auto attesa = fatto->get_future();
    if (!shell.run_on_main([lavoro = std::move(lavoro), fatto] {
            lavoro();
            fatto->set_value();
        })) {
        return false;
    }
    return attesa.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
}

// Waits (30 s at most) until the test holds the only reference to the state: a detached
// thread (a drop's intake) has let its copy of the application go, so the test's end does not
// race with that thread's release.
template <typename T>
bool solo_del_test(const std::shared_ptr<T>& stato) {
    const auto scadenza = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (stato.use_count() > 1 && std::chrono::steady_clock::now() < scadenza) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return stato.use_count() == 1;
}

class RecordingLauncher : public avvio::ShellLauncher {
  public:
    // Set by the test before the start-up.
    std::expected<void, std::string> esito_contesto{};
    std::optional<std::string> errore_costruzione;  // run fails with it, the loop never runs
    int codice_uscita = 0;
    std::function<void()> durante_contesto;  // inside build_context, on its thread
    // Between the setup step and the exit event, on the test's thread.
    std::function<void(const runtime::AppHandle&, avvio::ShellHooks&)> durante_ciclo;
    std::shared_ptr<shell::RecordingShell> shell = std::make_shared<shell::RecordingShell>();

    // What happened, in order: "build_context", "run", "setup", "exit".
    std::vector<std::string> passi;
    std::thread::id thread_contesto;
    std::size_t stack_contesto = 0;
    std::expected<void, std::string> esito_setup{};
    runtime::ManagedStates stati;  // as the shell received them

    std::expected<void, std::string> build_context() override {
        passi.emplace_back("build_context");
        thread_contesto = std::this_thread::get_id();
        pthread_attr_t attributi;
        if (::pthread_getattr_np(::pthread_self(), &attributi) == 0) {
            ::pthread_attr_getstacksize(&attributi, &stack_contesto);
            ::pthread_attr_destroy(&attributi);
        }
        if (durante_contesto) durante_contesto();
        return esito_contesto;
    }

    std::expected<int, std::string> run(avvio::ShellHooks hooks) override {
        passi.emplace_back("run");
        stati = hooks.states;
        if (errore_costruzione) return std::unexpected(*errore_costruzione);
        const runtime::AppHandle app{shell, hooks.states};
        sul_main(*shell, [&] { esito_setup = hooks.setup(app); });
        passi.emplace_back("setup");
        if (durante_ciclo) durante_ciclo(app, hooks);
        sul_main(*shell, [&] {
            hooks.on_run_event(app, avvio::RunEvent{avvio::RunEventKind::exit, {}});
        });
        passi.emplace_back("exit");
        // The loop has ended: the main thread takes no more work.
        shell->refuse_main_thread();
        return codice_uscita;
    }
};

}  // namespace velocarta::prova
