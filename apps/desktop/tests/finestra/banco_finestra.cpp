// The test bench of the window tests: the real GTK shell with the real page, and hooks of its
// own in place of start-up's, which tell the test on standard output what reached them (one
// line each, flushed at once) and answer a few commands of their own:
//   eco {…}            answers its arguments
//   byte {"n": N}      N raw bytes, byte i = (i * 31 + 7) mod 256, answered from a worker thread
//   errore             a command error record with one parameter
//   emetti {"n": N}    N events "prova" emitted from a worker thread, then null
//   dialogo            an open dialog, asked from a worker thread; answers when it is answered
//   chiudi_finestra    destroys the main window
// Any other name is no command.
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "avvio/shell_hooks.hpp"
#include "gtk/gtk_launcher.hpp"
#include "shell/dialog_wait.hpp"

namespace {

using namespace velocarta;

std::mutex uscita;

void riga(const std::string& testo) {
    const std::lock_guard lock(uscita);
    std::fputs((testo + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// The threads the commands started, joined before the bench ends, so a dialog cancelled at
// shutdown still gets to say so.
std::mutex fili_mutex;
std::vector<std::thread> fili;

void in_un_filo(std::move_only_function<void()> lavoro) {
    const std::lock_guard lock(fili_mutex);
    fili.emplace_back([lavoro = std::move(lavoro)]() mutable { lavoro(); });
}

nlohmann::json argomenti(const runtime::Request& request) {
    if (const auto* json = std::get_if<nlohmann::json>(&request.payload)) return *json;
    return nullptr;
}

bool comando(runtime::Request& request) {
    riga("comando: " + request.command);
    if (request.command == "eco") {
        request.responder.respond(runtime::JsonAnswer{argomenti(request).dump()});
        return true;
    }
    if (request.command == "byte") {
        const auto quanti = argomenti(request).value("n", std::size_t{0});
        in_un_filo([quanti, responder = std::move(request.responder)]() mutable {
            std::vector<std::uint8_t> byte(quanti);
            for (std::size_t i = 0; i < quanti; ++i)
                byte[i] = static_cast<std::uint8_t>(i * 31 + 7);
            responder.respond(runtime::BytesAnswer{std::move(byte)});
        });
        return true;
    }
    if (request.command == "errore") {
        state::ErroreComando errore = state::error_documento_non_aperto();
        errore.params.emplace("id", "x");
        request.responder.respond(runtime::ErrorAnswer{std::move(errore)});
        return true;
    }
    if (request.command == "emetti") {
        const auto quanti = argomenti(request).value("n", 0);
        in_un_filo([quanti, shell = request.app.shell,
                    responder = std::move(request.responder)]() mutable {
            for (int i = 0; i < quanti; ++i) {
                // A payload that would break out of any script text it were pasted into.
                const nlohmann::json dati = {{"n", i}, {"testo", "\"'</script>\\u2028`${x}`"}};
                shell->emit("prova", dati.dump());
            }
            responder.respond(runtime::JsonAnswer{"null"});
        });
        return true;
    }
    if (request.command == "dialogo") {
        in_un_filo([shell = request.app.shell, responder = std::move(request.responder)]() mutable {
            const shell::DialogAnswer risposta =
                shell::ask_dialog(*shell, [](shell::Shell& s, shell::DialogCallback answer) {
                    riga("dialogo mostrato");
                    s.show_open_dialog(shell::OpenDialog{{{"PDF", {"pdf"}}}, shell::Choice::one},
                                       std::move(answer));
                });
            riga(risposta ? "dialogo: scelto" : "dialogo: annullato");
            responder.respond(runtime::JsonAnswer{risposta ? "true" : "null"});
        });
        return true;
    }
    if (request.command == "chiudi_finestra") {
        const auto esito = request.app.shell->destroy_main_window();
        request.responder.respond(runtime::JsonAnswer{esito ? "null" : "false"});
        return true;
    }
    return false;
}

std::string unisci(const std::vector<std::string>& parti) {
    std::string testo;
    for (const std::string& parte : parti) testo += (testo.empty() ? "" : "|") + parte;
    return testo;
}

}  // namespace

int main(int argc, char** argv) {
    gtk::GtkLauncher launcher(std::vector<std::string>(argv, argv + argc));
    if (auto contesto = launcher.build_context(); !contesto) {
        std::fprintf(stderr, "contesto: %s\n", contesto.error().c_str());
        return 101;
    }
    avvio::ShellHooks hooks;
    hooks.setup = [](const runtime::AppHandle&) -> std::expected<void, std::string> {
        riga("pronto");
        return {};
    };
    hooks.invoke_handler = &comando;
    hooks.on_second_instance = [](const runtime::AppHandle& app, std::vector<std::string> argomenti,
                                  std::filesystem::path cartella) {
        riga("seconda istanza: " + unisci(argomenti) + " in " + cartella.string());
        app.shell->show_main_window();
    };
    hooks.on_run_event = [](const runtime::AppHandle&, avvio::RunEvent evento) {
        if (evento.kind == avvio::RunEventKind::opened)
            riga("evento: aperti " + unisci(evento.urls));
        if (evento.kind == avvio::RunEventKind::exit) riga("evento: uscita");
    };
    hooks.on_drag_drop = [](const runtime::AppHandle&, avvio::DragEvent evento) {
        riga("trascinamento: " + std::to_string(static_cast<int>(evento.kind)));
    };
    const auto esito = launcher.run(std::move(hooks));
    {
        const std::lock_guard lock(fili_mutex);
        for (std::thread& filo : fili) filo.join();
    }
    if (!esito) {
        std::fprintf(stderr, "avvio: %s\n", esito.error().c_str());
        return 1;
    }
    return *esito;
}
