#pragma once
// The program's GTK file dialogs, answered with the keyboard as a user answers them: the dialog
// is the visible top-level window that is not the main one; xdotool gives it the keyboard and
// types into it (keys through the XTEST extension, which GTK takes as real input).
//
// A user looks before pressing Return, and so does the test. GTK drops keys that reach a widget
// before it is realized: on a loaded machine the location entry that Ctrl+L shows is realized only
// after the queued keys have been handled, so the start of a typed path, or all of it, is lost
// (GTK says "gtk_widget_event: assertion 'WIDGET_REALIZED_FOR_EVENT (widget, event)' failed").
// So the entry's text is read back before Return (selected, and asked for as the PRIMARY
// selection), and typed again while it is not the path. The entry also lets a Return pass
// unanswered when it comes right after its text changed, so Return follows a pause, and is
// pressed again while the dialog stays. Meanwhile the pointer lies in a corner where no window
// is: a key sent just as the dialog goes falls to the root window, which hands it to the window
// under the pointer, so it reaches none. Once the dialog has gone the keyboard goes back to the
// main window, as a window manager gives it back (there is none here).
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "finestra/ambiente_finestra.hpp"

namespace velocarta::prova {

class DialogoGtk {
  public:
    // Waits for a dialog beside the main window `principale` and the windows `esclusi` (GTK
    // may leave an answered dialog's window mapped for a while); the failure's text, with what
    // the display showed.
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
    // Types a path into the dialog's location entry, reads the entry back until it holds exactly
    // that path (typing it again when keys were lost), and confirms it with Return. False, with
    // `errore()` saying what the entry held, when it never held the path.
    bool scrivi_percorso(const std::string& percorso) const;
    // Chooses the file at `percorso`: its path typed, checked and confirmed, then waits until the
    // dialog has gone (Return again, as `conferma` says, while it stays). False, with `errore()`,
    // when the path never stood in the entry or the dialog stayed.
    bool scegli_file(const std::string& percorso) const;
    // Confirms the dialog as it stands (a save dialog's suggested name, say) with Return after a
    // user's pause, and waits until it has gone. A dialog still open a while later, with the
    // keyboard still its own, gets Return again; no key is sent once it has gone, and the pointer
    // is moved aside first, so none reaches the page. False, with `errore()`, when it stayed.
    bool conferma() const;

    // The text of the dialog's location entry (or of whichever entry has its keyboard), as
    // `testo_selezionato` reads it. None when no text was selected in time (an empty entry, or
    // one that does not take keys yet).
    std::optional<std::string> testo_posizione() const;
    // Whether the dialog's window is still mapped.
    bool visibile() const;

    // What went wrong in the last failed call: the step, the entry's text, the windows on the
    // display and the picture taken of it.
    const std::string& errore() const { return errore_; }

    unsigned long id() const { return id_; }

  private:
    DialogoGtk(const AmbienteFinestra& ambiente, unsigned long id, unsigned long principale)
        : ambiente_(&ambiente), id_(id), principale_(principale) {}
    bool prendi_tastiera() const;
    // Waits for the dialog to go after Return, pressing it again while the dialog stays with the
    // keyboard (and, given `percorso`, with that path in its entry); then gives the keyboard back
    // to the main window.
    bool attendi_chiusura(const std::optional<std::string>& percorso) const;
    bool fallito(const std::string& passo, const std::string& perche) const;

    const AmbienteFinestra* ambiente_;
    unsigned long id_;
    unsigned long principale_;
    mutable std::string errore_;
};

// The text of whichever entry of the window `finestra` has its keyboard: the keyboard given to
// the window, the text selected with Ctrl+A and read as the PRIMARY selection. None when no text
// was selected in time.
std::optional<std::string> testo_selezionato(const AmbienteFinestra& ambiente,
                                             unsigned long finestra);

}  // namespace velocarta::prova
