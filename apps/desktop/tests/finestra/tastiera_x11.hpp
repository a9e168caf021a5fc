#pragma once
// Real keys typed into a window of the X display through xdotool's XTEST, which GTK takes as a
// keyboard's (and the pointer's clicks the same way), so the page receives the key events this
// WebKitGTK makes of them (a Shift+Tab arrives as the key "Unidentified" with the code "Tab", for
// one).
#include <string>
#include <vector>

#include "finestra/ambiente_finestra.hpp"
#include "finestra/processo.hpp"

namespace velocarta::prova {

class TastieraX11 {
  public:
    TastieraX11(const AmbienteFinestra& ambiente, unsigned long finestra)
        : ambiente_(&ambiente), finestra_(finestra) {}

    // Gives the window the keyboard, then types `tasti` (xdotool's names: "Tab", "shift+Tab",
    // "Escape", "Next" for Page Down), one after another.
    bool premi(const std::vector<std::string>& tasti) const {
        if (!xdotool({"windowfocus", "--sync", std::to_string(finestra_)})) return false;
        std::vector<std::string> comando{"key", "--clearmodifiers", "--delay", "60"};
        comando.insert(comando.end(), tasti.begin(), tasti.end());
        return xdotool(comando);
    }

    // A click of the left button at (x, y) from the window's top left corner, as a mouse
    // gives it.
    bool clicca(int x, int y) const {
        return xdotool({"mousemove", "--window", std::to_string(finestra_), "--sync",
                        std::to_string(x), std::to_string(y), "click", "1"});
    }

    // Resizes the window, as a user drags its edge (no window manager here to refuse it).
    bool ridimensiona(int larghezza, int altezza) const {
        return xdotool({"windowsize", "--sync", std::to_string(finestra_),
                        std::to_string(larghezza), std::to_string(altezza)});
    }

  private:
    bool xdotool(std::vector<std::string> argomenti) const {
        argomenti.insert(argomenti.begin(), "xdotool");
        Processo processo(argomenti, ambiente_->ambiente());
        return processo.fine() == 0;
    }

    const AmbienteFinestra* ambiente_;
    unsigned long finestra_;
};

}  // namespace velocarta::prova
