#pragma once
// What the tests of a page's crash and of an export's end share: the program started and driven
// in Italian, its processes found under WebKitWebDriver's tree, the page's process ended as a
// crash ends it, the screen read with Tesseract (WebDriver ends its session when the page's
// process dies, so the page loaded anew is read as a user reads it), and the acts, archives and
// exported folders they work with.
#include <sys/types.h>

#include <chrono>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finestra/ambiente_finestra.hpp"
#include "finestra/processo.hpp"
#include "finestra/webdriver.hpp"

namespace velocarta::prova {

// The process named `nome` (as /proc/<pid>/comm reads) under `radice`'s tree.
std::optional<pid_t> processo_sotto(pid_t radice, std::string_view nome);
// The web process under WebKitWebDriver's tree: the program's WebKitWebProcess child.
std::optional<pid_t> processo_pagina(pid_t radice);

// The program's output of `comando`, one line after the other; Tesseract on one thread, since
// its OpenMP threads crawl on a loaded machine.
std::string uscita(const AmbienteFinestra& ambiente, const std::vector<std::string>& comando);

bool contiene(const std::string& letto, const std::string& testo);
bool contiene_tutti(const std::string& letto, const std::vector<std::string>& attesi);

// What Tesseract reads in a picture of the X display, blanks dropped and ASCII letters in capitals
// (the panel's headings are drawn in capitals). The picture is read up to three ways, each of
// which reads what the others miss, until all of `attesi` are read: as a column of lines, as one
// block (long lines whole), and turned to black and white at two thresholds (what lies under a
// modal dialog's veil, and the dialog's own text).
std::string letto_sullo_schermo(const AmbienteFinestra& ambiente, const std::filesystem::path& png,
                                const std::vector<std::string>& attesi);

// Ends the page's process as a crash ends it.
bool arresta_pagina(SessioneWebDriver& s);

// Waits until the screen shows each of `attesi` (without blanks) and none of `sparendi`;
// answers what it read last. The picture stays in the screenshots folder as `nome`. While the
// screen still shows the picture `finche_uguale_a` (the dead page's last frame stays until the
// new page draws), it is not read: reading takes long on a busy machine. It waits `attesa` at
// most.
std::string leggi_fino_a(const AmbienteFinestra& ambiente, const std::string& nome,
                         const std::vector<std::string>& attesi,
                         const std::optional<std::filesystem::path>& finche_uguale_a = std::nullopt,
                         const std::vector<std::string>& sparendi = {},
                         std::chrono::milliseconds attesa = ATTESA_LUNGA);

// Ends the page's process as a crash would and waits until the page loaded anew has drawn (the
// screen no longer shows the dead page's last frame), without reading it; false when it did not.
bool arresta_e_attendi_disegno(SessioneWebDriver& s, const AmbienteFinestra& ambiente);

// Ends the page's process as a crash would, waits until the page loaded anew has drawn, then
// takes a picture of the screen every second or so until `scritto` exists: `png` keeps the last
// one taken before it did (looked for after each picture). False when the page did not come back
// or no picture came before the file.
bool arresta_e_fotografa_fino_a(SessioneWebDriver& s, const AmbienteFinestra& ambiente,
                                const std::filesystem::path& png,
                                const std::filesystem::path& scritto);

// Ends the page's process as a crash would and waits until the screen shows `attesi`.
std::string arresta_e_leggi(SessioneWebDriver& s, const AmbienteFinestra& ambiente,
                            const std::string& nome, const std::vector<std::string>& attesi);

// An act of `pagine` pages as the tests open it, `riga` under the court's name on each.
std::string atto(const std::string& riga, int pagine = 1);

// Waits until `percorso` exists, as long as an export of several pages takes on a loaded machine.
bool attendi_file(const std::filesystem::path& percorso);

// The program started on `documento` (named on its command line) and driven in Italian, with its
// main window; a failure is reported and leaves the session empty.
struct ProgrammaAvviato {
    std::unique_ptr<SessioneWebDriver> sessione;
    unsigned long principale = 0;
};
ProgrammaAvviato avvia_con(const AmbienteFinestra& ambiente, std::vector<std::string> argomenti);
ProgrammaAvviato avvia_su(const AmbienteFinestra& ambiente, const std::filesystem::path& documento);

// Acts named "<stem> A.pdf", "<stem> B.pdf", …, "<stem> AA.pdf", … (letters, which Tesseract
// reads surely) packed with Info-ZIP's zip into `zip`, as a user packs them; the `n`th holds
// `documento(n)`, by default an act of `pagine` pages.
void archivio(const AmbienteFinestra& ambiente, const std::filesystem::path& zip,
              const std::string& stem, int quanti, int pagine);
void archivio(const AmbienteFinestra& ambiente, const std::filesystem::path& zip,
              const std::string& stem, int quanti,
              const std::function<std::string(int n)>& documento);

// The export options opened and 300 dpi chosen; `scelta` is the resolution's list.
inline constexpr std::string_view SCEGLI_300_DPI = R"js(
        document.querySelector(".opzioni-export").open = true;
        const scelta = document.querySelector(".opzioni-export select");
        scelta.value = "300";
        scelta.dispatchEvent(new Event("change", {bubbles: true}));
)js";

// A document of `pagine` pages each over a fine raster of white cells, as a form generator paints
// its fields' backgrounds: one form drawn on every page, slow to render at 300 dpi, so a long
// export needs few pages and their analysis stays short on a busy machine; `riga` under the court's
// name.
std::string documento_lento(int pagine, const std::string& riga = "Frau Anna Beispiel, Seestrasse");

// Runs `copione`, a wait of `attendi_in_pagina` for the analysis or the preparation of long
// documents, over again while it runs out, at most `volte` times: on a machine loaded four times
// over that work outlasts one wait. Any other failure ends it at once.
std::expected<nlohmann::json, std::string> attendi_lavoro_lungo(SessioneWebDriver& s,
                                                                const std::string& copione,
                                                                int volte = 3);

// "Urteil FE240117.pdf" in the home folder, `documento_lento` of `pagine` pages, opened and
// analysed, its export at 300 dpi started and the save dialog confirmed; none when a step failed
// (reported).
struct EsportazioneLunga {
    ProgrammaAvviato programma;
    std::filesystem::path scritto;  // where the file is to be written
    unsigned long dialogo = 0;      // the save dialog, answered
};
std::optional<EsportazioneLunga> avvia_esportazione_lunga(const AmbienteFinestra& ambiente,
                                                          int pagine);

// The folders the batch export made in the home folder, and the PDFs in them.
std::vector<std::filesystem::path> esportati_dal_blocco(const std::filesystem::path& home);

}  // namespace velocarta::prova
