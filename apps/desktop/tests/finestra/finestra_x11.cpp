#include "finestra/finestra_x11.hpp"

#include <chrono>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "finestra/processo.hpp"

namespace velocarta::prova {
namespace {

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

class ErroriIgnorati {
  public:
    explicit ErroriIgnorati(Display* display)
        : display_(display), prima_(XSetErrorHandler(&ignora_errore)) {}
    ~ErroriIgnorati() {
        XSync(display_, False);
        XSetErrorHandler(prima_);
    }
    ErroriIgnorati(const ErroriIgnorati&) = delete;
    ErroriIgnorati& operator=(const ErroriIgnorati&) = delete;

  private:
    Display* display_;
    XErrorHandler prima_;
};

std::string titolo_di(Display* display, Window finestra) {
    const Atom nome = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom tipo = 0;
    int formato = 0;
    unsigned long quanti = 0;
    unsigned long resto = 0;
    unsigned char* dati = nullptr;
    std::string titolo;
    if (XGetWindowProperty(display, finestra, nome, 0, 1024, False, utf8, &tipo, &formato, &quanti,
                           &resto, &dati) == Success &&
        dati != nullptr) {
        titolo.assign(reinterpret_cast<char*>(dati), quanti);
    }
    if (dati != nullptr) XFree(dati);
    return titolo;
}

std::optional<FinestraX11> cerca(Display* display, const std::string& titolo) {
    Window radice = 0;
    Window genitore = 0;
    Window* figli = nullptr;
    unsigned int quanti = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &radice, &genitore, &figli, &quanti) == 0) {
        return std::nullopt;
    }
    std::optional<FinestraX11> trovata;
    for (unsigned int i = 0; i < quanti && !trovata; ++i) {
        XWindowAttributes attributi{};
        if (XGetWindowAttributes(display, figli[i], &attributi) == 0) continue;
        if (attributi.map_state != IsViewable || titolo_di(display, figli[i]) != titolo) continue;
        FinestraX11 finestra{figli[i], titolo, attributi.width, attributi.height, 0, 0};
        XSizeHints suggerimenti{};
        long forniti = 0;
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

bool chiedi_chiusura(const std::string& display, unsigned long finestra) {
    const Connessione connessione(display);
    if (connessione.get() == nullptr) return false;
    Display* x = connessione.get();
    XEvent evento{};
    evento.xclient.type = ClientMessage;
    evento.xclient.window = finestra;
    evento.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    evento.xclient.format = 32;
    evento.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    evento.xclient.data.l[1] = CurrentTime;
    const bool inviato = XSendEvent(x, finestra, False, NoEventMask, &evento) != 0;
    XSync(x, False);
    return inviato;
}

}  // namespace velocarta::prova
