// What a keyboard and a screen reader meet in the real window: the toolbar in every language at
// the window's width, Tab and Shift+Tab typed for real into every dialog (this WebKitGTK sends a
// Shift+Tab as the key "Unidentified" with the code "Tab"), the scrolling regions the keyboard
// reaches, the focus after a native file dialog, and axe-core run in the window on each screen.
// The screens are kept as pictures in the build tree for a person to look at.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "finestra/ambiente_finestra.hpp"
#include "finestra/copioni_pagina.hpp"
#include "finestra/dialogo_gtk.hpp"
#include "finestra/finestra_x11.hpp"
#include "finestra/processo.hpp"
#include "finestra/schermate.hpp"
#include "finestra/tastiera_x11.hpp"
#include "finestra/webdriver.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::prova {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Chooses the interface language as the selector does, once the fonts are in.
std::string scegli_lingua(const std::string& codice) {
    return R"js(
        const fine = Date.now() + 60000;
        while (!document.querySelector("select.scelta-lingua") && Date.now() < fine) {
            await new Promise((fatto) => setTimeout(fatto, 50));
        }
        const scelta = document.querySelector("select.scelta-lingua");
        scelta.value = )js" +
           json(codice).dump() + R"js(;
        scelta.dispatchEvent(new Event("change", {bubbles: true}));
        await document.fonts.ready;
        await new Promise((fatto) => requestAnimationFrame(() => requestAnimationFrame(fatto)));
        return document.documentElement.lang;
    )js";
}

// The toolbar as laid out: its rows (items whose centres differ are on different rows), where
// the export button ends, and the styles the narrower layouts change.
const char* const BARRA = R"js(
    await document.fonts.ready;
    await new Promise((fatto) => requestAnimationFrame(() => requestAnimationFrame(fatto)));
    const barra = document.querySelector(".barra");
    const centri = [...barra.children]
        .map((e) => e.getBoundingClientRect())
        .filter((r) => r.width > 0)
        .map((r) => r.top + r.height / 2)
        .sort((a, b) => a - b);
    let righe = 1;
    for (let i = 1; i < centri.length; ++i) if (centri[i] - centri[i - 1] > 8) righe += 1;
    const esporta = barra.querySelector(".esporta");
    return {
        larghezza: window.innerWidth,
        righe,
        destra: Math.round(esporta.getBoundingClientRect().right),
        esporta: esporta.textContent.trim(),
        spazio: getComputedStyle(barra.querySelector(".strumenti")).columnGap,
        ordine: getComputedStyle(esporta).order,
        separatore: getComputedStyle(barra.querySelector(".separatore")).display,
    };
)js";

// Focuses the button whose text is `etichetta` inside `dentro`, for a key to press it.
std::string metti_focus(const std::string& etichetta, const std::string& dentro = "body") {
    return "const b = [...document.querySelector(" + json(dentro).dump() +
           ").querySelectorAll('button')].find((b) => b.textContent.trim() === " +
           json(etichetta).dump() + "); if (!b) throw new Error('no button ' + " +
           json(etichetta).dump() + "); b.focus(); return document.activeElement === b;";
}

// What has the focus: its text or name, whether a ring is drawn round it (the style's ring is
// the only solid outline), and whether it lies in the dialog on top.
const char* const FOCUS = R"js(
    await new Promise((fatto) => requestAnimationFrame(() => requestAnimationFrame(fatto)));
    const attivo = document.activeElement;
    const cima = [...document.querySelectorAll('[aria-modal="true"]')].at(-1);
    return {
        attivo: attivo === document.body ? "body" : (attivo.getAttribute("aria-label") ?? attivo.textContent.trim().slice(0, 60)),
        visibile: getComputedStyle(attivo).outlineStyle === "solid",
        nel_dialogo: cima ? cima.contains(attivo) : null,
    };
)js";

// Clicks that button with the real pointer.
void clicca_bottone_col_mouse(SessioneWebDriver& s, const TastieraX11& tastiera,
                              const std::string& etichetta, const std::string& dentro = "body") {
    const auto centro = s.esegui(centro_di(etichetta, dentro));
    ASSERT_TRUE(centro) << centro.error();
    ASSERT_TRUE(tastiera.clicca((*centro)["x"], (*centro)["y"])) << etichetta;
}

// Where the focus is, checked as a keyboard user needs it: on `atteso`, and with its ring.
void focus_su(SessioneWebDriver& s, const std::string& atteso, const std::string& dopo) {
    SCOPED_TRACE(dopo);
    const auto focus = s.esegui(FOCUS);
    ASSERT_TRUE(focus) << focus.error();
    EXPECT_EQ((*focus)["attivo"], atteso) << *focus;
    EXPECT_EQ((*focus)["visibile"], true) << *focus;
}

// Starts listening to the Tab key in the page: each press, as this WebKitGTK reports it, and,
// when the key comes up, the place of the focus among the focusable elements of the dialog on
// top (-1 outside them). Answers where the focus is now and how many places there are.
const char* const INIZIA_GIRO = R"js(
    const focalizzabili = () => {
        const cima = [...document.querySelectorAll('[aria-modal="true"]')].at(-1);
        const scelta = "a[href],button:not([disabled]),input:not([disabled]),select:not([disabled])," +
            "textarea:not([disabled]),[tabindex]:not([tabindex='-1']),details > summary";
        return [...cima.querySelectorAll(scelta)].filter((e) => e.checkVisibility({visibilityProperty: true}));
    };
    window.__giro = {tasti: [], posti: []};
    if (!window.__giroInAscolto) {
        document.addEventListener("keydown", (e) => {
            if (e.code === "Tab") __giro.tasti.push({key: e.key, maiuscolo: e.shiftKey});
        }, true);
        document.addEventListener("keyup", (e) => {
            if (e.code === "Tab") __giro.posti.push(focalizzabili().indexOf(document.activeElement));
        }, true);
        window.__giroInAscolto = true;
    }
    await new Promise((fatto) => requestAnimationFrame(() => requestAnimationFrame(fatto)));
    return {posto: focalizzabili().indexOf(document.activeElement), quanti: focalizzabili().length};
)js";

const char* const FINE_GIRO = R"js(
    const [attesi] = argomenti;
    const fine = Date.now() + 30000;
    while (__giro.posti.length < attesi && Date.now() < fine) {
        await new Promise((fatto) => setTimeout(fatto, 30));
    }
    return __giro;
)js";

// Tab typed once round the dialog on top and Shift+Tab once back: each press keeps the focus
// inside, one place on or back, from the last place to the first and the other way.
void gira_nel_dialogo(SessioneWebDriver& s, const TastieraX11& tastiera, const std::string& nome) {
    SCOPED_TRACE(nome);
    const auto inizio = s.esegui(INIZIA_GIRO);
    ASSERT_TRUE(inizio) << inizio.error();
    const int posto = (*inizio)["posto"];
    const int quanti = (*inizio)["quanti"];
    ASSERT_GE(posto, 0) << "the focus starts inside the dialog";
    ASSERT_GT(quanti, 0);
    std::vector<std::string> tasti(quanti, "Tab");
    tasti.insert(tasti.end(), quanti, "shift+Tab");
    ASSERT_TRUE(tastiera.premi(tasti));
    const auto giro = s.esegui(FINE_GIRO, json::array({2 * quanti}));
    ASSERT_TRUE(giro) << giro.error();
    std::vector<int> attesi;
    for (int i = 1; i <= quanti; ++i) attesi.push_back((posto + i) % quanti);
    for (int i = 1; i <= quanti; ++i) attesi.push_back((posto + 2 * quanti - i) % quanti);
    EXPECT_EQ((*giro)["posti"].get<std::vector<int>>(), attesi) << *giro;
    ASSERT_EQ((*giro)["tasti"].size(), tasti.size()) << *giro;
    EXPECT_EQ((*giro)["tasti"][quanti]["maiuscolo"], true) << *giro;
    // What this WebKitGTK makes of a real Shift+Tab, for the test's record.
    ::testing::Test::RecordProperty("shift_tab_key", (*giro)["tasti"][quanti]["key"].dump());
}

// axe-core, run in the window on what it shows now: the serious and critical violations, each
// with the first places it found.
std::string con_axe(const std::string& corpo) {
    static const std::string sorgente = [] {
        std::ifstream file(VELOCARTA_AXE, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }();
    return "if (!window.axe) {\n" + sorgente + "\n}\n" + corpo;
}

void senza_violazioni_gravi(SessioneWebDriver& s, const std::string& schermata) {
    SCOPED_TRACE(schermata);
    const auto violazioni = s.esegui(con_axe(R"js(
        await new Promise((fatto) => requestAnimationFrame(() => requestAnimationFrame(fatto)));
        const esito = await axe.run(document, {resultTypes: ["violations"]});
        return {
            regole: esito.passes.length + esito.violations.length,
            gravi: esito.violations
                .filter((v) => v.impact === "serious" || v.impact === "critical")
                .map((v) => ({regola: v.id, impatto: v.impact, dove: v.nodes.slice(0, 4).map((n) => n.target.join(" "))})),
        };
    )js"));
    ASSERT_TRUE(violazioni) << violazioni.error();
    EXPECT_GT((*violazioni)["regole"], 20) << "axe ran its rules";
    EXPECT_EQ((*violazioni)["gravi"], json::array()) << violazioni->dump(2);
}

// Focuses `selettore` (a scrolling region), types Page Down, and answers how far it scrolled.
std::string scorri_con_tastiera(const std::string& selettore) {
    return "const r = document.querySelector(" + json(selettore).dump() +
           "); return {alta: r.scrollHeight > r.clientHeight + 20, prima: r.scrollTop,"
           " raggiungibile: r.tabIndex >= 0, nome: r.getAttribute('aria-label') ??"
           " document.getElementById(r.getAttribute('aria-labelledby'))?.textContent ?? null,"
           " messa: (r.focus(), document.activeElement === r)};";
}

std::string scorsa(const std::string& selettore) {
    return attendi_in_pagina("document.querySelector(" + json(selettore).dump() + ").scrollTop > 0",
                             "document.querySelector(" + json(selettore).dump() + ").scrollTop");
}

// The words of the side column that a line break cuts in two: each run of letters between
// blanks and hyphens must lie on one line.
const char* const SPEZZATE = R"js((() => {
    const rotte = [];
    const giro = document.createTreeWalker(document.querySelector(".colonna-laterale"), NodeFilter.SHOW_TEXT);
    for (let nodo = giro.nextNode(); nodo; nodo = giro.nextNode()) {
        for (const parola of nodo.data.matchAll(/[^\s-]+/g)) {
            const tratto = document.createRange();
            tratto.setStart(nodo, parola.index);
            tratto.setEnd(nodo, parola.index + parola[0].length);
            const righe = new Set([...tratto.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top)));
            if (righe.size > 1) rotte.push(parola[0]);
        }
    }
    return rotte;
})())js";

// The program in a window of its own, in German, with the keyboard that types into it.
struct Programma {
    std::unique_ptr<SessioneWebDriver> sessione;
    std::optional<TastieraX11> tastiera;
};

Programma avvia_in_tedesco(const AmbienteFinestra& ambiente,
                           const std::vector<std::string>& argomenti = {}) {
    auto sessione = SessioneWebDriver::avvia(ambiente, {}, {VELOCARTA_ESEGUIBILE, argomenti});
    if (!sessione) {
        ADD_FAILURE() << sessione.error();
        return {};
    }
    const auto lingua = (*sessione)->esegui(scegli_lingua("de"));
    const auto finestra = trova_finestra(ambiente.display(), "Velocarta");
    if (!lingua || !finestra) {
        ADD_FAILURE() << "no window, or no language chosen";
        return {};
    }
    return {std::move(*sessione), TastieraX11(ambiente, finestra->id)};
}

TEST(Accessibilita, TheToolbarFitsEveryLanguageAndEachStartDialogKeepsTheKeyboard) {
    AmbienteFinestra ambiente;
    auto programma = avvia_in_tedesco(ambiente);
    ASSERT_TRUE(programma.sessione);
    auto& s = *programma.sessione;
    const TastieraX11& tastiera = *programma.tastiera;

    // The window's default width: every language's tools and the export button on one row.
    for (const char* lingua : {"fr", "it", "en", "de"}) {
        ASSERT_TRUE(s.esegui(scegli_lingua(lingua)));
        const auto barra = s.esegui(BARRA);
        ASSERT_TRUE(barra) << barra.error();
        EXPECT_EQ((*barra)["larghezza"], 1280) << lingua;
        EXPECT_EQ((*barra)["righe"], 1) << lingua << ": " << *barra;
        EXPECT_LE((*barra)["destra"].get<int>(), 1280) << lingua << ": " << *barra;
    }
    conserva(s, ambiente, "accessibilita-barra-de");
    senza_violazioni_gravi(s, "start");

    // The narrower layouts start where they should: closer tools up to 1180 px, and at 900 px
    // the export button beside the logo, the separator gone.
    struct Passo {
        int larghezza;
        const char* spazio;
        const char* ordine;
        const char* separatore;
    };
    for (const Passo passo : {Passo{1181, "10px", "0", "block"}, Passo{1180, "5px", "0", "block"},
                              Passo{901, "5px", "0", "block"}, Passo{900, "10px", "1", "none"}}) {
        ASSERT_TRUE(tastiera.ridimensiona(passo.larghezza, 800));
        const auto barra = s.esegui(
            attendi_in_pagina("window.innerWidth === " + std::to_string(passo.larghezza), "true"));
        ASSERT_TRUE(barra) << barra.error();
        const auto misura = s.esegui(BARRA);
        ASSERT_TRUE(misura) << misura.error();
        EXPECT_EQ((*misura)["spazio"], passo.spazio) << passo.larghezza;
        EXPECT_EQ((*misura)["ordine"], passo.ordine) << passo.larghezza;
        EXPECT_EQ((*misura)["separatore"], passo.separatore) << passo.larghezza;
    }
    ASSERT_TRUE(tastiera.ridimensiona(1280, 800));
    ASSERT_TRUE(s.esegui(attendi_in_pagina("window.innerWidth === 1280")));

    // The guide, opened with the keyboard; its chapter is a region the keys scroll.
    ASSERT_TRUE(s.esegui(metti_focus("So funktioniert es", ".barra")));
    ASSERT_TRUE(tastiera.premi({"Return"}));
    ASSERT_TRUE(s.esegui(attendi_in_pagina("document.querySelector('.modale-guida')")));
    gira_nel_dialogo(s, tastiera, "guide");
    ASSERT_TRUE(s.esegui(R"js(
        document.querySelectorAll(".indice-guida button")[3].click();
        return true;
    )js"));
    const auto capitolo = s.esegui(scorri_con_tastiera("article.capitolo-guida"));
    ASSERT_TRUE(capitolo) << capitolo.error();
    EXPECT_EQ((*capitolo)["nome"], "Der Bereich rechts");
    EXPECT_EQ((*capitolo)["raggiungibile"], true);
    ASSERT_EQ((*capitolo)["alta"], true) << *capitolo;
    ASSERT_EQ((*capitolo)["messa"], true);
    ASSERT_TRUE(tastiera.premi({"Next"}));
    const auto giu = s.esegui(scorsa("article.capitolo-guida"));
    EXPECT_TRUE(giu) << "Page Down scrolls the chapter: " << giu.error();
    conserva(s, ambiente, "accessibilita-guida");
    senza_violazioni_gravi(s, "guide");
    ASSERT_TRUE(tastiera.premi({"Escape"}));
    const auto dopo_guida = s.esegui(attendi_in_pagina("!document.querySelector('.modale-guida')"));
    ASSERT_TRUE(dopo_guida) << dopo_guida.error();
    const auto tornato = s.esegui(FOCUS);
    ASSERT_TRUE(tornato) << tornato.error();
    EXPECT_EQ((*tornato)["attivo"], "So funktioniert es");
    EXPECT_EQ((*tornato)["visibile"], true);
    // The toolbar's focus ring, cream on the dark green.
    conserva(s, ambiente, "accessibilita-barra-focus");

    // The about dialog: its notices are a region the keyboard reaches, in English.
    ASSERT_TRUE(s.esegui(metti_focus("Informationen", ".piede")));
    ASSERT_TRUE(tastiera.premi({"Return"}));
    const auto info = s.esegui(
        attendi_in_pagina("document.querySelector('.modale-info pre.licenze')",
                          "({lingua: document.querySelector('pre.licenze').lang, prima: "
                          "document.querySelector('pre.licenze').textContent.split('\\n')[0]})"));
    ASSERT_TRUE(info) << info.error();
    EXPECT_EQ((*info)["lingua"], "en");
    EXPECT_EQ((*info)["prima"], "Velocarta: licence notices of the components it is made of");
    gira_nel_dialogo(s, tastiera, "about");
    const auto avvisi = s.esegui(scorri_con_tastiera("pre.licenze"));
    ASSERT_TRUE(avvisi) << avvisi.error();
    ASSERT_EQ((*avvisi)["messa"], true);
    ASSERT_TRUE(tastiera.premi({"Next"}));
    EXPECT_TRUE(s.esegui(scorsa("pre.licenze"))) << "Page Down scrolls the notices";
    conserva(s, ambiente, "accessibilita-info");
    senza_violazioni_gravi(s, "about");
    ASSERT_TRUE(tastiera.premi({"Escape"}));
    ASSERT_TRUE(s.esegui(attendi_in_pagina("!document.querySelector('.modale-info')")));

    // The batch screen, empty.
    ASSERT_TRUE(s.esegui(metti_focus("Mehrere Dokumente…", ".barra")));
    ASSERT_TRUE(tastiera.premi({"Return"}));
    ASSERT_TRUE(
        s.esegui(attendi_in_pagina("document.querySelector('.modale-blocco .caselle-blocco')")));
    gira_nel_dialogo(s, tastiera, "empty batch");
    senza_violazioni_gravi(s, "empty batch");
    ASSERT_TRUE(tastiera.premi({"Escape"}));
    ASSERT_TRUE(s.esegui(attendi_in_pagina("!document.querySelector('.modale-blocco')")));
}

// A text page with a greeting and a name, nothing the batch stops for.
std::string lettera(const char* destinatario) {
    return fixture::pdf_semplice(
        {{.contenuto = fixture::testo_in(72, 760, "Sehr geehrte Damen") +
                       fixture::testo_in(72, 730, destinatario) +
                       fixture::testo_in(72, 700, "Freundliche Gruesse")}});
}

TEST(Accessibilita, TheBatchScreenItsRowsAndTheDialogsItOpens) {
    AmbienteFinestra ambiente;
    const auto entrata = ambiente.cartella() / "home" / "Eingang";
    fs::create_directories(entrata);
    fixture::scrivi_file(entrata / "Brief Keller.pdf", lettera("Herr Peter Keller"));
    // Named a PDF, but not one: the intake takes nothing in.
    fixture::scrivi_file(entrata / "Notiz.pdf", "nur ein paar Zeilen Text\n");
    const auto chiaro = ambiente.cartella() / "tmp" / "chiaro.pdf";
    fixture::scrivi_file(chiaro, lettera("Herr Marco Rossi"));
    Processo cifra({"qpdf", "--encrypt", "segreto", "segreto", "256", "--", chiaro.string(),
                    (entrata / "Geschuetzt.pdf").string()},
                   ambiente.ambiente());
    ASSERT_EQ(cifra.fine(), 0);

    auto programma = avvia_in_tedesco(ambiente);
    ASSERT_TRUE(programma.sessione);
    auto& s = *programma.sessione;
    const TastieraX11& tastiera = *programma.tastiera;
    const auto principale = trova_finestra(ambiente.display(), "Velocarta");
    ASSERT_TRUE(principale);

    ASSERT_TRUE(s.esegui(metti_focus("Mehrere Dokumente…", ".barra")));
    ASSERT_TRUE(tastiera.premi({"Return"}));
    ASSERT_TRUE(s.esegui(attendi_in_pagina("document.querySelector('.modale-blocco')")));
    // Each choice with the keyboard: the button focused and pressed, the file dialog answered
    // with the file's path typed into its location entry.
    std::vector<unsigned long> risposti;
    const auto scegli = [&](const std::string& bottone, const fs::path& file) {
        ASSERT_TRUE(s.esegui(metti_focus(bottone, ".modale-blocco")));
        ASSERT_TRUE(tastiera.premi({"Return"}));
        const auto dialogo = DialogoGtk::attendi(ambiente, principale->id, risposti);
        ASSERT_TRUE(dialogo) << dialogo.error();
        risposti.push_back(dialogo->id());
        ASSERT_TRUE(dialogo->scegli_file(file.string())) << dialogo->errore();
    };

    // Nothing taken in: its dialog has the focus, shown, and gives it back to the button.
    scegli("Dokumente wählen…", entrata / "Notiz.pdf");
    const auto nessuno = s.esegui(
        attendi_in_pagina("document.querySelector('#nessuno-titolo')",
                          "document.querySelector('#nessuno-titolo').closest('[aria-modal]')"
                          ".getAttribute('aria-describedby')"));
    ASSERT_TRUE(nessuno) << nessuno.error();
    EXPECT_EQ(*nessuno, "nessuno-testo");
    const auto nel_nessuno = s.esegui(FOCUS);
    ASSERT_TRUE(nel_nessuno) << nel_nessuno.error();
    EXPECT_EQ((*nel_nessuno)["attivo"], "Schliessen");
    EXPECT_EQ((*nel_nessuno)["nel_dialogo"], true);
    EXPECT_EQ((*nel_nessuno)["visibile"], true) << "the first focus after a file dialog shows";
    gira_nel_dialogo(s, tastiera, "nothing taken in");
    ASSERT_TRUE(tastiera.premi({"Escape"}));
    ASSERT_TRUE(s.esegui(attendi_in_pagina("!document.querySelector('#nessuno-titolo')")));
    const auto dopo_nessuno = s.esegui(FOCUS);
    ASSERT_TRUE(dopo_nessuno) << dopo_nessuno.error();
    EXPECT_EQ((*dopo_nessuno)["attivo"], "Dokumente wählen…");

    scegli("Dokumente wählen…", entrata / "Brief Keller.pdf");
    ASSERT_TRUE(
        s.esegui(attendi_in_pagina("document.querySelectorAll('.tabella-blocco tr').length === 1"
                                   " && !document.querySelector('.nota-barra[role=status]')")));
    const auto dopo_scelta = s.esegui(FOCUS);
    ASSERT_TRUE(dopo_scelta) << dopo_scelta.error();
    EXPECT_EQ((*dopo_scelta)["attivo"], "Neuer Stapel") << "back on the button that chose";
    scegli("Weitere hinzufügen…", entrata / "Geschuetzt.pdf");
    ASSERT_TRUE(
        s.esegui(attendi_in_pagina("document.querySelectorAll('.tabella-blocco tr').length === 2"
                                   " && !document.querySelector('.nota-barra[role=status]')")));

    ASSERT_TRUE(s.esegui(metti_focus("Dokumente vorbereiten", ".modale-blocco")));
    ASSERT_TRUE(tastiera.premi({"Return"}));
    const auto preparate = s.esegui(attendi_in_pagina(
        "[...document.querySelectorAll('.tabella-blocco tr')].every((r) => ['pronto', "
        "'fermo'].includes(r.dataset.stato)) && [...document.querySelectorAll('.modale-blocco "
        "button')].some((b) => b.textContent.trim() === 'Dokumente vorbereiten')",
        "({stato: document.querySelector('.riepilogo-blocco').getAttribute('role'),"
        " nomi: [...document.querySelectorAll('.tabella-blocco button')].map((b) =>"
        " b.getAttribute('aria-labelledby').split(' ').map((id) =>"
        " document.getElementById(id).textContent.trim()).join(' '))})"));
    ASSERT_TRUE(preparate) << preparate.error();
    EXPECT_EQ((*preparate)["stato"], "status") << "the progress is announced politely";
    // Named with the row's file, whose cell may add where it came from.
    const auto nomi = (*preparate)["nomi"];
    ASSERT_EQ(nomi.size(), 2U) << *preparate;
    EXPECT_TRUE(nomi[0].get<std::string>().starts_with("Ansehen Brief Keller.pdf")) << nomi;
    EXPECT_TRUE(nomi[1].get<std::string>().starts_with("Von Hand prüfen Geschuetzt.pdf")) << nomi;
    // The preparation ends with its button disabled, nothing being left to prepare: the focus
    // goes on to the export of the ready one.
    focus_su(s, "Bereite Dokumente exportieren…", "after the preparation");
    gira_nel_dialogo(s, tastiera, "batch with rows");
    conserva(s, ambiente, "accessibilita-blocco");
    senza_violazioni_gravi(s, "batch");

    // The protected one asks for its password in a dialog of its own.
    ASSERT_TRUE(s.esegui(R"js(
        const b = [...document.querySelectorAll(".tabella-blocco button")].find((b) => b.textContent.trim() === "Von Hand prüfen");
        b.focus();
        return true;
    )js"));
    ASSERT_TRUE(tastiera.premi({"Return"}));
    ASSERT_TRUE(s.esegui(attendi_in_pagina("document.querySelector('input[type=password]')")));
    gira_nel_dialogo(s, tastiera, "password");
    senza_violazioni_gravi(s, "password");
    ASSERT_TRUE(tastiera.premi({"Escape"}));
    ASSERT_TRUE(s.esegui(attendi_in_pagina("!document.querySelector('input[type=password]')")));

    // The ready one exported with the keyboard into the home folder (the folder dialog goes
    // there with Alt+Home, and its accept button is reached by its mnemonic): the confirmation
    // closes and the button that opened it has nothing left to export, so the focus goes on to
    // the exported folder.
    ASSERT_TRUE(s.esegui(metti_focus("Mehrere Dokumente…", ".barra")));
    ASSERT_TRUE(tastiera.premi({"Return"}));
    ASSERT_TRUE(s.esegui(attendi_in_pagina("document.querySelector('.modale-blocco')")));
    ASSERT_TRUE(s.esegui(metti_focus("Bereite Dokumente exportieren…", ".modale-blocco")));
    ASSERT_TRUE(tastiera.premi({"Return"}));
    {
        const auto dialogo = DialogoGtk::attendi(ambiente, principale->id, risposti);
        ASSERT_TRUE(dialogo) << dialogo.error();
        ASSERT_TRUE(dialogo->esegui({"key", "alt+Home"}));
        std::this_thread::sleep_for(1s);
        ASSERT_TRUE(dialogo->esegui({"key", "alt+o"}));
    }
    ASSERT_TRUE(s.esegui(attendi_in_pagina("document.querySelector('#conferma-blocco-titolo')")));
    ASSERT_TRUE(s.esegui(metti_focus("Exportieren", "[role=alertdialog]")));
    ASSERT_TRUE(tastiera.premi({"Return"}));
    const auto esportato = s.esegui(
        attendi_in_pagina("(document.querySelector('.riga-rapporto') && !document.querySelector("
                          "'#conferma-blocco-titolo')) || document.querySelector('.errore-blocco')",
                          "testo('.errore-blocco span')"));
    ASSERT_TRUE(esportato) << esportato.error();
    EXPECT_TRUE(esportato->is_null()) << *esportato;
    focus_su(s, "Im Ordner zeigen", "after the batch export");
    conserva(s, ambiente, "accessibilita-blocco-esportato");
}

TEST(Accessibilita, TheDocumentScreenItsRegionTheExportDialogsAndTheFocusAfterTheSaveDialog) {
    AmbienteFinestra ambiente;
    const auto atto = ambiente.cartella() / "home" / "Urteil FE240117.pdf";
    // A second page without text: the export asks first.
    fixture::scrivi_file(
        atto, fixture::pdf_semplice({
                  {.contenuto = fixture::testo_latino(72, 760, "Bezirksgericht Zürich") +
                                fixture::testo_in(72, 730, "Herr Hans Muster, Bahnhofstrasse 12") +
                                fixture::testo_in(72, 712, "8001 Zuerich") +
                                fixture::testo_in(72, 680, "E-Mail: hans.muster@example.ch") +
                                fixture::testo_in(72, 650, "Kopie an hans.muster@example.ch") +
                                // Two doubtful values: a "Jahrgang" may be a wine's.
                                fixture::testo_in(72, 620, "Jahrgang 1975") +
                                fixture::testo_in(72, 600, "Jahrgang 1968")},
                  {},
              }));
    auto programma = avvia_in_tedesco(ambiente, {atto.string()});
    ASSERT_TRUE(programma.sessione);
    auto& s = *programma.sessione;
    const TastieraX11& tastiera = *programma.tastiera;
    const auto principale = trova_finestra(ambiente.display(), "Velocarta");
    ASSERT_TRUE(principale);

    const auto analizzato =
        s.esegui(attendi_in_pagina(ANALISI_FINITA, "testo('.barra-errore span')"));
    ASSERT_TRUE(analizzato) << analizzato.error();
    EXPECT_TRUE(analizzato->is_null()) << *analizzato;
    senza_violazioni_gravi(s, "document");

    // A doubt released with the mouse: its line moves below the open one, and its button, now
    // offering to cover it again, keeps the focus. Taken back with the mouse too, so the rest
    // sees the document as it was.
    const auto dubbi = s.esegui(attendi_in_pagina(
        "document.querySelectorAll('.elenco-dubbi button.piccolo').length === 2",
        "[...document.querySelectorAll('.elenco-dubbi button.piccolo')].map((b) => "
        "b.textContent.trim())"));
    ASSERT_TRUE(dubbi) << dubbi.error();
    ASSERT_EQ(*dubbi, json({"Nicht schwärzen", "Nicht schwärzen"}));
    clicca_bottone_col_mouse(s, tastiera, "Nicht schwärzen", ".elenco-dubbi");
    ASSERT_TRUE(s.esegui(
        attendi_in_pagina("[...document.querySelectorAll('.elenco-dubbi button.piccolo')].at(-1)"
                          ".textContent.trim() === 'Wieder schwärzen'")));
    {
        const auto focus = s.esegui(FOCUS);
        ASSERT_TRUE(focus) << focus.error();
        EXPECT_EQ((*focus)["attivo"], "Wieder schwärzen") << *focus;
    }
    clicca_bottone_col_mouse(s, tastiera, "Wieder schwärzen", ".elenco-dubbi");
    ASSERT_TRUE(s.esegui(attendi_in_pagina(
        "[...document.querySelectorAll('.elenco-dubbi button.piccolo')].every((b) => "
        "b.textContent.trim() !== 'Wieder schwärzen')")));

    // The page scrolls in a named region the keyboard reaches.
    const auto pagina = s.esegui(scorri_con_tastiera(".area-pagina"));
    ASSERT_TRUE(pagina) << pagina.error();
    EXPECT_EQ((*pagina)["nome"], "Seite 1 von 2");
    ASSERT_EQ((*pagina)["alta"], true) << *pagina;
    ASSERT_EQ((*pagina)["messa"], true);
    ASSERT_TRUE(tastiera.premi({"Next"}));
    EXPECT_TRUE(s.esegui(scorsa(".area-pagina"))) << "Page Down scrolls the page";
    conserva(s, ambiente, "accessibilita-documento");

    // Covered everywhere, the term's line in the narrow side column breaks between words; the
    // undo, typed on the page, leaves the panel as it was.
    const auto pannello_prima =
        s.esegui("return document.querySelector('.titolo-pannello').textContent.trim();");
    ASSERT_TRUE(pannello_prima) << pannello_prima.error();
    ASSERT_TRUE(s.esegui(R"js(
        const campo = document.querySelector("#ovunque-termine");
        campo.value = "Bahnhofstrasse";
        campo.dispatchEvent(new Event("input", {bubbles: true}));
        campo.form.requestSubmit();
        return true;
    )js"));
    const auto parole = s.esegui(
        attendi_in_pagina("document.querySelector('.elenco-coperture .voce-elenco')", SPEZZATE));
    ASSERT_TRUE(parole) << parole.error();
    EXPECT_EQ(*parole, json::array()) << "words broken across lines in the side column";
    conserva(s, ambiente, "accessibilita-pannello");
    ASSERT_TRUE(s.esegui("document.querySelector('.area-pagina').focus(); return true;"));
    ASSERT_TRUE(tastiera.premi({"ctrl+z"}));
    const auto annullato = s.esegui(attendi_in_pagina(
        "!document.querySelector('.elenco-coperture .voce-elenco')",
        "({titolo: testo('.titolo-pannello'), esito: testo('.esito-ovunque'), caselle: "
        "[...document.querySelectorAll('.casella-tipo')].map((c) => c.textContent.trim())})"));
    ASSERT_TRUE(annullato) << annullato.error();
    EXPECT_EQ((*annullato)["titolo"], *pannello_prima);
    EXPECT_TRUE((*annullato)["esito"].is_null()) << *annullato;
    for (const auto& casella : (*annullato)["caselle"]) {
        EXPECT_FALSE(casella.get<std::string>().starts_with("Von Ihnen gesucht")) << *annullato;
    }

    // The confirmation: its text is its description.
    ASSERT_TRUE(s.esegui(metti_focus("Exportieren…", ".barra")));
    ASSERT_TRUE(tastiera.premi({"Return"}));
    const auto conferma = s.esegui(attendi_in_pagina(
        "document.querySelector('#conferma-export-titolo')",
        "document.getElementById(document.querySelector('#conferma-export-titolo')"
        ".closest('[aria-modal]').getAttribute('aria-describedby'))?.textContent.trim()"));
    ASSERT_TRUE(conferma) << conferma.error();
    EXPECT_NE(conferma->get<std::string>().find("Exportieren Sie nur, wenn Sie"), std::string::npos)
        << *conferma;
    gira_nel_dialogo(s, tastiera, "export confirmation");
    // Pressed with the mouse: the page would then draw no ring for the focus that follows.
    clicca_bottone_col_mouse(s, tastiera, "Trotzdem exportieren", "[aria-modal]");
    {
        const auto dialogo = DialogoGtk::attendi(ambiente, principale->id);
        ASSERT_TRUE(dialogo) << dialogo.error();
        ASSERT_TRUE(dialogo->conferma()) << dialogo->errore();
    }

    // After the save dialog the report has the focus, shown although the mouse was used last;
    // its details are reached with Tab, and Escape gives the focus back to the export button.
    ASSERT_TRUE(s.esegui(attendi_in_pagina(
        "document.querySelector('.modale-report') || document.querySelector('.barra-errore')")));
    const auto nel_report = s.esegui(FOCUS);
    ASSERT_TRUE(nel_report) << nel_report.error();
    EXPECT_EQ((*nel_report)["attivo"], "Schliessen");
    EXPECT_EQ((*nel_report)["nel_dialogo"], true);
    EXPECT_EQ((*nel_report)["visibile"], true);
    const auto dettagli = s.esegui(
        "return [...document.querySelectorAll('.modale-report summary')].map((e) => "
        "e.textContent.trim());");
    ASSERT_TRUE(dettagli) << dettagli.error();
    EXPECT_EQ(*dettagli, json({"Technische Details"}));
    gira_nel_dialogo(s, tastiera, "report");
    conserva(s, ambiente, "accessibilita-report");
    senza_violazioni_gravi(s, "report");
    ASSERT_TRUE(tastiera.premi({"Escape"}));
    ASSERT_TRUE(s.esegui(attendi_in_pagina("!document.querySelector('.modale-report')")));
    const auto dopo_report = s.esegui(FOCUS);
    ASSERT_TRUE(dopo_report) << dopo_report.error();
    EXPECT_EQ((*dopo_report)["attivo"], "Exportieren…");

    // A covering by hand, then closing: the unsaved-changes dialog.
    ASSERT_TRUE(s.esegui(disegna_area(0.2, 0.5, 0.6, 0.55)));
    ASSERT_TRUE(s.esegui(attendi_in_pagina("document.querySelector('.copertura.manuale')")));
    ASSERT_TRUE(s.esegui(metti_focus("Dokument schliessen", ".barra")));
    ASSERT_TRUE(tastiera.premi({"Return"}));
    const auto perdi =
        s.esegui(attendi_in_pagina("document.querySelector('#perdi-titolo')",
                                   "document.querySelector('#perdi-titolo').closest('[aria-modal]')"
                                   ".getAttribute('aria-describedby')"));
    ASSERT_TRUE(perdi) << perdi.error();
    EXPECT_EQ(*perdi, "perdi-testo");
    gira_nel_dialogo(s, tastiera, "unsaved changes");
    ASSERT_TRUE(tastiera.premi({"Escape"}));
    ASSERT_TRUE(s.esegui(attendi_in_pagina("!document.querySelector('#perdi-titolo')")));
    const auto dopo_perdi = s.esegui(FOCUS);
    ASSERT_TRUE(dopo_perdi) << dopo_perdi.error();
    EXPECT_EQ((*dopo_perdi)["attivo"], "Dokument schliessen");

    // Closed through the dialog after all: the close button is disabled then, and the start
    // screen's first control takes the focus.
    ASSERT_TRUE(tastiera.premi({"Return"}));
    ASSERT_TRUE(s.esegui(attendi_in_pagina("document.querySelector('#perdi-titolo')")));
    ASSERT_TRUE(s.esegui(metti_focus("Ohne Export schliessen", "[aria-modal]")));
    ASSERT_TRUE(tastiera.premi({"Return"}));
    ASSERT_TRUE(s.esegui(attendi_in_pagina("!document.querySelector('.file-etichetta')")));
    focus_su(s, "PDF öffnen…", "after closing the document");
}

// The hint about covering by hand goes with its button "Verstanden": the focus goes to the control
// the hint speaks of, "Bereich abdecken", whether the button is clicked or reached with Tab and
// pressed with Enter (then with its ring), rather than falling to the page's body.
TEST(Accessibilita, TheHintOnceUnderstoodLeavesTheFocusOnTheControlItSpeaksOf) {
    for (const bool mouse : {true, false}) {
        SCOPED_TRACE(mouse ? "mouse" : "Tab and Enter");
        AmbienteFinestra ambiente;
        const auto atto = ambiente.cartella() / "home" / "Urteil FE240117.pdf";
        fixture::scrivi_file(
            atto,
            fixture::pdf_semplice({{.contenuto = fixture::testo_in(72, 760, "Herr Hans Muster")}}));
        auto programma = avvia_in_tedesco(ambiente, {atto.string()});
        ASSERT_TRUE(programma.sessione);
        auto& s = *programma.sessione;
        const TastieraX11& tastiera = *programma.tastiera;
        ASSERT_TRUE(s.esegui(attendi_in_pagina(ANALISI_FINITA)));
        ASSERT_TRUE(s.esegui(attendi_in_pagina("document.querySelector('.suggerimento button')")));
        if (mouse) {
            clicca_bottone_col_mouse(s, tastiera, "Verstanden", ".suggerimento");
        } else {
            // With one page the page turners are disabled: Tab goes from "Einpassen" to the hint.
            ASSERT_TRUE(s.esegui(metti_focus("Einpassen", ".barra-pagina")));
            ASSERT_TRUE(tastiera.premi({"Tab"}));
            focus_su(s, "Verstanden", "Tab from the page tools");
            ASSERT_TRUE(tastiera.premi({"Return"}));
        }
        const auto focus = s.esegui(attendi_in_pagina(
            "!document.querySelector('.suggerimento')",
            "({modo: document.activeElement?.dataset.modo ?? null, anello: "
            "getComputedStyle(document.activeElement).outlineStyle === 'solid'})"));
        ASSERT_TRUE(focus) << focus.error();
        EXPECT_EQ((*focus)["modo"], "area") << *focus;
        if (!mouse) {
            EXPECT_EQ((*focus)["anello"], true) << *focus;
        }
        conserva(
            s, ambiente,
            mouse ? "accessibilita-suggerimento-mouse" : "accessibilita-suggerimento-tastiera");
    }
}

}  // namespace
}  // namespace velocarta::prova
