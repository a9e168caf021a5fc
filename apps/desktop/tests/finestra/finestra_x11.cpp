/*
 * Asks an X server about its windows, pointer, focus and PRIMARY selection, and acts on them,
 * through Xlib. Each public function opens its own Connessione, gives an empty or false answer
 * when the display cannot be opened, and closes the connection on return, so nothing is shared
 * between calls except the pointer position that PuntatoreInDisparte keeps. Where a window may
 * vanish during the questions, an ErroriIgnorati is declared after the connection, because its
 * destructor still needs the display. Waits are loops with a steady-clock deadline.
 */
#include "finestra/finestra_x11.hpp"

#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>

#include <poll.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "finestra/processo.hpp"

namespace velocarta::prova {
namespace {

// Owns one connection to the X server. XOpenDisplay gives null when the server cannot be reached,
// so get() has to be tested before the pointer goes to any Xlib call. Copying is deleted because
// two copies would close the same Display twice.
class Connessione {
  public:
    explicit Connessione(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}
    ~Connessione() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    Connessione(const Connessione&) = delete;
    Connessione& operator=(const Connessione&) = delete;
    Display* get() const { return display_; }

  private:
    Display* display_;
};

// A window may go between the listing of the windows and a question about it (a launch's
// short-lived windows do): the error that follows only means "not this one". Xlib's own handler
// would end the test process.
int ignora_errore(Display*, XErrorEvent*) {
    return 0;
}

// Puts ignora_errore in place for its lifetime and restores the former handler after it. Xlib has
// one error handler for the whole process, not one per display, so the former one is kept in
// prima_.
class ErroriIgnorati {
  public:
    explicit ErroriIgnorati(Display* display)
        : display_(display), prima_(XSetErrorHandler(&ignora_errore)) {}
    ~ErroriIgnorati() {
        // X errors arrive asynchronously, after the request that caused them. The round trip
        // brings in those still on their way while ignora_errore is in place; without it they
        // could reach the restored handler and end the process.
        XSync(display_, False);
        XSetErrorHandler(prima_);
    }
    ErroriIgnorati(const ErroriIgnorati&) = delete;
    ErroriIgnorati& operator=(const ErroriIgnorati&) = delete;

  private:
    Display* display_;
    XErrorHandler prima_;
};

// Reads the title from _NET_WM_NAME, asked for as UTF8_STRING. A window that lacks the property,
// has it with another type or is already gone gives an empty string.
std::string titolo_di(Display* display, Window finestra) {
    const Atom nome = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom tipo = 0;
    int formato = 0;
    unsigned long quanti = 0;
    unsigned long resto = 0;
    unsigned char* dati = nullptr;
    std::string titolo;
    // The length counts 32-bit units, so 1024 reads at most 4096 bytes of title and a longer one
    // is cut there. The False after it leaves the property on the window.
    if (XGetWindowProperty(display, finestra, nome, 0, 1024, False, utf8, &tipo, &formato, &quanti,
                           &resto, &dati) == Success &&
        dati != nullptr) {
        titolo.assign(reinterpret_cast<char*>(dati), quanti);
    }
    if (dati != nullptr) XFree(dati);
    return titolo;
}

// Makes one pass over the direct children of the root window and takes the first viewable one
// whose title equals `titolo` exactly. XQueryTree lists them from the bottom of the stack up, so
// of two windows with the same title the lower one is returned.
std::optional<FinestraX11> cerca(Display* display, const std::string& titolo) {
    Window radice = 0;
    Window genitore = 0;
    Window* figli = nullptr;
    unsigned int quanti = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &radice, &genitore, &figli, &quanti) == 0) {
        return std::nullopt;
    }
    std::optional<FinestraX11> trovata;
    // The loop ends through `trovata` rather than a return, so that the list of children is freed
    // below in either case.
    for (unsigned int i = 0; i < quanti && !trovata; ++i) {
        XWindowAttributes attributi{};
        if (XGetWindowAttributes(display, figli[i], &attributi) == 0) continue;
        if (attributi.map_state != IsViewable || titolo_di(display, figli[i]) != titolo) continue;
        FinestraX11 finestra{figli[i], titolo, attributi.width, attributi.height, 0, 0};
        XSizeHints suggerimenti{};
        long forniti = 0;
        // min_width and min_height mean something only when the program set the PMinSize flag;
        // otherwise both minimums stay 0.
        if (XGetWMNormalHints(display, figli[i], &suggerimenti, &forniti) != 0 &&
            (suggerimenti.flags & PMinSize) != 0) {
            finestra.larghezza_minima = suggerimenti.min_width;
            finestra.altezza_minima = suggerimenti.min_height;
        }
        trovata = finestra;
    }
    if (figli != nullptr) XFree(figli);
    return trovata;
}

}  // namespace

// Repeats cerca every 50 ms over a single connection until the window shows up or ATTESA has
// passed. A display that cannot be opened gives nullopt at once, without waiting.
std::optional<FinestraX11> trova_finestra(const std::string& display, const std::string& titolo) {
    const Connessione connessione(display);
    if (connessione.get() == nullptr) return std::nullopt;
    const ErroriIgnorati errori(connessione.get());
    const auto scadenza = std::chrono::steady_clock::now() + ATTESA;
    while (std::chrono::steady_clock::now() < scadenza) {
        if (auto finestra = cerca(connessione.get(), titolo)) return finestra;
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

// True says that the request went out, not that the window closed: the program decides what to do
// with it.
bool chiedi_chiusura(const std::string& display, unsigned long finestra) {
    const Connessione connessione(display);
    if (connessione.get() == nullptr) return false;
    Display* x = connessione.get();
    XEvent evento{};
    evento.xclient.type = ClientMessage;
    evento.xclient.window = finestra;
    evento.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    // Format 32 makes the event carry its data as the longs of data.l: the protocol's atom first,
    // then the timestamp.
    evento.xclient.format = 32;
    evento.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    evento.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client selected.
    const bool inviato = XSendEvent(x, finestra, False, NoEventMask, &evento) != 0;
    XSync(x, False);
    return inviato;
}

// Lists the viewable children of the root in the order XQueryTree gives them, which is the
// stacking order. An empty list can also mean that the display could not be opened.
std::vector<VoceFinestra> finestre_mappate(const std::string& display) {
    const Connessione connessione(display);
    std::vector<VoceFinestra> voci;
    if (connessione.get() == nullptr) return voci;
    Display* x = connessione.get();
    const ErroriIgnorati errori(x);
    Window radice = 0;
    Window genitore = 0;
    Window* figli = nullptr;
    unsigned int quanti = 0;
    if (XQueryTree(x, DefaultRootWindow(x), &radice, &genitore, &figli, &quanti) == 0) return voci;
    for (unsigned int i = 0; i < quanti; ++i) {
        XWindowAttributes attributi{};
        if (XGetWindowAttributes(x, figli[i], &attributi) == 0) continue;
        if (attributi.map_state != IsViewable) continue;
        Window padrona = 0;
        // A window without the hint makes the call return 0; padrona is then set to 0, the value
        // that marks a main window.
        if (XGetTransientForHint(x, figli[i], &padrona) == 0) padrona = 0;
        voci.push_back({figli[i], titolo_di(x, figli[i]), attributi.x, attributi.y, attributi.width,
                        attributi.height, attributi.override_redirect != 0, padrona});
    }
    if (figli != nullptr) XFree(figli);
    return voci;
}

// IsViewable also requires every ancestor to be mapped. A window that no longer exists makes the
// query return 0, its error being swallowed by ErroriIgnorati, and so counts as not mapped.
bool mappata(const std::string& display, unsigned long finestra) {
    const Connessione connessione(display);
    if (connessione.get() == nullptr) return false;
    const ErroriIgnorati errori(connessione.get());
    XWindowAttributes attributi{};
    return XGetWindowAttributes(connessione.get(), finestra, &attributi) != 0 &&
           attributi.map_state == IsViewable;
}

// The query names no window, so one that vanishes meanwhile cannot raise an error here and no
// ErroriIgnorati is needed.
unsigned long finestra_col_focus(const std::string& display) {
    const Connessione connessione(display);
    if (connessione.get() == nullptr) return 0;
    Window focus = 0;
    int ritorno = 0;
    XGetInputFocus(connessione.get(), &focus, &ritorno);
    return focus;
}

namespace {

// Puts the pointer at (x, y) of the screen; negative values count from the right and bottom.
void sposta_puntatore(Display* x, int colonna, int riga) {
    const int schermo = DefaultScreen(x);
    // On a screen 1280 pixels wide, -1 becomes 1279, the last column; 0 stays the first one.
    if (colonna < 0) colonna += DisplayWidth(x, schermo);
    if (riga < 0) riga += DisplayHeight(x, schermo);
    // With the root as destination and no source window, the coordinates are absolute. A
    // destination of None would move the pointer relative to where it is.
    XWarpPointer(x, None, RootWindow(x, schermo), 0, 0, 0, 0, colonna, riga);
    XSync(x, False);
}

}  // namespace

// Notes where the pointer is, then sends it to the corner. The connection closes at the end of the
// constructor and the destructor opens another, so only the display's name is kept meanwhile.
PuntatoreInDisparte::PuntatoreInDisparte(const std::string& display) : display_(display) {
    const Connessione connessione(display_);
    Display* x = connessione.get();
    if (x == nullptr) return;
    Window radice = 0;
    Window figlia = 0;
    int colonna = 0;
    int riga = 0;
    int dentro_x = 0;
    int dentro_y = 0;
    unsigned int tasti = 0;
    // The query fails when the pointer is on another screen; prima_ then stays empty and the
    // destructor leaves the pointer alone.
    if (XQueryPointer(x, DefaultRootWindow(x), &radice, &figlia, &colonna, &riga, &dentro_x,
                      &dentro_y, &tasti) != 0) {
        prima_ = std::pair{colonna, riga};
    }
    sposta_puntatore(x, -1, -1);
}

PuntatoreInDisparte::~PuntatoreInDisparte() {
    if (!prima_) return;
    const Connessione connessione(display_);
    if (connessione.get() != nullptr)
        sposta_puntatore(connessione.get(), prima_->first, prima_->second);
}

bool libera_selezione_primaria(const std::string& display) {
    const Connessione connessione(display);
    if (connessione.get() == nullptr) return false;
    Display* x = connessione.get();
    // The selection goes with its owner's window: a window made to own it and destroyed at once
    // leaves it to no one.
    const Window proprietaria = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(x, XA_PRIMARY, proprietaria, CurrentTime);
    XDestroyWindow(x, proprietaria);
    // Waits for the server to carry out the three requests, so that PRIMARY has no owner from them
    // when the caller goes on to select text.
    XSync(x, False);
    return true;
}

// Waits for an owner, asks it to write the text as UTF-8 into a property of a window made here,
// then waits for its SelectionNotify. One deadline covers both waits, so a late owner leaves less
// time for the answer.
std::optional<std::string> selezione_primaria(const std::string& display,
                                              std::chrono::milliseconds attesa) {
    const Connessione connessione(display);
    if (connessione.get() == nullptr) return std::nullopt;
    Display* x = connessione.get();
    const ErroriIgnorati errori(x);
    const auto scadenza = std::chrono::steady_clock::now() + attesa;
    // The owner takes the selection once it has handled the keys that selected the text.
    while (XGetSelectionOwner(x, XA_PRIMARY) == None) {
        // The clock is read only while there is no owner: a selection already held is asked for
        // even when `attesa` is zero.
        if (std::chrono::steady_clock::now() >= scadenza) return std::nullopt;
        std::this_thread::sleep_for(50ms);
    }
    // The window is never mapped: it serves as the place where the owner puts the text and as the
    // address of its answer. It goes when the connection closes.
    const Window richiedente = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
    const Atom proprieta = XInternAtom(x, "VELOCARTA_SELEZIONE", False);
    XConvertSelection(x, XA_PRIMARY, utf8, proprieta, richiedente, CurrentTime);
    XFlush(x);
    for (;;) {
        // Events already read from the socket wait in Xlib's own queue, where poll cannot see
        // them, so the queue is emptied before each poll.
        while (XPending(x) > 0) {
            XEvent evento{};
            XNextEvent(x, &evento);
            if (evento.type != SelectionNotify || evento.xselection.requestor != richiedente)
                continue;
            // The owner answers with no property when it cannot give the text in the requested
            // form.
            if (evento.xselection.property == None) return std::nullopt;
            Atom tipo = 0;
            int formato = 0;
            unsigned long quanti = 0;
            unsigned long resto = 0;
            unsigned char* dati = nullptr;
            std::optional<std::string> testo;
            // A text too long for one property comes in pieces (INCR), which an entry's path
            // never needs.
            if (XGetWindowProperty(x, richiedente, proprieta, 0, LONG_MAX / 4, True,
                                   AnyPropertyType, &tipo, &formato, &quanti, &resto,
                                   &dati) == Success &&
                tipo != XInternAtom(x, "INCR", False) && formato == 8) {
                // With format 8 `quanti` is a number of bytes. An empty selection gives an empty
                // string, which is not the same as nullopt.
                testo = std::string(reinterpret_cast<char*>(dati), quanti);
            }
            if (dati != nullptr) XFree(dati);
            return testo;
        }
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(
            scadenza - std::chrono::steady_clock::now());
        if (resta <= 0ms) return std::nullopt;
        // Waits for the server's next bytes, at most 100 ms at a time: with 2000 ms left it waits
        // 100 and looks again, with 30 left it waits 30.
        pollfd attesa_x{ConnectionNumber(x), POLLIN, 0};
        ::poll(&attesa_x, 1, static_cast<int>(std::min<long>(resta.count(), 100)));
    }
}

}  // namespace velocarta::prova
