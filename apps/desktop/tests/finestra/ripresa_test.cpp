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
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "finestra/ambiente_finestra.hpp"
#include "finestra/copioni_pagina.hpp"
#include "finestra/diagnosi.hpp"
#include "finestra/dialogo_gtk.hpp"
#include "finestra/finestra_x11.hpp"
#include "finestra/schermate.hpp"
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

// What Tesseract reads on the X display, blanks dropped and ASCII letters in capitals (the
// panel's headings are drawn in capitals). WebDriver ends its session when the
// page's process dies, so the page loaded anew is read from the screen, as a user reads it.
std::string letto_sullo_schermo(const AmbienteFinestra& ambiente, const fs::path& png) {
    if (!ambiente.fotografa(png)) return {};
    const auto grande = png.parent_path() / "schermo-grande.png";
    uscita(ambiente,
           {"convert", png.string(), "-resize", "300%", "-colorspace", "Gray", grande.string()});
    std::string compatto;
    for (const unsigned char c :
         uscita(ambiente, {"tesseract", grande.string(), "-", "-l", "ita", "--psm", "4"})) {
        if (!std::isspace(c)) compatto += static_cast<char>(std::toupper(c));
    }
    return compatto;
}

// Ends the page's process as a crash would and waits until the screen shows each of `attesi`
// (without blanks); answers what it read last. The picture stays in the screenshots folder as
// `nome`. The page loaded anew puts the work back once its analysis is over, so this waits as
// long as an analysis.
std::string arresta_e_leggi(SessioneWebDriver& s, const AmbienteFinestra& ambiente,
                            const std::string& nome, const std::vector<std::string>& attesi) {
    const auto pagina = processo_pagina(s.driver().pid());
    EXPECT_TRUE(pagina) << "no web process under the driver";
    if (!pagina) return {};
    EXPECT_EQ(::kill(*pagina, SIGKILL), 0);
    const auto png = cartella_schermate() / (nome + "-xvfb.png");
    const auto scadenza = std::chrono::steady_clock::now() + ATTESA_LUNGA;
    std::string letto;
    for (;;) {
        std::this_thread::sleep_for(500ms);
        letto = letto_sullo_schermo(ambiente, png);
        const bool tutti = std::ranges::all_of(
            attesi, [&](const std::string& a) { return letto.find(a) != std::string::npos; });
        if (tutti) return letto;
        if (std::chrono::steady_clock::now() > scadenza) {
            ADD_FAILURE() << stato_del_display(ambiente, "the restored page on the screen")
                          << "the program's last lines on standard error:\n"
                          << ultime_righe(s.driver().errori());
            return letto;
        }
    }
}

bool contiene(const std::string& letto, const std::string& testo) {
    return letto.find(testo) != std::string::npos;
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

}  // namespace
}  // namespace velocarta::prova
