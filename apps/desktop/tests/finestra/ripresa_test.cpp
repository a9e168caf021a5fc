// The page's web process ended as a crash ends it, in the middle of the work: the page loaded
// anew shows the same document with the same review and coverings, or the same batch screen,
// and says in one line that the display was restarted.
#include <dirent.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "finestra/ambiente_finestra.hpp"
#include "finestra/copioni_pagina.hpp"
#include "finestra/diagnosi.hpp"
#include "finestra/dialogo_gtk.hpp"
#include "finestra/finestra_x11.hpp"
#include "finestra/schermate.hpp"
#include "finestra/tastiera_x11.hpp"
#include "finestra/webdriver.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::prova {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every process's parent, read from /proc.
std::map<pid_t, pid_t> genitori() {
    std::map<pid_t, pid_t> mappa;
    for (const auto& voce : fs::directory_iterator("/proc")) {
        const auto nome = voce.path().filename().string();
        if (nome.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(voce.path() / "stat");
        std::string riga;
        if (!std::getline(stat, riga)) continue;
        // "pid (comm) state ppid ...": the name may hold blanks and parentheses.
        const auto chiusa = riga.rfind(')');
        if (chiusa == std::string::npos) continue;
        char stato = 0;
        int genitore = 0;
        if (std::sscanf(riga.c_str() + chiusa + 1, " %c %d", &stato, &genitore) != 2) continue;
        mappa[std::stoi(nome)] = genitore;
    }
    return mappa;
}

std::string nome_processo(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string nome;
    std::getline(comm, nome);
    return nome;
}

// The web process under WebKitWebDriver's tree: the program's WebKitWebProcess child.
std::optional<pid_t> processo_pagina(pid_t radice) {
    const auto mappa = genitori();
    for (const auto& [pid, _] : mappa) {
        if (nome_processo(pid) != "WebKitWebProces") continue;
        for (pid_t su = pid; su > 1;) {
            const auto trovato = mappa.find(su);
            if (trovato == mappa.end()) break;
            su = trovato->second;
            if (su == radice) return pid;
        }
    }
    return std::nullopt;
}

// The program's output of `comando`, one line after the other; Tesseract on one thread, since
// its OpenMP threads crawl on a loaded machine.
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

bool contiene_tutti(const std::string& letto, const std::vector<std::string>& attesi) {
    return std::ranges::all_of(attesi, [&](const std::string& a) { return contiene(letto, a); });
}

// What Tesseract reads in a picture of the X display, blanks dropped and ASCII letters in capitals
// (the panel's headings are drawn in capitals). WebDriver ends its session when the page's process
// dies, so the page loaded anew is read from the screen, as a user reads it. The picture is read up
// to three ways, each of which reads what the others miss, until all of `attesi` are read: as a
// column of lines, as one block (long lines whole), and turned to black and white (what lies under
// a modal dialog's veil, and the dialog's own text).
std::string letto_sullo_schermo(const AmbienteFinestra& ambiente, const fs::path& png,
                                const std::vector<std::string>& attesi) {
    struct Lettura {
        std::vector<std::string> soglia;
        std::string psm;
    };
    const Lettura letture[] = {{{}, "4"}, {{}, "6"}, {{"-threshold", "55%"}, "4"}};
    // In the test's own folder: the screenshots folder is shared by the tests running beside it.
    const auto grande = ambiente.cartella() / "tmp" / "schermo-grande.png";
    std::string compatto;
    for (const auto& lettura : letture) {
        std::vector<std::string> converti{"convert", png.string(),  "-resize",
                                          "300%",    "-colorspace", "Gray"};
        converti.insert(converti.end(), lettura.soglia.begin(), lettura.soglia.end());
        converti.push_back(grande.string());
        uscita(ambiente, converti);
        for (const unsigned char c : uscita(ambiente, {"tesseract", grande.string(), "-", "-l",
                                                       "ita", "--psm", lettura.psm})) {
            if (!std::isspace(c)) compatto += static_cast<char>(std::toupper(c));
        }
        // Tesseract sometimes reads one long dash as two.
        for (auto doppio = compatto.find("——"); doppio != std::string::npos;
             doppio = compatto.find("——", doppio)) {
            compatto.erase(doppio, std::string_view("—").size());
        }
        compatto += '|';
        if (contiene_tutti(compatto, attesi)) break;
    }
    return compatto;
}

// Ends the page's process as a crash ends it.
bool arresta_pagina(SessioneWebDriver& s) {
    const auto pagina = processo_pagina(s.driver().pid());
    EXPECT_TRUE(pagina) << "no web process under the driver";
    if (!pagina) return false;
    EXPECT_EQ(::kill(*pagina, SIGKILL), 0);
    return true;
}

// Whether two pictures hold the same pixels.
bool stessi_pixel(const AmbienteFinestra& ambiente, const fs::path& uno, const fs::path& altro) {
    Processo confronto({"compare", "-metric", "AE", uno.string(), altro.string(), "null:"},
                       ambiente.ambiente());
    return confronto.fine() == 0;
}

// Waits until the screen shows each of `attesi` (without blanks) and none of `sparendi`;
// answers what it read last. The picture stays in the screenshots folder as `nome`. While the
// screen still shows the picture `finche_uguale_a` (the dead page's last frame stays until the
// new page draws), it is not read: reading takes long on a busy machine.
std::string leggi_fino_a(const AmbienteFinestra& ambiente, const std::string& nome,
                         const std::vector<std::string>& attesi,
                         const std::optional<fs::path>& finche_uguale_a = std::nullopt,
                         const std::vector<std::string>& sparendi = {}) {
    const auto png = cartella_schermate() / (nome + "-xvfb.png");
    const auto scadenza = std::chrono::steady_clock::now() + ATTESA_LUNGA;
    std::string letto;
    for (;;) {
        std::this_thread::sleep_for(500ms);
        const bool scaduto = std::chrono::steady_clock::now() > scadenza;
        if (!ambiente.fotografa(png)) {
            if (scaduto) break;
            continue;
        }
        if (finche_uguale_a && !scaduto && stessi_pixel(ambiente, png, *finche_uguale_a)) continue;
        letto = letto_sullo_schermo(ambiente, png, attesi);
        const bool sparito = std::ranges::none_of(
            sparendi, [&](const std::string& testo) { return contiene(letto, testo); });
        if (contiene_tutti(letto, attesi) && sparito) return letto;
        if (scaduto) break;
    }
    ADD_FAILURE() << stato_del_display(ambiente, "the restored page on the screen (" + nome + ")");
    return letto;
}

// Ends the page's process as a crash would and waits until the screen shows `attesi`.
std::string arresta_e_leggi(SessioneWebDriver& s, const AmbienteFinestra& ambiente,
                            const std::string& nome, const std::vector<std::string>& attesi) {
    const auto prima = ambiente.cartella() / "tmp" / "prima-dell-arresto.png";
    if (!ambiente.fotografa(prima)) ADD_FAILURE() << "no picture of the screen before the crash";
    if (!arresta_pagina(s)) return {};
    return leggi_fino_a(ambiente, nome, attesi, prima);
}

// What the document screen shows of the review.
const std::string REVISIONE = R"js(({
    titolo: testo(".titolo-pannello"),
    documento: testo(".file-nome"),
    coperte_a_mano: testo("#coperture-titolo"),
    manuali: document.querySelectorAll(".copertura.manuale").length,
    scoperte: document.querySelectorAll(".entita-scoperta").length,
    caselle: [...document.querySelectorAll(".voce-entita input")].map((c) => c.checked),
    email_scoperta: document.querySelector(".colonna-laterale")?.innerText.includes("Indirizzo email — 0 di 1"),
    annulla: [...document.querySelectorAll("button")].find((b) => b.textContent.includes("Annulla"))?.disabled ?? null,
    avviso: testo(".avviso-ripresa span"),
    errore: testo(".barra-errore span"),
}))js";

TEST(Ripresa, ACrashedPageComesBackToTheDocumentWithItsReviewAndSaysSo) {
    AmbienteFinestra ambiente;
    const auto atto = ambiente.cartella() / "home" / "Urteil FE240117.pdf";
    fixture::scrivi_file(
        atto, fixture::pdf_semplice({
                  {.contenuto = fixture::testo_latino(72, 760, "Bezirksgericht Zürich") +
                                fixture::testo_in(72, 730, "Herr Hans Muster, Bahnhofstrasse 12") +
                                fixture::testo_in(72, 680, "E-Mail: hans.muster@example.ch")},
                  {.contenuto = fixture::testo_in(72, 760, "Seite zwei")},
              }));
    auto sessione = SessioneWebDriver::avvia(ambiente, {}, {VELOCARTA_ESEGUIBILE, {atto.string()}});
    ASSERT_TRUE(sessione) << sessione.error();
    auto& s = **sessione;
    ASSERT_TRUE(s.esegui(SCEGLI_ITALIANO));
    ASSERT_TRUE(s.esegui(attendi_in_pagina(ANALISI_FINITA)));
    ASSERT_TRUE(s.esegui(CLIC_EMAIL));
    ASSERT_TRUE(s.esegui(attendi_in_pagina("document.querySelector('.entita-scoperta')")));
    ASSERT_TRUE(s.esegui(disegna_area(0.2, 0.25, 0.6, 0.3)));
    const auto prima = s.esegui(attendi_in_pagina(
        "document.querySelector('.copertura.manuale') || document.querySelector('.barra-errore')",
        REVISIONE));
    ASSERT_TRUE(prima) << prima.error();
    ASSERT_TRUE((*prima)["errore"].is_null()) << *prima;
    ASSERT_EQ((*prima)["manuali"], 1) << *prima;
    ASSERT_TRUE((*prima)["avviso"].is_null()) << *prima;
    ASSERT_EQ((*prima)["email_scoperta"], true) << *prima;
    conserva(s, ambiente, "ripresa-documento-prima");

    // The rejected address's box counts none of its one finding as covered.
    const std::vector<std::string> attesi{"RIAVVIATADOPOUNERRORE", "URTEILFE240117.PDF",
                                          "EMAIL—0DI1", "COPERTEAMANO(1)"};
    const auto letto = arresta_e_leggi(s, ambiente, "ripresa-documento", attesi);
    for (const auto& atteso : attesi)
        EXPECT_TRUE(contiene(letto, atteso)) << atteso << ": " << letto;
    EXPECT_FALSE(contiene(letto, "NESSUNDOCUMENTOAPERTO")) << letto;
}

TEST(Ripresa, ACrashedPageComesBackToTheBatchScreenWithItsRows) {
    AmbienteFinestra ambiente;
    const auto home = ambiente.cartella() / "home";
    for (const std::string lettera : {"A", "B"}) {
        fixture::scrivi_file(home / ("Verfuegung " + lettera + ".pdf"),
                             fixture::pdf_semplice({{.contenuto = fixture::testo_in(
                                                         72, 760, "Verfügung " + lettera)}}));
    }
    auto sessione = SessioneWebDriver::avvia(ambiente, {}, {VELOCARTA_ESEGUIBILE, {}});
    ASSERT_TRUE(sessione) << sessione.error();
    auto& s = **sessione;
    ASSERT_TRUE(s.esegui(SCEGLI_ITALIANO));
    const auto principale = trova_finestra(ambiente.display(), "Velocarta");
    ASSERT_TRUE(principale);
    ASSERT_TRUE(s.esegui(clicca_bottone("Più documenti…", ".barra")));
    ASSERT_TRUE(s.esegui(attendi_in_pagina("document.querySelector('.modale-blocco')")));
    std::vector<unsigned long> risposti;
    for (const char* bottone : {"Scegli i documenti…", "Aggiungi altri…"}) {
        ASSERT_TRUE(s.esegui(clicca_bottone(bottone, ".modale-blocco")));
        const auto dialogo = DialogoGtk::attendi(ambiente, principale->id, risposti);
        ASSERT_TRUE(dialogo) << dialogo.error();
        risposti.push_back(dialogo->id());
        const char* nome = risposti.size() == 1 ? "Verfuegung A.pdf" : "Verfuegung B.pdf";
        ASSERT_TRUE(dialogo->scegli_file((home / nome).string())) << dialogo->errore();
        const auto presa = s.esegui(attendi_in_pagina(
            "document.querySelectorAll('.tabella-blocco tr').length === " +
                std::to_string(risposti.size()) + " || document.querySelector('.errore-blocco')",
            "document.querySelectorAll('.tabella-blocco tr').length"));
        if (!presa) conserva(s, ambiente, "ripresa-blocco-presa");
        ASSERT_TRUE(presa) << presa.error();
    }
    const std::string righe =
        "[...document.querySelectorAll('.tabella-blocco tr')].map((r) => "
        "r.textContent.replace(/\\s+/g, ' ').trim())";
    const auto prima = s.esegui(
        attendi_in_pagina("document.querySelectorAll('.tabella-blocco tr').length === 2 || "
                          "document.querySelector('.errore-blocco')",
                          righe));
    ASSERT_TRUE(prima) << prima.error();
    ASSERT_EQ(prima->size(), 2u) << *prima;
    conserva(s, ambiente, "ripresa-blocco-prima");

    const std::vector<std::string> attesi{"RIAVVIATADOPOUNERRORE", "VERFUEGUNGA.PDF",
                                          "VERFUEGUNGB.PDF"};
    const auto letto = arresta_e_leggi(s, ambiente, "ripresa-blocco", attesi);
    for (const auto& atteso : attesi)
        EXPECT_TRUE(contiene(letto, atteso)) << atteso << ": " << letto;
}

// A one-page act as the other tests open it.
std::string atto(const std::string& riga, int pagine = 1) {
    std::vector<fixture::PaginaFixture> fogli;
    for (int p = 0; p < pagine; ++p) {
        fogli.push_back({.contenuto = fixture::testo_latino(72, 760, "Bezirksgericht Zürich") +
                                      fixture::testo_in(72, 730, riga)});
    }
    return fixture::pdf_semplice(fogli);
}

// Waits until `percorso` exists, as long as an export of several pages takes on a loaded machine.
bool attendi_file(const fs::path& percorso) {
    const auto scadenza = std::chrono::steady_clock::now() + ATTESA_LUNGA;
    while (!fs::exists(percorso)) {
        if (std::chrono::steady_clock::now() > scadenza) return false;
        std::this_thread::sleep_for(200ms);
    }
    return true;
}

// The program started on `documento` (named on its command line) and driven in Italian, with its
// main window; a failure is reported and leaves the session empty.
struct ProgrammaAvviato {
    std::unique_ptr<SessioneWebDriver> sessione;
    unsigned long principale = 0;
};

ProgrammaAvviato avvia_con(const AmbienteFinestra& ambiente, std::vector<std::string> argomenti) {
    auto sessione =
        SessioneWebDriver::avvia(ambiente, {}, {VELOCARTA_ESEGUIBILE, std::move(argomenti)});
    if (!sessione) {
        ADD_FAILURE() << sessione.error();
        return {};
    }
    const auto italiano = (*sessione)->esegui(SCEGLI_ITALIANO);
    const auto principale = trova_finestra(ambiente.display(), "Velocarta");
    if (!italiano || !principale) {
        ADD_FAILURE() << "no window, or no language chosen";
        return {};
    }
    return {std::move(*sessione), principale->id};
}

ProgrammaAvviato avvia_su(const AmbienteFinestra& ambiente, const fs::path& documento) {
    return avvia_con(ambiente, {documento.string()});
}

// What the user does with the question asked again.
enum class Risposta : std::uint8_t { annulla_e_apri_altro, digita_password };

// The page had asked for a password when its process died: the restored page asks again for the
// document that waits, and after the user's answer, typed or cancelled, the next opening works.
void dopo_arresto_col_dialogo_password(Risposta risposta, const std::string& nome) {
    AmbienteFinestra ambiente;
    const auto home = ambiente.cartella() / "home";
    const auto chiaro = ambiente.cartella() / "tmp" / "chiaro.pdf";
    const auto protetto = home / "Verfuegung geheim.pdf";
    // Names and lines without figures, which Tesseract reads surely in the toolbar's type.
    const auto altro = home / "Urteil Beispiel.pdf";
    fixture::scrivi_file(chiaro, atto("Herr Hans Muster, Bahnhofstrasse"));
    fixture::scrivi_file(altro, atto("Frau Anna Beispiel, Seestrasse"));
    uscita(ambiente, {"qpdf", "--encrypt", "geheim", "owner", "256", "--", chiaro.string(),
                      protetto.string()});
    ASSERT_TRUE(fs::exists(protetto)) << "qpdf wrote no encrypted copy";
    const auto programma = avvia_su(ambiente, protetto);
    ASSERT_TRUE(programma.sessione);
    auto& s = *programma.sessione;
    ASSERT_TRUE(s.esegui(attendi_in_pagina(
        "document.querySelector('[aria-modal] input[type=password]') === document.activeElement")));
    const auto apri = s.esegui(centro_di("Apri PDF…", ".barra"));
    ASSERT_TRUE(apri) << apri.error();
    conserva(s, ambiente, nome + "-prima");

    const std::vector<std::string> domanda{"PASSWORDDELPDF", "PROTETTODAUN",
                                           "RIAVVIATADOPOUNERRORE"};
    const auto letto = arresta_e_leggi(s, ambiente, nome, domanda);
    for (const auto& atteso : domanda)
        EXPECT_TRUE(contiene(letto, atteso)) << atteso << ": " << letto;

    // The password field has the focus again: the answer is typed as a user types it.
    const TastieraX11 tastiera(ambiente, programma.principale);
    std::vector<std::string> aperto{"VERFUEGUNGGEHEIM.PDF", "BAHNHOFSTRASSE"};
    if (risposta == Risposta::digita_password) {
        ASSERT_TRUE(tastiera.premi({"g", "e", "h", "e", "i", "m", "Return"}));
    } else {
        ASSERT_TRUE(tastiera.premi({"Escape"}));
        aperto = {"URTEILBEISPIEL.PDF", "SEESTRASSE"};
        ASSERT_TRUE(tastiera.clicca((*apri)["x"], (*apri)["y"]));
        const auto dialogo = DialogoGtk::attendi(ambiente, programma.principale);
        ASSERT_TRUE(dialogo) << dialogo.error();
        ASSERT_TRUE(dialogo->scegli_file(altro.string())) << dialogo->errore();
    }
    const auto dopo = leggi_fino_a(ambiente, nome + "-dopo", aperto);
    for (const auto& atteso : aperto) EXPECT_TRUE(contiene(dopo, atteso)) << atteso << ": " << dopo;
    EXPECT_FALSE(contiene(dopo, "ASPETTALASUAPASSWORD")) << dopo;
}

TEST(Ripresa, ACrashWithThePasswordDialogOpenAsksAgainAndItsCancelLetsAnotherPdfOpen) {
    dopo_arresto_col_dialogo_password(Risposta::annulla_e_apri_altro, "ripresa-password-annulla");
}

TEST(Ripresa, ACrashWithThePasswordDialogOpenAsksAgainAndThePasswordTypedOpensTheDocument) {
    dopo_arresto_col_dialogo_password(Risposta::digita_password, "ripresa-password-digitata");
}

// The page asked for an export and died before its answer came: while the file was written, or
// while the save dialog was still open, which the user confirms afterwards. The file is written
// and the page loaded anew names it and its folder.
void esportazione_oltre_arresto(bool dialogo_aperto, int pagine, const std::string& nome) {
    AmbienteFinestra ambiente;
    const auto home = ambiente.cartella() / "home";
    const auto originale = home / "Urteil FE240117.pdf";
    fixture::scrivi_file(originale, atto("Herr Hans Muster, Bahnhofstrasse 12", pagine));
    const auto scritto = home / "Urteil FE240117-redatto.pdf";
    const auto programma = avvia_su(ambiente, originale);
    ASSERT_TRUE(programma.sessione);
    auto& s = *programma.sessione;
    const auto analizzato =
        s.esegui(attendi_in_pagina(ANALISI_FINITA, "testo('.barra-errore span')"));
    ASSERT_TRUE(analizzato) << analizzato.error();
    ASSERT_TRUE(analizzato->is_null()) << *analizzato;
    ASSERT_TRUE(s.esegui(clicca_bottone("Esporta…", ".barra")));
    const auto dialogo = DialogoGtk::attendi(ambiente, programma.principale);
    ASSERT_TRUE(dialogo) << dialogo.error();
    conserva(s, ambiente, nome + "-prima");

    std::string letto;
    const std::vector<std::string> esportato{
        // The folder closes the line; Tesseract at times drops the slash or the stop around it.
        "RIAVVIATADOPOUNERRORE", "ULTIMOEXPORT:", "URTEILFE240117-REDATTO.PDF", "HOME"};
    if (dialogo_aperto) {
        // The page comes back while the dialog still waits, and shows the export as running.
        // The dialog is moved aside for the page to be read, as a user drags it.
        ASSERT_TRUE(dialogo->esegui(
            {"windowmove", "--sync", std::to_string(dialogo->id()), "1400", "900"}));
        const auto prima = arresta_e_leggi(s, ambiente, nome + "-dialogo",
                                           {"RIAVVIATADOPOUNERRORE", "EXPORTINCORSO"});
        EXPECT_TRUE(contiene(prima, "RIAVVIATADOPOUNERRORE")) << prima;
        EXPECT_TRUE(contiene(prima, "EXPORTINCORSO")) << prima;
        EXPECT_FALSE(contiene(prima, "ULTIMOEXPORT")) << prima;
        ASSERT_TRUE(dialogo->conferma()) << dialogo->errore();
        letto = leggi_fino_a(ambiente, nome, esportato);
    } else {
        ASSERT_TRUE(dialogo->conferma()) << dialogo->errore();
        letto = arresta_e_leggi(s, ambiente, nome, esportato);
    }
    for (const auto& atteso : esportato)
        EXPECT_TRUE(contiene(letto, atteso)) << atteso << ": " << letto;
    EXPECT_FALSE(contiene(letto, "EXPORTINCORSO")) << letto;
    EXPECT_TRUE(attendi_file(scritto));
    const auto informazioni = uscita(ambiente, {"pdfinfo", scritto.string()});
    EXPECT_NE(informazioni.find(fmt::format("Pages:           {}\n", pagine)), std::string::npos)
        << "the whole file was written: " << informazioni;
}

TEST(Ripresa, AnExportWhoseFileIsWrittenAfterTheCrashIsNamedOnTheRestoredPage) {
    // Pages enough that the file is still being written when the page dies.
    esportazione_oltre_arresto(false, 6, "ripresa-export-in-corso");
}

TEST(Ripresa, ASaveDialogConfirmedAfterTheCrashExportsAndTheRestoredPageNamesTheFile) {
    esportazione_oltre_arresto(true, 1, "ripresa-export-dialogo");
}

// The export options opened and 300 dpi chosen; `scelta` is the resolution's list.
constexpr std::string_view SCEGLI_300_DPI = R"js(
        document.querySelector(".opzioni-export").open = true;
        const scelta = document.querySelector(".opzioni-export select");
        scelta.value = "300";
        scelta.dispatchEvent(new Event("change", {bubbles: true}));
)js";

// The resolution chosen in the export options and the page mode come back with the page, as
// the maximum-privacy switch does; the next export is made at that resolution.
TEST(Ripresa, TheExportResolutionAndThePageModeComeBackAfterACrash) {
    AmbienteFinestra ambiente;
    const auto home = ambiente.cartella() / "home";
    const auto originale = home / "Urteil FE240117.pdf";
    fixture::scrivi_file(originale, atto("Herr Hans Muster, Bahnhofstrasse 12"));
    const auto scritto = home / "Urteil FE240117-redatto.pdf";
    const auto programma = avvia_su(ambiente, originale);
    ASSERT_TRUE(programma.sessione);
    auto& s = *programma.sessione;
    ASSERT_TRUE(s.esegui(attendi_in_pagina(ANALISI_FINITA)));
    // The back end keeps what the page reports once it has answered the report: a page killed
    // before that comes back to what was reported last.
    ASSERT_TRUE(s.esegui(ANNOTA_CHIAMATE, json::array({"ingresso_schermata"})));
    const auto scelto = s.esegui(std::string(SCEGLI_300_DPI) + R"js(
        document.body.dispatchEvent(new KeyboardEvent("keydown", {key: "r", bubbles: true}));
        await new Promise((fatto) => requestAnimationFrame(() => requestAnimationFrame(fatto)));
        return {
            dpi: scelta.value,
            modo: document.querySelector('.barra-pagina [aria-pressed="true"]')?.dataset.modo ?? null,
        };
    )js");
    ASSERT_TRUE(scelto) << scelto.error();
    ASSERT_EQ(*scelto, json({{"dpi", "300"}, {"modo", "area"}}));
    const auto riferito = s.esegui(attendi_in_pagina(
        "window.__risposte.some((r) => r.dpi === 300 && r.modo === 'area')", "true",
        "the back end's answer to the page's report of 300 dpi and area mode"));
    ASSERT_TRUE(riferito) << riferito.error();
    const auto esporta = s.esegui(centro_di("Esporta…", ".barra"));
    ASSERT_TRUE(esporta) << esporta.error();
    conserva(s, ambiente, "ripresa-opzioni-prima");

    // Area mode shows its reminder under the page tools.
    const std::vector<std::string> attesi{"RIAVVIATADOPOUNERRORE", "TRASCINASOPRA"};
    const auto letto = arresta_e_leggi(s, ambiente, "ripresa-opzioni", attesi);
    for (const auto& atteso : attesi)
        EXPECT_TRUE(contiene(letto, atteso)) << atteso << ": " << letto;

    const TastieraX11 tastiera(ambiente, programma.principale);
    ASSERT_TRUE(tastiera.clicca((*esporta)["x"], (*esporta)["y"]));
    const auto dialogo = DialogoGtk::attendi(ambiente, programma.principale);
    ASSERT_TRUE(dialogo) << dialogo.error();
    ASSERT_TRUE(dialogo->conferma()) << dialogo->errore();
    ASSERT_TRUE(attendi_file(scritto));
    const auto report = leggi_fino_a(ambiente, "ripresa-opzioni-report", {"PDFESPORTATO"});
    EXPECT_TRUE(contiene(report, "PDFESPORTATO")) << report;
    // Poppler, not the engine that wrote it, tells the resolution of the page's picture.
    const auto immagini = uscita(ambiente, {"pdfimages", "-list", scritto.string()});
    std::istringstream righe(immagini);
    std::string riga;
    std::vector<std::string> ppi;
    for (int n = 0; std::getline(righe, riga); ++n) {
        if (n < 2) continue;  // the heading and its rule
        std::istringstream colonne(riga);
        std::vector<std::string> campi{std::istream_iterator<std::string>(colonne), {}};
        if (campi.size() > 12) ppi.push_back(campi[12]);
    }
    EXPECT_EQ(ppi, std::vector<std::string>{"300"}) << immagini;
}

// Acts named "<stem> A.pdf", "<stem> B.pdf", …, "<stem> AA.pdf", … (letters, which Tesseract
// reads surely) packed with Info-ZIP's zip into `zip`, as a user packs them.
void archivio(const AmbienteFinestra& ambiente, const fs::path& zip, const std::string& stem,
              int quanti, int pagine) {
    std::vector<std::string> comando{"zip", "-j", "-q", zip.string()};
    for (int n = 0; n < quanti; ++n) {
        std::string lettere(1, static_cast<char>('A' + n % 26));
        if (n >= 26) lettere.insert(lettere.begin(), static_cast<char>('A' + n / 26 - 1));
        const auto file = ambiente.cartella() / "tmp" / fmt::format("{} {}.pdf", stem, lettere);
        fixture::scrivi_file(file, atto(fmt::format("Herr Hans Muster, Seestrasse {}", n), pagine));
        comando.push_back(file.string());
    }
    uscita(ambiente, comando);
    ASSERT_TRUE(fs::exists(zip)) << "zip wrote no archive";
}

// The page dies right after the user chose what to open in "Apri PDF…": the page loaded anew
// shows the opening and then what it opened, as the page that asked would have.
std::string arresto_dopo_la_scelta(const fs::path& scelto, const std::vector<std::string>& attesi,
                                   const AmbienteFinestra& ambiente, const std::string& nome) {
    const auto programma = avvia_con(ambiente, {});
    if (!programma.sessione) return {};
    auto& s = *programma.sessione;
    if (!s.esegui(clicca_bottone("Apri PDF…", ".barra"))) {
        ADD_FAILURE() << "no button Apri PDF…";
        return {};
    }
    const auto dialogo = DialogoGtk::attendi(ambiente, programma.principale);
    if (!dialogo) {
        ADD_FAILURE() << dialogo.error();
        return {};
    }
    if (!dialogo->scegli_file(scelto.string())) {
        ADD_FAILURE() << dialogo->errore();
        return {};
    }
    if (!arresta_pagina(s)) return {};
    const auto letto = leggi_fino_a(ambiente, nome, attesi);
    for (const auto& atteso : attesi)
        EXPECT_TRUE(contiene(letto, atteso)) << atteso << ": " << letto;
    return letto;
}

TEST(Ripresa, ACrashJustAfterAPdfWasChosenShowsTheDocumentItOpened) {
    AmbienteFinestra ambiente;
    const auto scelto = ambiente.cartella() / "home" / "Urteil Beispiel.pdf";
    fixture::scrivi_file(scelto, atto("Frau Anna Beispiel, Seestrasse", 29));
    const auto letto = arresto_dopo_la_scelta(
        scelto, {"RIAVVIATADOPOUNERRORE", "URTEILBEISPIEL.PDF"}, ambiente, "ripresa-apertura-pdf");
    EXPECT_FALSE(contiene(letto, "NESSUNDOCUMENTOAPERTO")) << letto;
}

TEST(Ripresa, ACrashJustAfterAZipWasChosenShowsTheBatchItMade) {
    AmbienteFinestra ambiente;
    const auto scelto = ambiente.cartella() / "home" / "Akten.zip";
    archivio(ambiente, scelto, "Verfuegung", 5, 1);
    arresto_dopo_la_scelta(scelto, {"VERFUEGUNGA.PDF", "VERFUEGUNGE.PDF"}, ambiente,
                           "ripresa-apertura-zip");
}

// The folders the batch export made in the home folder, and the PDFs in them.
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

// The page dies while the batch is prepared: the restored screen offers the stop while the
// preparation runs and every action once it ends. It dies again with the batch's folder dialog
// open: the folder the user chooses afterwards reaches the restored page, which asks whether to
// export, with the focus in its question, and exports.
TEST(Ripresa, ABatchPreparedAndItsFolderChosenAcrossCrashesGoesOnToItsExport) {
    // Enough acts that the preparation still runs when the page comes back.
    constexpr int QUANTI = 30;
    AmbienteFinestra ambiente;
    const auto home = ambiente.cartella() / "home";
    const auto zip = ambiente.cartella() / "tmp" / "Akten.zip";
    archivio(ambiente, zip, "Verfuegung", QUANTI, 4);
    const auto programma = avvia_con(ambiente, {});
    ASSERT_TRUE(programma.sessione);
    auto& s = *programma.sessione;
    ASSERT_TRUE(s.esegui(clicca_bottone("Più documenti…", ".barra")));
    ASSERT_TRUE(s.esegui(attendi_in_pagina("document.querySelector('.modale-blocco')")));
    ASSERT_TRUE(s.esegui(clicca_bottone("Scegli i documenti…", ".modale-blocco")));
    std::vector<unsigned long> risposti;
    {
        const auto dialogo = DialogoGtk::attendi(ambiente, programma.principale);
        ASSERT_TRUE(dialogo) << dialogo.error();
        risposti.push_back(dialogo->id());
        ASSERT_TRUE(dialogo->scegli_file(zip.string())) << dialogo->errore();
    }
    const auto presi = s.esegui(attendi_in_pagina(
        "document.querySelectorAll('.tabella-blocco tr').length === " + std::to_string(QUANTI) +
            " || document.querySelector('.errore-blocco')",
        "document.querySelectorAll('.tabella-blocco tr').length"));
    ASSERT_TRUE(presi) << presi.error();
    ASSERT_EQ(*presi, QUANTI);
    // Where the export button stands; the restored screen lays the batch out the same way.
    const auto esporta = s.esegui(centro_di("Esporta i documenti pronti…", ".modale-blocco"));
    ASSERT_TRUE(esporta) << esporta.error();
    ASSERT_TRUE(s.esegui(clicca_bottone("Prepara i documenti", ".modale-blocco")));
    ASSERT_TRUE(s.esegui(
        attendi_in_pagina("[...document.querySelectorAll('.modale-blocco button')].some((b) => "
                          "b.textContent.trim() === 'Ferma dopo questo documento')")));
    conserva(s, ambiente, "ripresa-preparazione-prima");

    // The notice tells the restored page from the dead one's last picture.
    const std::vector<std::string> durante_attesi{"RIAVVIATADOPOUNERRORE",
                                                  "FERMADOPOQUESTODOCUMENTO"};
    const auto durante = arresta_e_leggi(s, ambiente, "ripresa-preparazione", durante_attesi);
    for (const auto& atteso : durante_attesi)
        EXPECT_TRUE(contiene(durante, atteso)) << atteso << ": " << durante;
    // Once the preparation ends the stop gives way to the batch's actions: the export button
    // takes the real pointer's click and asks for a folder. The last row may be drawn a moment
    // before the page hears that the preparation ended, as on a page that never died.
    const auto pronti = fmt::format("{}PRONTI", QUANTI);
    const auto dopo = leggi_fino_a(ambiente, "ripresa-preparazione-finita", {pronti}, std::nullopt,
                                   {"FERMADOPOQUESTODOCUMENTO"});
    EXPECT_TRUE(contiene(dopo, pronti)) << dopo;
    EXPECT_FALSE(contiene(dopo, "FERMADOPOQUESTODOCUMENTO")) << dopo;
    const TastieraX11 tastiera(ambiente, programma.principale);
    ASSERT_TRUE(tastiera.clicca((*esporta)["x"], (*esporta)["y"]));
    const auto cartella = DialogoGtk::attendi(ambiente, programma.principale, risposti);
    ASSERT_TRUE(cartella) << cartella.error();

    // The dialog is moved aside for the page to be read, as a user drags it.
    ASSERT_TRUE(
        cartella->esegui({"windowmove", "--sync", std::to_string(cartella->id()), "1400", "900"}));
    const auto ripreso =
        arresta_e_leggi(s, ambiente, "ripresa-cartella-dialogo", {"RIAVVIATADOPOUNERRORE", pronti});
    EXPECT_TRUE(contiene(ripreso, "RIAVVIATADOPOUNERRORE")) << ripreso;
    // The home folder, chosen by the dialog's accept button (its mnemonic).
    ASSERT_TRUE(cartella->esegui({"key", "alt+Home"}));
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(cartella->esegui({"key", "alt+o"}));
    const auto domanda = leggi_fino_a(ambiente, "ripresa-cartella-domanda", {"ESPORTAREILBLOCCO"});
    EXPECT_TRUE(contiene(domanda, "ESPORTAREILBLOCCO")) << domanda;
    // The question's first control ("Annulla") has the focus: the next one exports.
    ASSERT_TRUE(tastiera.premi({"Tab", "Return"}));
    const auto scadenza = std::chrono::steady_clock::now() + ATTESA_LUNGA;
    while (esportati_dal_blocco(home).size() < QUANTI &&
           std::chrono::steady_clock::now() < scadenza) {
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_EQ(esportati_dal_blocco(home).size(), static_cast<std::size_t>(QUANTI));
    leggi_fino_a(ambiente, "ripresa-cartella-esportato", {"RAPPORTO-VELOCARTA.CSV"});
}

// The page dies a moment into the export of a long document at 300 dpi: the page loaded anew
// shows the document exporting from its first screen, with the focus on its first control, and
// names the file once it is written.
TEST(Ripresa, ALongExportShowsItsDocumentExportingFromTheRestoredPagesFirstScreen) {
    constexpr int PAGINE = 120;
    AmbienteFinestra ambiente;
    const auto home = ambiente.cartella() / "home";
    const auto originale = home / "Urteil FE240117.pdf";
    // Each page under a fine grey raster, as a plan or a scanned form's screen is drawn: one
    // form drawn on every page, slow to render at 300 dpi.
    std::string raster = "0.85 g\n";
    for (int y = 0; y < 180; ++y) {
        for (int x = 0; x < 120; ++x) {
            raster += fmt::format("{} {} 2 2 re\n", 40 + x * 4.3, 100 + y * 3.3);
        }
    }
    raster += "f\n";
    fixture::CostruttorePdf costruttore;
    costruttore.imposta(1, "null");
    costruttore.imposta(2, "null");
    const int figura = fixture::aggiungi_form_xobject(costruttore, raster, {0, 0, 595, 842});
    std::vector<fixture::PaginaFixture> fogli;
    for (int p = 0; p < PAGINE; ++p) {
        fogli.push_back({.contenuto = fixture::disegna_form_xobject("Fg") +
                                      fixture::testo_latino(72, 760, "Bezirksgericht Zürich") +
                                      fixture::testo_in(72, 730, "Frau Anna Beispiel, Seestrasse"),
                         .risorse_extra = fmt::format("/XObject << /Fg {} 0 R >>", figura)});
    }
    fixture::scrivi_file(originale, fixture::pdf_semplice(fogli, "", std::move(costruttore)));
    const auto scritto = home / "Urteil FE240117-redatto.pdf";
    const auto programma = avvia_su(ambiente, originale);
    ASSERT_TRUE(programma.sessione);
    auto& s = *programma.sessione;
    ASSERT_TRUE(s.esegui(attendi_in_pagina(ANALISI_FINITA)));
    ASSERT_TRUE(s.esegui(std::string(SCEGLI_300_DPI) + "return scelta.value;"));
    ASSERT_TRUE(s.esegui(clicca_bottone("Esporta…", ".barra")));
    const auto dialogo = DialogoGtk::attendi(ambiente, programma.principale);
    ASSERT_TRUE(dialogo) << dialogo.error();
    ASSERT_TRUE(dialogo->conferma()) << dialogo->errore();
    std::this_thread::sleep_for(1s);

    const std::vector<std::string> attesi{"RIAVVIATADOPOUNERRORE", "URTEILFE240117.PDF",
                                          "EXPORTINCORSO"};
    const auto letto = arresta_e_leggi(s, ambiente, "ripresa-export-lungo", attesi);
    for (const auto& atteso : attesi)
        EXPECT_TRUE(contiene(letto, atteso)) << atteso << ": " << letto;
    // The first control, "Apri PDF…", has the focus: Return opens its dialog.
    const TastieraX11 tastiera(ambiente, programma.principale);
    ASSERT_TRUE(tastiera.premi({"Return"}));
    const auto apri = DialogoGtk::attendi(ambiente, programma.principale, {dialogo->id()});
    ASSERT_TRUE(apri) << apri.error();
    ASSERT_TRUE(apri->esegui({"key", "Escape"}));
    EXPECT_TRUE(attendi_file(scritto));
    const auto nominato = leggi_fino_a(ambiente, "ripresa-export-lungo-fine",
                                       {"ULTIMOEXPORT:", "URTEILFE240117-REDATTO.PDF"});
    EXPECT_TRUE(contiene(nominato, "URTEILFE240117-REDATTO.PDF")) << nominato;
}

}  // namespace
}  // namespace velocarta::prova
