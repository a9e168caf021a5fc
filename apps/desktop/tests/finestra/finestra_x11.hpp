#pragma once
// The program's window as the X server sees it: found by its title among the top-level
// windows, with its size and size hints, and asked to close as a window manager asks.
#include <optional>
#include <string>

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

}  // namespace velocarta::prova
