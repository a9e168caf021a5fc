#include "avvio/shell_events.hpp"

#include <cstdio>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>

#include "avvio/pdf_paths.hpp"
#include "avvio/system_open.hpp"
#include "commands_ingresso/intake_worker.hpp"
#include "ingresso/cartella_istanza.hpp"
#include "ingresso/stato_ingresso.hpp"
#include "runtime/emit_event.hpp"
#include "runtime/trace.hpp"
#include "state/state.hpp"

namespace velocarta::avvio {
namespace {

// Tells the page that the drop was not taken in: without this its drop would end in silence.
state::ErroreComando error_ingresso_non_avviato(const std::string& motivo) {
    return state::ErroreComando{"l'ingresso dei file non si e' potuto avviare: " + motivo,
                                "ingresso",
                                "ingresso_non_avviato",
                                {}};
}

void avvia_ingresso(const runtime::AppHandle& app, std::vector<std::filesystem::path> percorsi) {
    try {
        // Registered here, where the shell reports the page's loss too: the drop is the page's
        // that took it, however soon the page dies after it.
        std::thread(commands_ingresso::intake_worker, app, std::move(percorsi),
                    commands_ingresso::drop_work(app))
            .detach();
    } catch (const std::system_error& errore) {
        runtime::trace_command(std::string("ingresso non avviato: ") + errore.what());
        runtime::emit_event(
            app, commands_ingresso::EVENTO_ERRORE,
            state::serialize_command_error(error_ingresso_non_avviato(errore.what())));
    }
}

}  // namespace

void on_run_event(const runtime::AppHandle& app, RunEvent evento) {
    switch (evento.kind) {
        case RunEventKind::opened:
            queue_system_open(app, pdf_paths_from_urls(evento.urls));
            show_main_window(app);
            return;
        case RunEventKind::exit:
            // No file is left half written: each export removes its temporary file, a batch
            // writes the report of the files it finished.
            if (app.states.state &&
                !app.states.state->esportazioni.termina(ATTESA_FINE_ESPORTAZIONI)) {
                std::fputs(
                    "Velocarta: un export non si e' fermato in tempo; il programma si chiude.\n",
                    stderr);
            }
            if (app.states.ingresso) {
                if (const auto* registro = std::get_if<ingresso::RegistroIstanza>(
                        &app.states.ingresso->cartella_istanza)) {
                    ingresso::clear_instance_folder(registro->percorso);
                }
            }
            return;
        case RunEventKind::page_lost:
            // Work of the page that died now answers the page loaded anew.
            if (app.states.ingresso) app.states.ingresso->lavori.pagina_persa();
            return;
        case RunEventKind::other:
            return;
    }
}

bool export_running(const runtime::AppHandle& app) {
    return app.states.state && app.states.state->esportazioni.in_corso();
}

void on_second_instance(const runtime::AppHandle& app, std::vector<std::string> argomenti,
                        std::filesystem::path cartella_lavoro) {
    std::vector<std::filesystem::path> percorsi = pdf_paths_from_args(argomenti);
    // "x.pdf" from a second launch means the file in that launch's folder, not in ours.
    if (cartella_lavoro.is_absolute()) {
        for (auto& percorso : percorsi) {
            if (percorso.is_relative()) percorso = cartella_lavoro / percorso;
        }
    }
    queue_system_open(app, std::move(percorsi));
    show_main_window(app);
}

void on_drag_drop(const runtime::AppHandle& app, DragEvent evento, DragState& stato) {
    switch (evento.kind) {
        case DragKind::enter:
            if (!stato.dentro.exchange(true)) emit_drag_state(app, TRASCINAMENTO_DENTRO);
            return;
        case DragKind::over:
            return;
        case DragKind::leave:
            if (stato.dentro.exchange(false)) emit_drag_state(app, TRASCINAMENTO_FUORI);
            return;
        case DragKind::drop:
            if (stato.dentro.exchange(false)) emit_drag_state(app, TRASCINAMENTO_FUORI);
            if (!evento.paths.empty()) avvia_ingresso(app, std::move(evento.paths));
            return;
    }
}

void emit_drag_state(const runtime::AppHandle& app, std::string_view stato) {
    runtime::emit_event(app, EVENTO_TRASCINAMENTO, stato);
}

}  // namespace velocarta::avvio
