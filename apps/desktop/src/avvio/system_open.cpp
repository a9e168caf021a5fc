#include "avvio/system_open.hpp"

#include <mutex>
#include <utility>

#include "runtime/coda_apertura.hpp"
#include "runtime/emit_event.hpp"

namespace velocarta::avvio {

void queue_system_open(const runtime::AppHandle& app, std::vector<std::filesystem::path> percorsi) {
    if (percorsi.empty()) return;
    if (app.states.coda) {
        const std::lock_guard blocco(app.states.coda->mutex);
        app.states.coda->path = std::move(percorsi.front());
    }
    runtime::emit_event(app, EVENTO_APRI_DA_SISTEMA, nullptr);
}

void show_main_window(const runtime::AppHandle& app) {
    if (!app.shell) return;
    // Window requests are carried out by the event loop, whichever thread asks. The call-back
    // runs inside that loop, so the shell outlives it.
    shell::Shell* shell = app.shell.get();
    app.shell->run_on_main([shell] { shell->show_main_window(); });
}

}  // namespace velocarta::avvio
