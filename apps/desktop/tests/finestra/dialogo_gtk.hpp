#pragma once
// The program's GTK file dialogs, answered with the keyboard as a user answers them: the dialog
// is the visible top-level window that is not the main one; xdotool gives it the keyboard and
// types into it (keys through the XTEST extension, which GTK takes as real input).
#include <expected>
#include <string>
#include <vector>

#include "finestra/ambiente_finestra.hpp"

namespace velocarta::prova {

class DialogoGtk {
  public:
    // Waits for a dialog beside the main window `principale` and the windows `esclusi` (GTK
    // may leave an answered dialog's window mapped for a while); the failure's text.
    static std::expected<DialogoGtk, std::string> attendi(
        const AmbienteFinestra& ambiente, unsigned long principale,
        const std::vector<unsigned long>& esclusi = {});

    // One xdotool command (e.g. {"key", "ctrl+l"} or {"type", "/tmp/x"}), run with the dialog
    // holding the keyboard.
    bool esegui(const std::vector<std::string>& comando) const;
    // A click of the left button at (x, y) from the dialog's top left corner; with `maiuscolo`
    // Shift is held, which extends a selection. Negative coordinates count from the right and
    // bottom edges.
    bool clic(int x, int y, bool maiuscolo = false) const;
    // Types a path into the dialog's location entry and confirms it with Return.
    bool scrivi_percorso(const std::string& percorso) const;
    // Chooses the file at `percorso`: its path typed and confirmed, then, when the first Return
    // only took the entry's completion and the dialog is still shown, a second Return. A Return
    // sent after the dialog went would reach the page.
    bool scegli_file(const std::string& percorso) const;

    unsigned long id() const { return id_; }

  private:
    DialogoGtk(const AmbienteFinestra& ambiente, unsigned long id)
        : ambiente_(&ambiente), id_(id) {}
    const AmbienteFinestra* ambiente_;
    unsigned long id_;
};

}  // namespace velocarta::prova
