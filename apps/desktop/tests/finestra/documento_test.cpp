// The document screen in the real window, end to end: a PDF named on the command line is
// opened and analysed, a finding is rejected and accepted again in the review panel, an area is
// covered with the mouse and the covering undone with the keyboard. The screens are kept as
// pictures in the build tree for a person to look at.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "finestra/ambiente_finestra.hpp"
#include "finestra/copioni_pagina.hpp"
#include "finestra/schermate.hpp"
#include "finestra/webdriver.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::prova {
namespace {

using nlohmann::json;

// Waits in the page until `pronto` (a script expression) holds, then answers what the document
// screen shows: the panel's heading, the findings' boxes, the coverings on the page and in the
// list of hand-made coverings, and the error bar.
std::string attendi(const std::string& pronto) {
    return R"js(
        const fine = Date.now() + 60000;
        while (!()js" +
           pronto + R"js() && Date.now() < fine) {
            await new Promise((fatto) => setTimeout(fatto, 50));
        }
        const testo = (selettore) => document.querySelector(selettore)?.textContent.trim() ?? null;
        const tela = document.querySelector(".cornice-pagina canvas");
        return {
            titolo: testo(".titolo-pannello"),
            coperte_a_mano: testo("#coperture-titolo"),
            manuali: document.querySelectorAll(".copertura.manuale").length,
            automatiche: document.querySelectorAll(".copertura:not(.manuale)").length,
            scoperte: document.querySelectorAll(".entita-scoperta").length,
            caselle: [...document.querySelectorAll(".voce-entita input")].map((c) => c.checked),
            larghezza_pixel: tela?.width ?? 0,
            errore: testo(".barra-errore span"),
        };
    )js";
}

// The panel's line of the email address: its box is clicked as a user clicks it.
const char* const CLIC_EMAIL = R"js(
    const voce = [...document.querySelectorAll(".voce-entita")].find((v) => v.textContent.includes("hans.muster@example.ch"));
    voce.querySelector("input").click();
    return true;
)js";

TEST(Documento, ReviewsAFindingAndCoversAnAreaByHandThenUndoesIt) {
    AmbienteFinestra ambiente;
    const auto atto = ambiente.cartella() / "home" / "Urteil FE240117.pdf";
    fixture::scrivi_file(
        atto, fixture::pdf_semplice({
                  {.contenuto = fixture::testo_latino(72, 760, "Bezirksgericht Zürich") +
                                fixture::testo_in(72, 730, "Herr Hans Muster, Bahnhofstrasse 12") +
                                fixture::testo_in(72, 712, "8001 Zuerich") +
                                fixture::testo_in(72, 680, "E-Mail: hans.muster@example.ch") +
                                fixture::testo_in(72, 650,
                                                  "Das Gericht erkennt: die Klage wird "
                                                  "gutgeheissen.")},
                  {.contenuto = fixture::testo_in(72, 760, "Seite zwei")},
              }));
    auto sessione = SessioneWebDriver::avvia(ambiente, {}, {VELOCARTA_ESEGUIBILE, {atto.string()}});
    ASSERT_TRUE(sessione) << sessione.error();
    auto& s = **sessione;

    const auto lingua = s.esegui(SCEGLI_ITALIANO);
    ASSERT_TRUE(lingua) << lingua.error();
    const auto analizzato = s.esegui(attendi(
        "(document.querySelector('.voce-entita') && !document.querySelector('.riga-avanzamento')"
        " && !document.querySelector('.stato-pagina'))"
        " || document.querySelector('.barra-errore')"));
    ASSERT_TRUE(analizzato) << analizzato.error();
    EXPECT_TRUE((*analizzato)["errore"].is_null()) << *analizzato;
    const auto caselle = (*analizzato)["caselle"].size();
    ASSERT_GE(caselle, 2u) << *analizzato;
    const std::string tutte = "Oscurate automaticamente (" + std::to_string(caselle) + " di " +
                              std::to_string(caselle) + ")";
    EXPECT_EQ((*analizzato)["titolo"], tutte);
    EXPECT_GT((*analizzato)["automatiche"], 0) << "accepted findings show their coverings";
    EXPECT_EQ((*analizzato)["scoperte"], 0);
    EXPECT_EQ((*analizzato)["larghezza_pixel"], 1240) << "an A4 page at 150 dpi";
    conserva(s, ambiente, "documento-analizzato");

    ASSERT_TRUE(s.esegui(CLIC_EMAIL));
    const auto rifiutata = s.esegui(attendi("document.querySelector('.entita-scoperta')"));
    ASSERT_TRUE(rifiutata) << rifiutata.error();
    EXPECT_EQ((*rifiutata)["titolo"], "Oscurate automaticamente (" + std::to_string(caselle - 1) +
                                          " di " + std::to_string(caselle) + ")");
    EXPECT_EQ((*rifiutata)["scoperte"], 1) << "the rejected finding is outlined on the page";
    conserva(s, ambiente, "documento-rifiutata");
    ASSERT_TRUE(s.esegui(CLIC_EMAIL));
    const auto accettata = s.esegui(attendi("!document.querySelector('.entita-scoperta')"));
    ASSERT_TRUE(accettata) << accettata.error();
    EXPECT_EQ((*accettata)["titolo"], tutte);

    // Area mode by its key, then a drag under the text, where the window shows the page.
    const auto disegnata = s.esegui(disegna_area(0.2, 0.25, 0.6, 0.3));
    ASSERT_TRUE(disegnata) << disegnata.error();
    const auto coperta = s.esegui(attendi("document.querySelector('.copertura.manuale')"));
    ASSERT_TRUE(coperta) << coperta.error();
    EXPECT_TRUE((*coperta)["errore"].is_null()) << *coperta;
    EXPECT_EQ((*coperta)["manuali"], 1);
    EXPECT_EQ((*coperta)["coperte_a_mano"], "Coperte a mano (1)");
    conserva(s, ambiente, "documento-copertura");

    const auto annullata = s.esegui(R"js(
        document.body.dispatchEvent(new KeyboardEvent("keydown", {key: "z", ctrlKey: true, bubbles: true, cancelable: true}));
        return true;
    )js");
    ASSERT_TRUE(annullata) << annullata.error();
    const auto dopo = s.esegui(attendi("!document.querySelector('.copertura.manuale')"));
    ASSERT_TRUE(dopo) << dopo.error();
    EXPECT_EQ((*dopo)["manuali"], 0);
    EXPECT_EQ((*dopo)["coperte_a_mano"], "Coperte a mano (0)");
    EXPECT_TRUE((*dopo)["errore"].is_null()) << *dopo;
    conserva(s, ambiente, "documento-annullata");
}

}  // namespace
}  // namespace velocarta::prova
