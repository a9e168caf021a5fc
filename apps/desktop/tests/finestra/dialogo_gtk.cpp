#include "finestra/dialogo_gtk.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "finestra/processo.hpp"

namespace velocarta::prova {
namespace {

// The visible windows right under the root: with no window manager, the top-level ones.
std::vector<unsigned long> finestre_visibili(const AmbienteFinestra& ambiente) {
    Processo cerca({"xdotool", "search", "--maxdepth", "1", "--onlyvisible", "--name", ""},
                   ambiente.ambiente());
    cerca.fine();
    std::vector<unsigned long> finestre;
    for (const auto& riga : cerca.righe()) {
        char* fine = nullptr;
        const unsigned long id = std::strtoul(riga.c_str(), &fine, 10);
        if (fine != riga.c_str() && id != 0) finestre.push_back(id);
    }
    return finestre;
}

// Width times height of a window; 0 when it cannot be measured.
long area(const AmbienteFinestra& ambiente, unsigned long id) {
    Processo misura({"xdotool", "getwindowgeometry", "--shell", std::to_string(id)},
                    ambiente.ambiente());
    misura.fine();
    long larghezza = 0;
    long altezza = 0;
    for (const auto& riga : misura.righe()) {
        if (riga.starts_with("WIDTH=")) larghezza = std::atol(riga.c_str() + 6);
        if (riga.starts_with("HEIGHT=")) altezza = std::atol(riga.c_str() + 7);
    }
    return larghezza * altezza;
}

int esegui_xdotool(const AmbienteFinestra& ambiente, const std::vector<std::string>& argomenti) {
    std::vector<std::string> comando{"xdotool"};
    comando.insert(comando.end(), argomenti.begin(), argomenti.end());
    Processo xdotool(comando, ambiente.ambiente());
    return xdotool.fine().value_or(-1);
}

}  // namespace

std::expected<DialogoGtk, std::string> DialogoGtk::attendi(
    const AmbienteFinestra& ambiente, unsigned long principale,
    const std::vector<unsigned long>& esclusi) {
    const auto scadenza = std::chrono::steady_clock::now() + ATTESA;
    while (std::chrono::steady_clock::now() < scadenza) {
        // The largest window beside the main one: GTK and WebKit map small windows of their own
        // (popups, input helpers) that are no dialog.
        unsigned long scelta = 0;
        long massima = 100L * 100L;
        for (const auto id : finestre_visibili(ambiente)) {
            if (id == principale || std::ranges::find(esclusi, id) != esclusi.end()) continue;
            const long misura = area(ambiente, id);
            if (misura > massima) {
                massima = misura;
                scelta = id;
            }
        }
        if (scelta != 0) {
            // A dialog just mapped may not take the keyboard yet.
            std::this_thread::sleep_for(500ms);
            if (esegui_xdotool(ambiente, {"windowfocus", "--sync", std::to_string(scelta)}) != 0) {
                return std::unexpected("the file dialog did not take the keyboard");
            }
            return DialogoGtk(ambiente, scelta);
        }
        std::this_thread::sleep_for(200ms);
    }
    return std::unexpected("no file dialog appeared");
}

bool DialogoGtk::esegui(const std::vector<std::string>& comando) const {
    return esegui_xdotool(*ambiente_, comando) == 0;
}

bool DialogoGtk::clic(int x, int y, bool maiuscolo) const {
    if (x < 0 || y < 0) {
        Processo misura({"xdotool", "getwindowgeometry", "--shell", std::to_string(id_)},
                        ambiente_->ambiente());
        misura.fine();
        int larghezza = 0;
        int altezza = 0;
        for (const auto& riga : misura.righe()) {
            if (riga.starts_with("WIDTH=")) larghezza = std::atoi(riga.c_str() + 6);
            if (riga.starts_with("HEIGHT=")) altezza = std::atoi(riga.c_str() + 7);
        }
        if (larghezza == 0 || altezza == 0) return false;
        if (x < 0) x += larghezza;
        if (y < 0) y += altezza;
    }
    if (!esegui(
            {"mousemove", "--window", std::to_string(id_), std::to_string(x), std::to_string(y)})) {
        return false;
    }
    if (!maiuscolo) return esegui({"click", "1"});
    return esegui({"keydown", "shift"}) && esegui({"click", "1"}) && esegui({"keyup", "shift"});
}

bool DialogoGtk::scegli_file(const std::string& percorso) const {
    if (!scrivi_percorso(percorso)) return false;
    std::this_thread::sleep_for(1s);
    const auto finestre = finestre_visibili(*ambiente_);
    if (std::ranges::find(finestre, id_) == finestre.end()) return true;
    return esegui({"key", "Return"});
}

bool DialogoGtk::scrivi_percorso(const std::string& percorso) const {
    return esegui({"key", "ctrl+l"}) && esegui({"key", "ctrl+a"}) &&
           esegui({"type", "--delay", "15", percorso}) && esegui({"key", "Return"});
}

}  // namespace velocarta::prova
