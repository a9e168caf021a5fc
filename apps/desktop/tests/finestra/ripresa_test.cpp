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
#include "finestra/pagina_ripresa.hpp"
#include "finestra/schermate.hpp"
#include "finestra/tastiera_x11.hpp"
#include "finestra/webdriver.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::prova {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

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
// and the page loaded anew shows the export's report, as the page that asked would have.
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
    // The report's title and its first line: the page's own notes speak of the exported PDF too.
    const std::vector<std::string> esportato{"PDFESPORTATOFILE", "URTEILFE240117-REDATTO.PDF"};
    if (dialogo_aperto) {
        // The page comes back while the dialog still waits, and shows the export as running.
        // The dialog is moved aside for the page to be read, as a user drags it.
        ASSERT_TRUE(dialogo->esegui(
            {"windowmove", "--sync", std::to_string(dialogo->id()), "1400", "900"}));
        const auto prima = arresta_e_leggi(s, ambiente, nome + "-dialogo",
                                           {"RIAVVIATADOPOUNERRORE", "EXPORTINCORSO"});
        EXPECT_TRUE(contiene(prima, "RIAVVIATADOPOUNERRORE")) << prima;
        EXPECT_TRUE(contiene(prima, "EXPORTINCORSO")) << prima;
        EXPECT_FALSE(contiene(prima, "PDFESPORTATOFILE")) << prima;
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
    const auto report = leggi_fino_a(ambiente, "ripresa-opzioni-report", {"PDFESPORTATOFILE"});
    EXPECT_TRUE(contiene(report, "PDFESPORTATOFILE")) << report;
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
    // before the page hears that the preparation ended, as on a page that never died. On a busy
    // machine the preparation of the acts outlasts one long wait.
    const auto pronti = fmt::format("{}PRONTI", QUANTI);
    const auto dopo = leggi_fino_a(ambiente, "ripresa-preparazione-finita", {pronti}, std::nullopt,
                                   {"FERMADOPOQUESTODOCUMENTO"}, 3 * ATTESA_LUNGA);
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
// shows the document, and once the file is written the export's report, whose closing gives the
// focus back to the export button, as on a page that never died. (That it shows the export
// running from its first screen is the test after this one's.)
TEST(Ripresa, ALongExportEndsOnTheRestoredPageWithItsReportAndTheFocusOnTheExportButton) {
    AmbienteFinestra ambiente;
    auto lunga = avvia_esportazione_lunga(ambiente, 30);
    ASSERT_TRUE(lunga);
    auto& s = *lunga->programma.sessione;
    std::this_thread::sleep_for(1s);

    const std::vector<std::string> attesi{"RIAVVIATADOPOUNERRORE", "URTEILFE240117.PDF"};
    const auto letto = arresta_e_leggi(s, ambiente, "ripresa-export-lungo", attesi);
    for (const auto& atteso : attesi)
        EXPECT_TRUE(contiene(letto, atteso)) << atteso << ": " << letto;
    EXPECT_TRUE(attendi_file(lunga->scritto));
    const auto report = leggi_fino_a(ambiente, "ripresa-export-lungo-fine",
                                     {"PDFESPORTATOFILE", "URTEILFE240117-REDATTO.PDF"});
    EXPECT_TRUE(contiene(report, "PDFESPORTATOFILE")) << report;
    EXPECT_TRUE(contiene(report, "URTEILFE240117-REDATTO.PDF")) << report;
    // Escape closes the report; Return on the export button opens the next export's dialog.
    const TastieraX11 tastiera(ambiente, lunga->programma.principale);
    ASSERT_TRUE(tastiera.premi({"Escape"}));
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(tastiera.premi({"Return"}));
    const auto salva = DialogoGtk::attendi(ambiente, lunga->programma.principale, {lunga->dialogo});
    ASSERT_TRUE(salva) << salva.error();
    ASSERT_TRUE(salva->esegui({"key", "Escape"}));
}

// The user pages through the document while its long export runs, and the page dies: each page
// turn's render and words wait for the sessions the export holds, a worker of the short commands
// each, and the page loaded anew is answered beside them all. While the file is still being
// written it shows the document and the export running. (The last picture taken before the file
// was written is read afterwards: reading takes longer on a busy machine than the rest of the
// export.)
TEST(Ripresa, APageThatDiesAfterPagingThroughARunningExportComesBackBeforeTheFileIsWritten) {
    AmbienteFinestra ambiente;
    auto lunga = avvia_esportazione_lunga(ambiente, 30);
    ASSERT_TRUE(lunga);
    auto& s = *lunga->programma.sessione;
    const auto voltate = s.esegui(R"js(
        const avanti = () => document.querySelector('.barra-pagina button[aria-label="Successiva →"]');
        let volte = 0;
        for (; volte < 20 && avanti() && !avanti().disabled; volte += 1) {
            avanti().click();
            await new Promise((fatto) => setTimeout(fatto, 50));
        }
        return volte;
    )js");
    ASSERT_TRUE(voltate) << voltate.error();
    EXPECT_EQ(*voltate, 20);

    const auto png = cartella_schermate() / "ripresa-export-pagine-voltate-xvfb.png";
    ASSERT_TRUE(arresta_e_fotografa_fino_a(s, ambiente, png, lunga->scritto))
        << "the file was written before the page came back";
    const std::vector<std::string> attesi{"RIAVVIATADOPOUNERRORE", "URTEILFE240117.PDF",
                                          "EXPORTINCORSO"};
    const auto letto = letto_sullo_schermo(ambiente, png, attesi);
    for (const auto& atteso : attesi)
        EXPECT_TRUE(contiene(letto, atteso)) << atteso << ": " << letto;
    EXPECT_FALSE(contiene(letto, "NESSUNDOCUMENTOAPERTO")) << letto;
    EXPECT_TRUE(attendi_file(lunga->scritto));
    const auto fine = leggi_fino_a(ambiente, "ripresa-export-pagine-voltate-fine",
                                   {"PDFESPORTATOFILE", "URTEILFE240117-REDATTO.PDF"});
    EXPECT_TRUE(contiene(fine, "PDFESPORTATOFILE")) << fine;
}

}  // namespace
}  // namespace velocarta::prova
