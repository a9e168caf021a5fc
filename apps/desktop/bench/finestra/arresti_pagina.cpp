// How often the page's web process dies over one fixed session in the real window, repeated:
// a 4-page PDF opened and analysed, a finding rejected and an area covered, 110 Tab presses
// through the window, the export through its save dialog, a second covering, the document
// closed without exporting it, then a scan (a page image) opened. Each round runs on an X
// server of its own with a fresh program; the environment given on the command line
// ("NAME=value") goes to the program, so the web view's rendering choices can be compared.
//
//   velocarta_arresti_pagina ROUNDS [NAME=value ...]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "finestra/ambiente_finestra.hpp"
#include "finestra/copioni_pagina.hpp"
#include "finestra/dialogo_gtk.hpp"
#include "finestra/finestra_x11.hpp"
#include "finestra/processo.hpp"
#include "finestra/tastiera_x11.hpp"
#include "finestra/webdriver.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::prova {
namespace {

namespace fs = std::filesystem;

// The page process's death is recognised by this text alone: controlla and passo look for it in
// the errors the driver has gathered. It has to match the wording the program prints, or a crash
// is counted as a plain error or goes unnoticed.
constexpr const char* ARRESTO = "il processo della pagina";

// Builds 24 lines, 28 points apart, from y = 780 down to 780 - 23 * 28 = 136. The line index also
// varies the house number (10 to 33) and the mail address, so no two lines of the page are alike.
std::string pagina_di_testo(int numero) {
    std::string righe;
    for (int i = 0; i < 24; ++i) {
        righe += fixture::testo_in(72, 780 - i * 28,
                                   fmt::format("Seite {}: Herr Hans Muster, Bahnhofstrasse {}, "
                                               "hans.muster{}@example.ch",
                                               numero, 10 + i, i));
    }
    return righe;
}

// The outcome of a round. An empty `passo` means that every step passed; otherwise it names the
// step that ended the round, and `arresto` tells a dead page process from any other failure.
// `errore` stays empty when controlla found the crash.
struct Esito {
    std::string passo;
    std::string errore;
    bool arresto = false;
};

class Giro {
  public:
    explicit Giro(const std::vector<std::string>& altro) : altro_(altro) {}

    // Runs the steps in a fixed order and returns at the first that fails. Each step relies on the
    // page state left by the one before, so the waits between clicks are part of the sequence and
    // steps can't be moved freely.
    Esito esegui() {
        const auto home = ambiente_.cartella() / "home";
        const auto atto = home / "Urteil 4 Seiten.pdf";
        fixture::scrivi_file(atto, fixture::pdf_semplice({{.contenuto = pagina_di_testo(1)},
                                                          {.contenuto = pagina_di_testo(2)},
                                                          {.contenuto = pagina_di_testo(3)},
                                                          {.contenuto = pagina_di_testo(4)}}));
        // The scan is a text page rendered to a PNG at 150 dpi, so the program gets only pixels
        // and no text to read from the file.
        const auto sorgente = ambiente_.cartella() / "tmp" / "scansione.pdf";
        fixture::scrivi_file(sorgente, fixture::pdf_semplice({{.contenuto = pagina_di_testo(9)}}));
        scansione_ = home / "Scansione";
        Processo rendi({"pdftoppm", "-r", "150", "-png", "-singlefile", sorgente.string(),
                        scansione_.string()},
                       ambiente_.ambiente());
        if (rendi.fine() != 0) return {"scansione", "pdftoppm failed"};
        // With -singlefile pdftoppm adds the extension to the output prefix itself, so the path
        // names the real file only from here on.
        scansione_ += ".png";

        auto sessione =
            SessioneWebDriver::avvia(ambiente_, altro_, {VELOCARTA_ESEGUIBILE, {atto.string()}});
        if (!sessione) return {"avvio", sessione.error()};
        // The session is held by the object, not by this call: main still asks for the program's
        // errors after esegui has returned.
        tenuta_ = std::move(*sessione);
        s_ = tenuta_.get();
        const auto principale = trova_finestra(ambiente_.display(), "Velocarta");
        if (!principale) return {"avvio", "no window"};
        principale_ = principale->id;

        if (auto e = passo("lingua", SCEGLI_ITALIANO)) return *e;
        if (auto e = passo("analisi",
                           attendi_in_pagina("document.querySelector('.voce-entita') && "
                                             "!document.querySelector('.riga-avanzamento') && "
                                             "!document.querySelector('.stato-pagina')")))
            return *e;
        if (auto e = passo("rifiuta", R"js(
                document.querySelector(".voce-entita input").click();
                return true;)js"))
            return *e;
        if (auto e =
                passo("rifiutata", attendi_in_pagina("document.querySelector('.entita-scoperta')")))
            return *e;
        if (auto e = passo("copri", disegna_area(0.2, 0.1, 0.6, 0.15))) return *e;
        if (auto e =
                passo("coperta", attendi_in_pagina("document.querySelector('.copertura.manuale')")))
            return *e;
        if (auto e = passo("esc", R"js(
                document.body.dispatchEvent(new KeyboardEvent("keydown", {key: "Escape", bubbles: true}));
                return true;)js"))
            return *e;
        {
            // These keys go through the X server to the window, unlike the Escape events, which a
            // script dispatches inside the page. The 110 presses are one batch, so a crash during
            // them is looked for once, afterwards.
            const TastieraX11 tastiera(ambiente_, principale_);
            const std::vector<std::string> tab(110, "Tab");
            if (!tastiera.premi(tab)) return {"tab", "xdotool failed"};
            if (auto e = controlla("tab")) return *e;
        }
        if (auto e = passo("esporta", clicca_bottone("Esporta…", ".barra"))) return *e;
        // The empty path confirms the save dialog as it stands, without choosing a file.
        if (auto e = dialogo("salva", {})) return *e;
        // An error bar ends this wait too, so a failed export is not waited on as if a report
        // could still come.
        if (auto e =
                passo("report", attendi_in_pagina("document.querySelector('.modale-report') || "
                                                  "document.querySelector('.barra-errore')")))
            return *e;
        if (auto e = passo("chiudi-report", clicca_bottone("Chiudi", ".modale-report"))) return *e;
        if (auto e = passo("copri-2", disegna_area(0.2, 0.3, 0.6, 0.35))) return *e;
        // Exactly two: the covering drawn before the export must still be on the page beside the
        // new one.
        if (auto e = passo(
                "coperta-2",
                attendi_in_pagina("document.querySelectorAll('.copertura.manuale').length === 2")))
            return *e;
        if (auto e = passo("esc-2", R"js(
                document.body.dispatchEvent(new KeyboardEvent("keydown", {key: "Escape", bubbles: true}));
                return true;)js"))
            return *e;
        if (auto e = passo("chiudi", clicca_bottone("Chiudi documento", ".barra"))) return *e;
        // The second covering was made after the export, so closing the document raises this
        // question, and the next step can answer it only once its button exists.
        if (auto e =
                passo("senza-export", attendi_in_pagina("[...document.querySelectorAll('button')]"
                                                        ".some((b) => b.textContent.trim() === "
                                                        "'Chiudi senza esportare')")))
            return *e;
        if (auto e = passo("chiudi-senza", clicca_bottone("Chiudi senza esportare"))) return *e;
        // A click while the close still runs would wait behind the unsaved-changes question.
        if (auto e =
                passo("chiuso", attendi_in_pagina("!document.querySelector('.cornice-pagina') && "
                                                  "!document.querySelector('.modale')")))
            return *e;
        if (auto e = passo("apri", clicca_bottone("Apri PDF…", ".barra"))) return *e;
        if (auto e = dialogo("scansione", scansione_.string())) return *e;
        // The file name is part of the condition because the missing progress row and page status
        // alone could already hold before the new file starts loading. The error bar also ends the
        // wait, and the step then passes.
        if (auto e = passo(
                "scansione-letta",
                attendi_in_pagina(
                    "(document.querySelector('.file-nome')?.textContent.includes('Scansione') && "
                    "!document.querySelector('.riga-avanzamento') && "
                    "!document.querySelector('.stato-pagina')) || "
                    "document.querySelector('.barra-errore')")))
            return *e;
        // A crash late in the round shows a moment after the last step.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        if (auto e = controlla("fine")) return *e;
        return {};
    }

    void fotografa(const fs::path& png) const { ambiente_.fotografa(png); }

    // Empty when the session never started, as `s_` is then still null.
    std::string errori_programma() const { return s_ ? s_->driver().errori() : std::string(); }

  private:
    // Looks without waiting, and returns nothing when the round may go on. It needs `s_` to be
    // set.
    std::optional<Esito> controlla(const std::string& nome) {
        if (s_->driver().errori_contengono(ARRESTO, std::chrono::milliseconds(0))) {
            return Esito{nome, "", true};
        }
        return std::nullopt;
    }

    // The crash check comes before the script's own result, because a dying page usually makes the
    // script fail as well. If "rifiuta" fails and the crash text turns up within 3 seconds, the
    // round counts as a crash at "rifiuta", not as an error.
    std::optional<Esito> passo(const std::string& nome, const std::string& copione) {
        const auto esito = s_->esegui(copione);
        if (auto e = controlla(nome)) return e;
        if (!esito) {
            // The web process may have died while WebDriver answered: its line comes a moment
            // later.
            if (s_->driver().errori_contengono(ARRESTO, std::chrono::seconds(3))) {
                return Esito{nome, esito.error(), true};
            }
            return Esito{nome, esito.error(), false};
        }
        return std::nullopt;
    }

    // Answers a native GTK dialog, which page scripts can't reach. The ids of dialogs already
    // answered are passed to the search, so that the open dialog is not mistaken for the earlier
    // save dialog.
    std::optional<Esito> dialogo(const std::string& nome, const std::string& percorso) {
        const auto trovato = DialogoGtk::attendi(ambiente_, principale_, risposti_);
        if (!trovato) {
            if (auto e = controlla(nome)) return e;
            return Esito{nome, trovato.error(), false};
        }
        risposti_.push_back(trovato->id());
        const bool fatto = percorso.empty() ? trovato->conferma() : trovato->scegli_file(percorso);
        if (auto e = controlla(nome)) return e;
        if (!fatto) return Esito{nome, trovato->errore(), false};
        return std::nullopt;
    }

    std::vector<std::string> altro_;
    // Declared before `tenuta_`: members are destroyed in reverse order, so the session ends while
    // its environment still exists.
    AmbienteFinestra ambiente_;
    fs::path scansione_;
    SessioneWebDriver* s_ = nullptr;
    std::unique_ptr<SessioneWebDriver> tenuta_;
    unsigned long principale_ = 0;
    std::vector<unsigned long> risposti_;
};

}  // namespace
}  // namespace velocarta::prova

int main(int argc, char** argv) {
    using namespace velocarta::prova;
    namespace fs = std::filesystem;
    if (argc < 2) {
        std::fputs("velocarta_arresti_pagina ROUNDS [NAME=value ...]\n", stderr);
        return 2;
    }
    const int giri = std::atoi(argv[1]);
    const std::vector<std::string> altro(argv + 2, argv + argc);
    int arresti = 0;
    int errori = 0;
    for (int n = 1; n <= giri; ++n) {
        const auto inizio = std::chrono::steady_clock::now();
        // A new object each round gives a fresh environment. It dies at the end of the loop body,
        // so the photo and the error text have to be taken before that.
        Giro giro(altro);
        const auto esito = giro.esegui();
        // Crashes and plain errors are both photographed when ARRESTI_FOTO names a folder; a
        // failure at "tab" in round 3 gives giro-3-tab.png.
        if (!esito.passo.empty() && std::getenv("ARRESTI_FOTO") != nullptr) {
            giro.fotografa(fs::path(std::getenv("ARRESTI_FOTO")) /
                           fmt::format("giro-{}-{}.png", n, esito.passo));
        }
        const auto secondi =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
        if (esito.arresto) {
            ++arresti;
            std::printf("giro %d: ARRESTO al passo %s (%.0f s)\n", n, esito.passo.c_str(), secondi);
            const auto righe = giro.errori_programma();
            // Prints the last 2000 bytes at most: 5000 bytes start at 3000, while a shorter text
            // starts at 0, since the unsigned subtraction would wrap.
            std::printf("%s\n",
                        righe.substr(righe.size() > 2000 ? righe.size() - 2000 : 0).c_str());
        } else if (!esito.passo.empty()) {
            ++errori;
            std::printf("giro %d: errore al passo %s: %s (%.0f s)\n", n, esito.passo.c_str(),
                        esito.errore.substr(0, 300).c_str(), secondi);
        } else {
            std::printf("giro %d: ok (%.0f s)\n", n, secondi);
        }
        // Rounds are long, and output sent to a file or pipe is buffered; flushing shows each
        // result as it comes.
        std::fflush(stdout);
    }
    std::printf("giri %d, arresti %d, errori %d\n", giri, arresti, errori);
    // Crashes and errors do not change the exit code; they are reported only in the printed lines.
    return 0;
}
