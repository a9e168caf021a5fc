/*
 * Drives a running program through a crash of its page or a long export, and judges the result
 * from outside, by the processes in /proc, the pixels of the X display and the files on disk. The
 * crash helpers build on one another: the web process is found under the driver and killed, the
 * frame left on the screen is kept as a reference, and later pictures are compared with it before
 * costly text recognition starts. Outside tools run through Processo, and polling loops end at a
 * steady-clock deadline. Most failures are recorded as test failures and also show in the returned
 * value, so callers must check both.
 */
#include "finestra/pagina_ripresa.hpp"

#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "finestra/copioni_pagina.hpp"
#include "finestra/diagnosi.hpp"
#include "finestra/dialogo_gtk.hpp"
#include "finestra/finestra_x11.hpp"
#include "finestra/schermate.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::prova {

namespace fs = std::filesystem;

namespace {

// Every process's parent, read from /proc.
std::map<pid_t, pid_t> genitori() {
    // A snapshot, not a live view: processes may start or end while /proc is walked, so a pid or
    // its parent can be absent from the map.
    std::map<pid_t, pid_t> mappa;
    for (const auto& voce : fs::directory_iterator("/proc")) {
        const auto nome = voce.path().filename().string();
        // Only names made wholly of digits are processes; entries such as "self" or "meminfo" are
        // passed over.
        if (nome.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(voce.path() / "stat");
        std::string riga;
        // A process that ended after the folder was listed has no readable stat any more and is
        // skipped.
        if (!std::getline(stat, riga)) continue;
        // "pid (comm) state ppid ...": the name may hold blanks and parentheses.
        const auto chiusa = riga.rfind(')');
        if (chiusa == std::string::npos) continue;
        char stato = 0;
        int genitore = 0;
        // Reading starts after the last parenthesis: "812 (a) b) S 640 ..." gives state S and
        // parent 640, where the first parenthesis would have left "b)" in the way.
        if (std::sscanf(riga.c_str() + chiusa + 1, " %c %d", &stato, &genitore) != 2) continue;
        mappa[std::stoi(nome)] = genitore;
    }
    return mappa;
}

// Empty when the process has ended meanwhile, so it then matches no name looked for. Linux cuts
// comm to 15 characters.
std::string nome_processo(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string nome;
    std::getline(comm, nome);
    return nome;
}

// Whether two pictures hold the same pixels.
bool stessi_pixel(const AmbienteFinestra& ambiente, const fs::path& uno, const fs::path& altro) {
    // ImageMagick's compare ends with 0 only when no pixel differs. An unreadable picture or a
    // comparison that does not end in time therefore counts as different, and callers go on as if
    // the screen had changed.
    Processo confronto({"compare", "-metric", "AE", uno.string(), altro.string(), "null:"},
                       ambiente.ambiente());
    return confronto.fine() == 0;
}

}  // namespace

// Climbs from each process of that name towards the root of the system until it meets `radice`.
// With 300 under 200 under 100 and `radice` 100, the climb from 300 passes 200, reaches 100 and
// answers 300. `radice` itself is never the answer, since the comparison follows the first step
// up. Of several matches the lowest pid wins, the map being sorted.
std::optional<pid_t> processo_sotto(pid_t radice, std::string_view nome) {
    const auto mappa = genitori();
    for (const auto& [pid, _] : mappa) {
        if (nome_processo(pid) != nome) continue;
        for (pid_t su = pid; su > 1;) {
            const auto trovato = mappa.find(su);
            // The parent is not in the snapshot, so this chain cannot be followed to `radice`; the
            // next candidate is tried.
            if (trovato == mappa.end()) break;
            su = trovato->second;
            if (su == radice) return pid;
        }
    }
    return std::nullopt;
}

std::optional<pid_t> processo_pagina(pid_t radice) {
    // One letter short on purpose: "WebKitWebProcess" has 16 characters and comm keeps 15, so the
    // full name would never match.
    return processo_sotto(radice, "WebKitWebProces");
}

// Holds standard output only, and the exit code is dropped: a caller that must know whether the
// command worked has to look at what it produced. After ATTESA_LUNGA the lines read so far are
// returned and the destructor of `processo` ends the command.
std::string uscita(const AmbienteFinestra& ambiente, const std::vector<std::string>& comando) {
    Processo processo(comando, ambiente.ambiente({"OMP_THREAD_LIMIT=1"}));
    processo.fine(ATTESA_LUNGA);
    std::string testo;
    for (const auto& riga : processo.righe()) testo += riga + "\n";
    return testo;
}

bool contiene(const std::string& letto, const std::string& testo) {
    return letto.find(testo) != std::string::npos;
}

// True for an empty `attesi`, so a caller with nothing to wait for is satisfied by the first
// reading.
bool contiene_tutti(const std::string& letto, const std::vector<std::string>& attesi) {
    return std::ranges::all_of(attesi, [&](const std::string& a) { return contiene(letto, a); });
}

std::string letto_sullo_schermo(const AmbienteFinestra& ambiente, const fs::path& png,
                                const std::vector<std::string>& attesi) {
    // One way of reading: extra arguments for convert, none to keep the greys, and Tesseract's
    // page segmentation mode.
    struct Lettura {
        std::vector<std::string> soglia;
        std::string psm;
    };
    // A dialog over the veil reads best with a higher threshold, which drops the veiled page.
    const Lettura letture[] = {
        {{}, "4"}, {{}, "6"}, {{"-threshold", "55%"}, "4"}, {{"-threshold", "70%"}, "4"}};
    // In the test's own folder: the screenshots folder is shared by the tests running beside it.
    const auto grande = ambiente.cartella() / "tmp" / "schermo-grande.png";
    // Gathers the text of all passes, so one expected text may come from the first pass and
    // another from the third. Texts looked for must have the same form: "Hans Muster" is found as
    // "HANSMUSTER".
    std::string compatto;
    for (const auto& lettura : letture) {
        // Text at screen size is small for Tesseract, so the picture is tripled in width and
        // height before it is read.
        std::vector<std::string> converti{"convert", png.string(),  "-resize",
                                          "300%",    "-colorspace", "Gray"};
        converti.insert(converti.end(), lettura.soglia.begin(), lettura.soglia.end());
        converti.push_back(grande.string());
        uscita(ambiente, converti);
        for (const unsigned char c : uscita(ambiente, {"tesseract", grande.string(), "-", "-l",
                                                       "ita", "--psm", lettura.psm})) {
            // The byte is unsigned because isspace and toupper are undefined for negative values,
            // which the bytes of accented letters would be with a signed char.
            if (!std::isspace(c)) compatto += static_cast<char>(std::toupper(c));
        }
        // Tesseract sometimes reads one long dash as two.
        for (auto doppio = compatto.find("——"); doppio != std::string::npos;
             doppio = compatto.find("——", doppio)) {
            // One dash goes and the search resumes at the same place, so a run of three shrinks to
            // two and then to one.
            compatto.erase(doppio, std::string_view("—").size());
        }
        // Keeps the end of one pass and the start of the next from joining into a text that was
        // never on the screen.
        compatto += '|';
        if (contiene_tutti(compatto, attesi)) break;
    }
    return compatto;
}

bool arresta_pagina(SessioneWebDriver& s) {
    const auto pagina = processo_pagina(s.driver().pid());
    EXPECT_TRUE(pagina) << "no web process under the driver";
    // EXPECT_TRUE records the failure but does not leave the function, so the empty optional must
    // be stopped here before it is dereferenced.
    if (!pagina) return false;
    // SIGKILL cannot be caught, so the page gets no chance to save or tidy up anything.
    EXPECT_EQ(::kill(*pagina, SIGKILL), 0);
    return true;
}

// Each round waits, takes a picture, skips it if it is still the old frame, and otherwise reads
// it. Both lists are checked against the same reading, so the expected texts must be there at the
// moment the others are gone.
std::string leggi_fino_a(const AmbienteFinestra& ambiente, const std::string& nome,
                         const std::vector<std::string>& attesi,
                         const std::optional<fs::path>& finche_uguale_a,
                         const std::vector<std::string>& sparendi,
                         std::chrono::milliseconds attesa) {
    const auto png = cartella_schermate() / (nome + "-xvfb.png");
    const auto scadenza = std::chrono::steady_clock::now() + attesa;
    std::string letto;
    for (;;) {
        std::this_thread::sleep_for(500ms);
        // Decided before the picture is taken, so the last round still looks at a screen later
        // than the deadline. Even an `attesa` of zero gives one attempt.
        const bool scaduto = std::chrono::steady_clock::now() > scadenza;
        if (!ambiente.fotografa(png)) {
            if (scaduto) break;
            continue;
        }
        // Past the deadline the picture is read even if unchanged, so that the caller gets the
        // text of a screen that never moved.
        if (finche_uguale_a && !scaduto && stessi_pixel(ambiente, png, *finche_uguale_a)) continue;
        letto = letto_sullo_schermo(ambiente, png, attesi);
        const bool sparito = std::ranges::none_of(
            sparendi, [&](const std::string& testo) { return contiene(letto, testo); });
        if (contiene_tutti(letto, attesi) && sparito) return letto;
        if (scaduto) break;
    }
    // Does not stop the test: the last text read is still returned, for the caller's own checks to
    // show.
    ADD_FAILURE() << stato_del_display(ambiente, "the restored page on the screen (" + nome + ")");
    return letto;
}

bool arresta_e_attendi_disegno(SessioneWebDriver& s, const AmbienteFinestra& ambiente) {
    const auto prima = ambiente.cartella() / "tmp" / "prima-dell-arresto.png";
    const auto dopo = ambiente.cartella() / "tmp" / "dopo-l-arresto.png";
    if (!arresta_pagina(s)) return false;
    // The dead page's last frame, taken once its process is gone: it no longer changes (a frame
    // taken before the crash may still change, the page drawing what it was drawing).
    std::this_thread::sleep_for(200ms);
    // Without this reference there is nothing to compare with, so the wait is not started.
    if (!ambiente.fotografa(prima)) return false;
    const auto scadenza = std::chrono::steady_clock::now() + ATTESA_LUNGA;
    while (std::chrono::steady_clock::now() < scadenza) {
        std::this_thread::sleep_for(100ms);
        // A picture that could not be taken proves nothing and is tried again at the next turn.
        if (ambiente.fotografa(dopo) && !stessi_pixel(ambiente, dopo, prima)) return true;
    }
    ADD_FAILURE() << "the page loaded anew drew nothing";
    return false;
}

// Each picture goes to a side file first and replaces `png` only once `scritto` is known to be
// still absent. If `scritto` exists from the start, the loop does not run and the answer is false.
bool arresta_e_fotografa_fino_a(SessioneWebDriver& s, const AmbienteFinestra& ambiente,
                                const fs::path& png, const fs::path& scritto) {
    if (!arresta_e_attendi_disegno(s, ambiente)) return false;
    auto appena_presa = png;
    // "blocco.png" gives "blocco.ultima.png", in the same folder, so the rename below stays within
    // one file system and replaces the older picture in one step.
    appena_presa.replace_extension(".ultima.png");
    bool presa = false;
    const auto scadenza = std::chrono::steady_clock::now() + ATTESA_LUNGA;
    while (!fs::exists(scritto) && std::chrono::steady_clock::now() < scadenza) {
        std::this_thread::sleep_for(1s);
        if (!ambiente.fotografa(appena_presa)) continue;
        // Taken while the file was being written, perhaps after: not kept.
        if (fs::exists(scritto)) break;
        std::error_code errore;
        fs::rename(appena_presa, png, errore);
        // One kept picture is enough: a later rename that fails leaves the earlier picture in
        // `png`.
        presa = presa || !errore;
    }
    std::error_code errore;
    // Clears a picture that was taken too late; when there is none, the error code keeps remove
    // from throwing.
    fs::remove(appena_presa, errore);
    return presa;
}

std::string arresta_e_leggi(SessioneWebDriver& s, const AmbienteFinestra& ambiente,
                            const std::string& nome, const std::vector<std::string>& attesi) {
    const auto prima = ambiente.cartella() / "tmp" / "prima-dell-arresto.png";
    // The test goes on without it: comparing with a missing picture counts as different, so the
    // screen is simply read every time.
    if (!ambiente.fotografa(prima)) ADD_FAILURE() << "no picture of the screen before the crash";
    if (!arresta_pagina(s)) return {};
    return leggi_fino_a(ambiente, nome, attesi, prima);
}

std::string atto(const std::string& riga, int pagine) {
    std::vector<fixture::PaginaFixture> fogli;
    for (int p = 0; p < pagine; ++p) {
        // PDF heights grow upwards from the foot of the page, so 730 puts `riga` 30 points below
        // the court's name at 760.
        fogli.push_back({.contenuto = fixture::testo_latino(72, 760, "Bezirksgericht Zürich") +
                                      fixture::testo_in(72, 730, riga)});
    }
    return fixture::pdf_semplice(fogli);
}

// Tells only that the file exists, not that its writer has finished with it.
bool attendi_file(const fs::path& percorso) {
    const auto scadenza = std::chrono::steady_clock::now() + ATTESA_LUNGA;
    while (!fs::exists(percorso)) {
        if (std::chrono::steady_clock::now() > scadenza) return false;
        std::this_thread::sleep_for(200ms);
    }
    return true;
}

ProgrammaAvviato avvia_con(const AmbienteFinestra& ambiente, std::vector<std::string> argomenti) {
    auto sessione =
        SessioneWebDriver::avvia(ambiente, {}, {VELOCARTA_ESEGUIBILE, std::move(argomenti)});
    if (!sessione) {
        ADD_FAILURE() << sessione.error();
        // An empty session is the sign of failure that callers test; `principale` stays 0.
        return {};
    }
    const auto italiano = (*sessione)->esegui(SCEGLI_ITALIANO);
    const auto principale = trova_finestra(ambiente.display(), "Velocarta");
    // Returning here also destroys the session already started, since `sessione` still owns it.
    if (!italiano || !principale) {
        ADD_FAILURE() << "no window, or no language chosen";
        return {};
    }
    return {std::move(*sessione), principale->id};
}

ProgrammaAvviato avvia_su(const AmbienteFinestra& ambiente, const fs::path& documento) {
    return avvia_con(ambiente, {documento.string()});
}

void archivio(const AmbienteFinestra& ambiente, const fs::path& zip, const std::string& stem,
              int quanti, int pagine) {
    // The number in the address differs from one document to the next, so a text read later can be
    // traced to its document.
    archivio(ambiente, zip, stem, quanti, [pagine](int n) {
        return atto(fmt::format("Herr Hans Muster, Seestrasse {}", n), pagine);
    });
}

void archivio(const AmbienteFinestra& ambiente, const fs::path& zip, const std::string& stem,
              int quanti, const std::function<std::string(int n)>& documento) {
    std::vector<std::string> comando{"zip", "-j", "-q", zip.string()};
    for (int n = 0; n < quanti; ++n) {
        // 0 gives A, 25 gives Z, 26 gives AA and 52 gives BA. Two letters last until ZZ at 701, so
        // `quanti` must not exceed 702.
        std::string lettere(1, static_cast<char>('A' + n % 26));
        if (n >= 26) lettere.insert(lettere.begin(), static_cast<char>('A' + n / 26 - 1));
        const auto file = ambiente.cartella() / "tmp" / fmt::format("{} {}.pdf", stem, lettere);
        fixture::scrivi_file(file, documento(n));
        comando.push_back(file.string());
    }
    uscita(ambiente, comando);
    // ASSERT_TRUE returns from the function, which is why it must be void. The file is checked
    // because `uscita` does not pass on zip's exit code.
    ASSERT_TRUE(fs::exists(zip)) << "zip wrote no archive";
}

// Looks one level down and in no fixed order, so callers must not rely on the sequence. The blank
// after the name is part of the match, and the extension is compared with its case.
std::vector<fs::path> esportati_dal_blocco(const fs::path& home) {
    std::vector<fs::path> pdf;
    for (const auto& voce : fs::directory_iterator(home)) {
        if (!voce.is_directory() || !voce.path().filename().string().starts_with("Velocarta ")) {
            continue;
        }
        for (const auto& file : fs::directory_iterator(voce.path())) {
            if (file.path().extension() == ".pdf") pdf.push_back(file.path());
        }
    }
    return pdf;
}

std::string documento_lento(int pagine, const std::string& riga) {
    std::string raster = "1 g\n";
    // 360 rows of 240 cells make 86,400 rectangles. Steps of 2.15 and 1.65 leave gaps between
    // cells one unit wide, and the last cell ends near 555 by 693, inside the page and below the
    // text at 730.
    for (int y = 0; y < 360; ++y) {
        for (int x = 0; x < 240; ++x) {
            raster += fmt::format("{} {} 1 1 re\n", 40 + x * 2.15, 100 + y * 1.65);
        }
    }
    // A single fill closes the whole path, so all the cells are painted by one operator.
    raster += "f\n";
    fixture::CostruttorePdf costruttore;
    costruttore.imposta(1, "null");
    costruttore.imposta(2, "null");
    const int figura = fixture::aggiungi_form_xobject(costruttore, raster, {0, 0, 595, 842});
    std::vector<fixture::PaginaFixture> fogli;
    for (int p = 0; p < pagine; ++p) {
        fogli.push_back({.contenuto = fixture::disegna_form_xobject("Fg") +
                                      fixture::testo_latino(72, 760, "Bezirksgericht Zürich") +
                                      fixture::testo_in(72, 730, riga),
                         .risorse_extra = fmt::format("/XObject << /Fg {} 0 R >>", figura)});
    }
    return fixture::pdf_semplice(fogli, "", std::move(costruttore));
}

// The first run is outside the loop, so `copione` runs at least once, and with `volte` 3 at most
// three times. It must be a wait that can be repeated without harm.
std::expected<nlohmann::json, std::string> attendi_lavoro_lungo(SessioneWebDriver& s,
                                                                const std::string& copione,
                                                                int volte) {
    auto esito = s.esegui(copione);
    for (int volta = 1;
         volta < volte && !esito && esito.error().find(SCADUTO_IN_PAGINA) != std::string::npos;
         ++volta) {
        esito = s.esegui(copione);
    }
    return esito;
}

std::optional<EsportazioneLunga> avvia_esportazione_lunga(const AmbienteFinestra& ambiente,
                                                          int pagine) {
    const auto home = ambiente.cartella() / "home";
    const auto originale = home / "Urteil FE240117.pdf";
    // Written before the program starts, since the path is given on its command line.
    fixture::scrivi_file(originale, documento_lento(pagine));
    EsportazioneLunga lunga{avvia_su(ambiente, originale), home / "Urteil FE240117-redatto.pdf"};
    // The failed start has already been reported by `avvia_con`.
    if (!lunga.programma.sessione) return std::nullopt;
    auto& s = *lunga.programma.sessione;
    const auto analizzato = attendi_lavoro_lungo(s, attendi_in_pagina(ANALISI_FINITA));
    // The appended return works because the script before it declares `scelta` in the same body.
    const auto dpi = s.esegui(std::string(SCEGLI_300_DPI) + "return scelta.value;");
    const auto esporta = s.esegui(clicca_bottone("Esporta…", ".barra"));
    if (!analizzato || !dpi || !esporta) {
        ADD_FAILURE() << "the export did not start";
        return std::nullopt;
    }
    const auto dialogo = DialogoGtk::attendi(ambiente, lunga.programma.principale);
    if (!dialogo || !dialogo->conferma()) {
        ADD_FAILURE() << (dialogo ? dialogo->errore() : dialogo.error());
        return std::nullopt;
    }
    // Only the window's number outlives this function, for callers that later need to tell this
    // dialog from another.
    lunga.dialogo = dialogo->id();
    return lunga;
}

}  // namespace velocarta::prova
