#pragma once
// The program's window as the X server sees it: found by its title among the top-level
// windows, with its size and size hints, and asked to close as a window manager asks; the
// top-level windows and the keyboard focus, for saying what the screen shows; and the PRIMARY
// selection, through which a test reads the text selected in an entry of the program.
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velocarta::prova {

struct FinestraX11 {
    unsigned long id = 0;
    std::string titolo;
    int larghezza = 0;
    int altezza = 0;
    int larghezza_minima = 0;
    int altezza_minima = 0;
};

// The mapped top-level window titled `titolo` on `display`, waiting for it to appear.
std::optional<FinestraX11> trova_finestra(const std::string& display, const std::string& titolo);

// Sends WM_DELETE_WINDOW, as the window manager does when the user clicks the close button.
bool chiedi_chiusura(const std::string& display, unsigned long finestra);

// A mapped top-level window.
struct VoceFinestra {
    unsigned long id = 0;
    std::string titolo;
    int x = 0;
    int y = 0;
    int larghezza = 0;
    int altezza = 0;
    // Placed by its program past any window manager: a menu, a tooltip, an entry's completion
    // list.
    bool sovrapposta = false;
    // The window it is a dialog of (WM_TRANSIENT_FOR); 0 for a main window.
    unsigned long dialogo_di = 0;
};

// The mapped top-level windows, from the bottom of the stack to the top.
std::vector<VoceFinestra> finestre_mappate(const std::string& display);

// Whether `finestra` is a mapped window (false once it is unmapped or gone).
bool mappata(const std::string& display, unsigned long finestra);

// The window that has the keyboard focus; 0 when none has it or the display cannot be reached.
unsigned long finestra_col_focus(const std::string& display);

// While it lives, the pointer lies in the screen's bottom right corner, where no window of the
// tests lies; then it goes back where it was.
class PuntatoreInDisparte {
  public:
    explicit PuntatoreInDisparte(const std::string& display);
    ~PuntatoreInDisparte();
    PuntatoreInDisparte(const PuntatoreInDisparte&) = delete;
    PuntatoreInDisparte& operator=(const PuntatoreInDisparte&) = delete;

  private:
    std::string display_;
    std::optional<std::pair<int, int>> prima_;
};

// Takes the PRIMARY selection from whoever holds it and leaves it to no one, so the next
// selection made is the one read.
bool libera_selezione_primaria(const std::string& display);

// The text of the PRIMARY selection as its owner hands it over, waiting until `attesa` for an
// owner and its answer; none when no one took the selection or the owner did not answer.
std::optional<std::string> selezione_primaria(const std::string& display,
                                              std::chrono::milliseconds attesa);

}  // namespace velocarta::prova
