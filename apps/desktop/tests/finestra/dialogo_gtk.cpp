#include "finestra/dialogo_gtk.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <fmt/format.h>

#include "finestra/diagnosi.hpp"
#include "finestra/finestra_x11.hpp"
#include "finestra/processo.hpp"

namespace velocarta::prova {
namespace {

// Typing a path, the tries again included: each try waits for the program to take its keys,
// which a loaded machine delays.
constexpr std::chrono::milliseconds ATTESA_SCRITTURA = 2 * ATTESA;
// GTK's location entry lets a Return pass unanswered when it comes right after its text changed
// (measured here: a path typed and confirmed at once leaves the dialog open, a second later it
// is answered). A user's pause before Return.
constexpr std::chrono::milliseconds PAUSA_PRIMA_DI_INVIO = 1s;
// A dialog still open this long after Return, keyboard and text unchanged, is sent Return again;
// the wait doubles each time, since on a loaded machine GTK takes seconds to look the file up and
// the program to hide the dialog.
constexpr std::chrono::milliseconds PRIMA_DI_RIPETERE = 3s;
// How long the dialog may take to go after Return.
constexpr std::chrono::milliseconds ATTESA_CHIUSURA = 2 * ATTESA;

int esegui_xdotool(const AmbienteFinestra& ambiente, const std::vector<std::string>& argomenti) {
    std::vector<std::string> comando{"xdotool"};
    comando.insert(comando.end(), argomenti.begin(), argomenti.end());
    Processo xdotool(comando, ambiente.ambiente());
    return xdotool.fine().value_or(-1);
}

std::string mostrato(const std::optional<std::string>& testo) {
    return testo ? fmt::format("\"{}\"", *testo) : std::string("no selectable text");
}

}  // namespace

std::optional<std::string> testo_selezionato(const AmbienteFinestra& ambiente,
                                             unsigned long finestra) {
    if (esegui_xdotool(ambiente, {"windowfocus", std::to_string(finestra)}) != 0)
        return std::nullopt;
    if (!libera_selezione_primaria(ambiente.display())) return std::nullopt;
    if (esegui_xdotool(ambiente, {"key", "ctrl+a"}) != 0) return std::nullopt;
    // The program takes the selection once it has handled the keys sent before.
    return selezione_primaria(ambiente.display(), 10s);
}

std::expected<DialogoGtk, std::string> DialogoGtk::attendi(
    const AmbienteFinestra& ambiente, unsigned long principale,
    const std::vector<unsigned long>& esclusi) {
    const auto scadenza = std::chrono::steady_clock::now() + ATTESA;
    while (std::chrono::steady_clock::now() < scadenza) {
        // The largest window beside the main one: GTK and WebKit map small windows of their own
        // (popups, input helpers) that are no dialog.
        unsigned long scelta = 0;
        long massima = 100L * 100L;
        for (const auto& finestra : finestre_mappate(ambiente.display())) {
            if (finestra.sovrapposta || finestra.id == principale ||
                std::ranges::find(esclusi, finestra.id) != esclusi.end())
                continue;
            const long misura = static_cast<long>(finestra.larghezza) * finestra.altezza;
            if (misura > massima) {
                massima = misura;
                scelta = finestra.id;
            }
        }
        if (scelta != 0) {
            // A dialog just mapped may not take the keyboard yet.
            std::this_thread::sleep_for(500ms);
            const DialogoGtk dialogo(ambiente, scelta, principale);
            if (!dialogo.prendi_tastiera()) {
                return std::unexpected("the file dialog did not take the keyboard\n" +
                                       stato_del_display(ambiente, "the file dialog's keyboard"));
            }
            return dialogo;
        }
        std::this_thread::sleep_for(200ms);
    }
    return std::unexpected("no file dialog appeared\n" +
                           stato_del_display(ambiente, "a file dialog"));
}

bool DialogoGtk::prendi_tastiera() const {
    return esegui_xdotool(*ambiente_, {"windowfocus", "--sync", std::to_string(id_)}) == 0;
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

std::optional<std::string> DialogoGtk::testo_posizione() const {
    return testo_selezionato(*ambiente_, id_);
}

bool DialogoGtk::visibile() const {
    return mappata(ambiente_->display(), id_);
}

bool DialogoGtk::fallito(const std::string& passo, const std::string& perche) const {
    errore_ = fmt::format("{}: {}\n{}", passo, perche, stato_del_display(*ambiente_, passo));
    // Also on standard error, for callers that assert on the answer alone.
    std::fprintf(stderr, "%s\n", errore_.c_str());
    return false;
}

bool DialogoGtk::scrivi_percorso(const std::string& percorso) const {
    errore_.clear();
    if (!prendi_tastiera()) return fallito("the file dialog's keyboard", "it did not take it");
    // Ctrl+L only once: it hides the entry again when the entry has the keyboard. A try that
    // finds the entry not shown yet still works: a typed "/" shows it.
    if (!esegui({"key", "ctrl+l"})) return fallito("Ctrl+L", "xdotool failed");
    const auto scadenza = std::chrono::steady_clock::now() + ATTESA_SCRITTURA;
    for (int prova = 1;; ++prova) {
        // Selected first, so what is typed replaces whatever the entry holds: what lost keys
        // left, or a completion.
        if (!esegui({"key", "ctrl+a"}) || !esegui({"type", "--delay", "15", percorso}))
            return fallito("the path typed", "xdotool failed");
        std::this_thread::sleep_for(PAUSA_PRIMA_DI_INVIO);
        auto letto = testo_posizione();
        // Read while the program still handled the typing (a completion it had selected, say):
        // read once more before typing again.
        if (letto != percorso) letto = testo_posizione();
        if (letto == percorso) break;
        if (std::chrono::steady_clock::now() >= scadenza) {
            return fallito("the path in the file dialog's location entry",
                           fmt::format("typed {} times, it held {} instead of \"{}\"", prova,
                                       mostrato(letto), percorso));
        }
    }
    if (!esegui({"key", "Return"})) return fallito("Return in the file dialog", "xdotool failed");
    return true;
}

bool DialogoGtk::scegli_file(const std::string& percorso) const {
    return scrivi_percorso(percorso) && attendi_chiusura(percorso);
}

bool DialogoGtk::conferma() const {
    errore_.clear();
    if (!prendi_tastiera()) return fallito("the file dialog's keyboard", "it did not take it");
    std::this_thread::sleep_for(PAUSA_PRIMA_DI_INVIO);
    if (!esegui({"key", "Return"})) return fallito("Return in the file dialog", "xdotool failed");
    return attendi_chiusura(std::nullopt);
}

bool DialogoGtk::attendi_chiusura(const std::optional<std::string>& percorso) const {
    const auto& display = ambiente_->display();
    const PuntatoreInDisparte puntatore(display);
    const auto inizio = std::chrono::steady_clock::now();
    auto attesa = PRIMA_DI_RIPETERE;
    auto di_nuovo = inizio + attesa;
    int invii = 1;
    while (visibile()) {
        const auto adesso = std::chrono::steady_clock::now();
        if (adesso >= inizio + ATTESA_CHIUSURA) {
            return fallito(
                "the file dialog going after Return",
                fmt::format(
                    "still open {} s after Return was pressed {} times; its entry held {}",
                    std::chrono::duration_cast<std::chrono::seconds>(adesso - inizio).count(),
                    invii, mostrato(testo_posizione())));
        }
        if (adesso >= di_nuovo) {
            // Still open: the Return may have come too soon for the entry, or GTK is slow to
            // answer, which a further Return does not disturb (it looks the file up afresh). Sent
            // only while the dialog holds the keyboard (and its entry the path).
            const bool tiene = !percorso || testo_posizione() == *percorso;
            if (tiene && visibile() && finestra_col_focus(display) == id_) {
                if (!esegui({"key", "Return"}))
                    return fallito("Return in the file dialog", "xdotool failed");
                ++invii;
            }
            attesa *= 2;
            di_nuovo = adesso + attesa;
        }
        std::this_thread::sleep_for(100ms);
    }
    // Every key sent has been handled by the server by now, so none can reach the main window.
    if (mappata(display, principale_))
        esegui_xdotool(*ambiente_, {"windowfocus", std::to_string(principale_)});
    return true;
}

}  // namespace velocarta::prova
