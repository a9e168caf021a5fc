/*
 * Runs the start-up hooks in order, setup and then the exit event, with no event loop between
 * them.
 */
#include "avvio/headless_launcher.hpp"

#include <cstdio>

#include <fmt/format.h>

#include "avvio/app_main.hpp"

namespace velocarta::avvio {

std::expected<void, std::string> HeadlessLauncher::build_context() {
    return {};
}

std::expected<int, std::string> HeadlessLauncher::run(ShellHooks hooks) {
    fmt::print("{}\n", HEADLESS_NOTICE);
    std::fflush(stdout);
    // The null shell offers setup_app no resource folder, so the model folder can come only from
    // the environment variable.
    const runtime::AppHandle app{nullptr, hooks.states};
    if (hooks.setup) {
        if (const auto esito = hooks.setup(app); !esito) {
            fmt::print(stderr, "Failed to setup app: {}\n", esito.error());
            return PROCESS_FAILURE_CODE;
        }
    }
    if (hooks.on_run_event) hooks.on_run_event(app, RunEvent{RunEventKind::exit, {}});
    return 0;
}

}  // namespace velocarta::avvio
