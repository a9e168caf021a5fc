// The program's own page in the real window, end to end: the start screen, then a PDF named on
// the command line, which start-up queues and the page opens into the document screen. Each
// screen is kept as two pictures in the build tree for a person to look at: the web view's
// capture and the X display's.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "finestra/ambiente_finestra.hpp"
#include "finestra/copioni_pagina.hpp"
#include "finestra/processo.hpp"
#include "finestra/schermate.hpp"
#include "finestra/webdriver.hpp"
#include "piattaforma/percorsi.hpp"
#include "support/documenti_campione.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::prova {
namespace {

using nlohmann::json;

// Waits in the page until `pronto` (a script expression) holds, then answers what the toolbar,
// the error bar, the notices and the side column show.
std::string attendi(const std::string& pronto) {
    // Texts as they stand, blanks included.
    return attendi_in_pagina(pronto, R"js(((testo) => ({
            lingua: document.documentElement.lang,
            etichetta: testo(".file-etichetta"),
            nome: testo(".file-nome"),
            vuoto: testo(".vuoto p"),
            errore: testo(".barra-errore span"),
            nota: testo(".nota-export"),
            avanzamento: testo(".riga-avanzamento"),
            avvisi: [...document.querySelectorAll(".avvisi-documento .avviso")].map((a) => a.textContent),
            caratteri: [...document.fonts].filter((f) => f.status === "loaded").map((f) => f.family + " " + f.weight).sort(),
        }))((selettore) => document.querySelector(selettore)?.textContent ?? null))js");
}

// The first launch shows the start screen in the web view's language; the user picks German,
// which the next launch, given a PDF, starts in.
TEST(Interfaccia, ShowsTheStartScreenThenOpensAPdfQueuedOnTheCommandLine) {
    AmbienteFinestra ambiente;
    {
        auto sessione = SessioneWebDriver::avvia(ambiente, {}, {VELOCARTA_ESEGUIBILE, {}});
        ASSERT_TRUE(sessione) << sessione.error();
        const auto prima = (*sessione)->esegui(attendi("document.querySelector('.vuoto')"));
        ASSERT_TRUE(prima) << prima.error();
        EXPECT_TRUE((*prima)["etichetta"].is_null()) << *prima;
        const auto scelta = (*sessione)->esegui(R"js(
            const scelta = document.querySelector("select.scelta-lingua");
            scelta.value = "de";
            scelta.dispatchEvent(new Event("change", {bubbles: true}));
            return localStorage.getItem("velocarta.lingua");
        )js");
        ASSERT_TRUE(scelta) << scelta.error();
        EXPECT_EQ(*scelta, "de");
        const auto iniziale = (*sessione)->esegui(
            attendi("document.querySelector('.vuoto')?.textContent.startsWith('Kein')"
                    " && document.fonts.status === 'loaded'"));
        ASSERT_TRUE(iniziale) << iniziale.error();
        EXPECT_EQ((*iniziale)["lingua"], "de");
        EXPECT_EQ((*iniziale)["nome"], "Kein Dokument geöffnet");
        EXPECT_EQ((*iniziale)["vuoto"], "Kein Dokument geöffnet.");
        EXPECT_TRUE((*iniziale)["errore"].is_null()) << (*iniziale)["errore"];
        EXPECT_EQ((*iniziale)["caratteri"],
                  json({"Archivo 100 900", "Plex Mono 400", "Plex Mono 500"}))
            << "both families load from the page's own files";
        conserva(**sessione, ambiente, "interfaccia-iniziale");
    }

    const auto atto = ambiente.cartella() / "home" / "Verfügung 2024-117.pdf";
    fixture::scrivi_file(atto, fixture::pdf_semplice({
                                   {.contenuto = fixture::testo_in(72, 760, "Herr Muster")},
                                   {.contenuto = fixture::testo_in(72, 760, "Seite zwei")},
                               }));
    auto sessione = SessioneWebDriver::avvia(ambiente, {}, {VELOCARTA_ESEGUIBILE, {atto.string()}});
    ASSERT_TRUE(sessione) << sessione.error();
    const auto aperto =
        (*sessione)->esegui(attendi("(document.querySelector('.file-etichetta') && "
                                    "!document.querySelector('.riga-avanzamento'))"
                                    " || document.querySelector('.barra-errore')"));
    ASSERT_TRUE(aperto) << aperto.error();
    EXPECT_TRUE((*aperto)["errore"].is_null()) << (*aperto)["errore"];
    EXPECT_EQ((*aperto)["nome"], "Verfügung 2024-117.pdf");
    EXPECT_EQ((*aperto)["etichetta"], "Dokument · 2 Seiten");
    EXPECT_EQ((*aperto)["nota"],
              "Der Export wandelt jede Seite in ein Bild um: Der Text des exportierten PDF lässt "
              "sich nicht mehr markieren.");
    EXPECT_TRUE((*aperto)["avanzamento"].is_null()) << "the analysis ended";
    conserva(**sessione, ambiente, "interfaccia-documento");
}

// A form whose field tree is too large to build opens without its form, its field drawn on the
// page, and the document screen says that the file looks damaged.
TEST(Interfaccia, AFormLeftOutIsShownWithTheDamagedFileNotice) {
    AmbienteFinestra ambiente;
    const auto modulo = ambiente.cartella() / "home" / "Modulo.pdf";
    fixture::scrivi_file(modulo, fixture::pdf_campi_condivisi(26));
    auto sessione =
        SessioneWebDriver::avvia(ambiente, {}, {VELOCARTA_ESEGUIBILE, {modulo.string()}});
    ASSERT_TRUE(sessione) << sessione.error();
    const auto scelta = (*sessione)->esegui(SCEGLI_ITALIANO);
    ASSERT_TRUE(scelta) << scelta.error();
    const auto aperto =
        (*sessione)->esegui(attendi("(document.querySelector('.file-etichetta') && "
                                    "!document.querySelector('.riga-avanzamento') && "
                                    "document.querySelector('.avvisi-documento .avviso'))"
                                    " || document.querySelector('.barra-errore')"));
    ASSERT_TRUE(aperto) << aperto.error();
    EXPECT_TRUE((*aperto)["errore"].is_null()) << (*aperto)["errore"];
    EXPECT_EQ((*aperto)["nome"], "Modulo.pdf");
    EXPECT_EQ((*aperto)["avvisi"],
              json({"Il PDF sembra incompleto o danneggiato: controlla il risultato."}));
    conserva(**sessione, ambiente, "interfaccia-modulo-escluso");
}

}  // namespace
}  // namespace velocarta::prova
