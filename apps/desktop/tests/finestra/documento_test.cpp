// The document screen in the real window, end to end: a PDF named on the command line is
// opened and analysed, a finding is rejected and accepted again in the review panel, an area is
// covered with the mouse and the covering undone with the keyboard, and words are chosen with
// the mouse on a page that OCR read again. The screens are kept as pictures in the build tree
// for a person to look at.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "finestra/ambiente_finestra.hpp"
#include "finestra/copioni_pagina.hpp"
#include "finestra/schermate.hpp"
#include "finestra/webdriver.hpp"
#include "support/documenti_analisi.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::prova {
namespace {

using nlohmann::json;

// Waits in the page until `pronto` (a script expression) holds, then answers what the document
// screen shows: the panel's heading, the findings' boxes, the coverings on the page and in the
// list of hand-made coverings, and the error bar.
std::string attendi(const std::string& pronto) {
    return attendi_in_pagina(pronto, R"js(((tela) => ({
            titolo: testo(".titolo-pannello"),
            coperte_a_mano: testo("#coperture-titolo"),
            manuali: document.querySelectorAll(".copertura.manuale").length,
            automatiche: document.querySelectorAll(".copertura:not(.manuale)").length,
            scoperte: document.querySelectorAll(".entita-scoperta").length,
            caselle: [...document.querySelectorAll(".voce-entita input")].map((c) => c.checked),
            larghezza_pixel: tela?.width ?? 0,
            errore: testo(".barra-errore span"),
        }))(document.querySelector(".cornice-pagina canvas")))js");
}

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
    const auto analizzato = s.esegui(attendi(ANALISI_FINITA));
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

// Text mode by its key; answers the page's words as `page_words` gave them to the page.
const char* const PAROLE_IN_MODO_TESTO = R"js(
    const ricevute = [];
    const originale = window.fetch;
    window.fetch = async (...argomenti) => {
        const risposta = await originale(...argomenti);
        if (String(argomenti[0]).endsWith("/page_words")) ricevute.push(await risposta.clone().json());
        return risposta;
    };
    document.body.dispatchEvent(new KeyboardEvent("keydown", {key: "t", bubbles: true}));
    const fine = Date.now() + 60000;
    while (ricevute.length === 0 && Date.now() < fine) {
        await new Promise((fatto) => setTimeout(fatto, 50));
    }
    window.fetch = originale;
    await new Promise((fatto) => requestAnimationFrame(() => requestAnimationFrame(fatto)));
    return ricevute[0] ?? null;
)js";

// A box drawn over the page, in points of an A4 page: its style places it in percent.
const std::string IN_PUNTI = R"js(
    const inPunti = (e) => ({x0: parseFloat(e.style.left) * 5.95, y0: parseFloat(e.style.top) * 8.42,
                             x1: (parseFloat(e.style.left) + parseFloat(e.style.width)) * 5.95,
                             y1: (parseFloat(e.style.top) + parseFloat(e.style.height)) * 8.42});
)js";

// A mouse drag from the middle of one word's box to the middle of another's; answers the chosen
// text and the highlighted boxes once the popover shows.
const std::string TRASCINA_SU_PAROLE = IN_PUNTI + R"js(
    const [da, a] = argomenti;
    const cornice = document.querySelector(".cornice-pagina");
    const box = cornice.getBoundingClientRect();
    const punto = (r) => ({clientX: box.left + box.width * (r.x0 + r.x1) / 2 / 595,
                           clientY: box.top + box.height * (r.y0 + r.y1) / 2 / 842,
                           bubbles: true, button: 0});
    cornice.dispatchEvent(new MouseEvent("mousedown", punto(da)));
    cornice.dispatchEvent(new MouseEvent("mousemove", punto(a)));
    cornice.dispatchEvent(new MouseEvent("mouseup", punto(a)));
    const fine = Date.now() + 60000;
    while (!document.querySelector(".popover-scelta") && Date.now() < fine) {
        await new Promise((fatto) => setTimeout(fatto, 50));
    }
    return {
        testo: document.querySelector(".popover-scelta .testo-scelto")?.textContent ?? null,
        riquadri: [...document.querySelectorAll(".parole-scelte")].map(inPunti),
    };
)js";

const std::string COPERTURE_A_MANO = IN_PUNTI + R"js(
    return [...document.querySelectorAll(".copertura.manuale")].map(inPunti);
)js";

void vicino(const json& r, double x0, double y0, double x1, double y1) {
    EXPECT_NEAR(r["x0"].get<double>(), x0, 0.1) << r;
    EXPECT_NEAR(r["y0"].get<double>(), y0, 0.1) << r;
    EXPECT_NEAR(r["x1"].get<double>(), x1, 0.1) << r;
    EXPECT_NEAR(r["y1"].get<double>(), y1, 0.1) << r;
}

TEST(Documento, ADragAcrossTwoWordsOfALineOcrReadAgainChoosesThoseTwo) {
    // Lines written as one kerned run, as browsers write them. OCR reads the capitals without
    // their accents, so the analysis keeps its reading of that line beside the text layer's.
    AmbienteFinestra ambiente;
    const auto atto = ambiente.cartella() / "home" / "Entscheid.pdf";
    fixture::scrivi_file(
        atto,
        fixture::pdf_semplice({{.contenuto = contenuto(
                                    righe_di_testo({"Gemäss § 13 Abs. 2 wird die Klage abgewiesen.",
                                                    "ÉTAT DE GENÈVE, RÉPUBLIQUE ET CANTON",
                                                    "E-Mail: hans.muster@example.ch"}),
                                    Scrittura::tj_crenato)}}));
    auto sessione = SessioneWebDriver::avvia(ambiente, {}, {VELOCARTA_ESEGUIBILE, {atto.string()}});
    ASSERT_TRUE(sessione) << sessione.error();
    auto& s = **sessione;
    ASSERT_TRUE(s.esegui(SCEGLI_ITALIANO));
    const auto analizzato = s.esegui(attendi(ANALISI_FINITA));
    ASSERT_TRUE(analizzato) << analizzato.error();
    EXPECT_TRUE((*analizzato)["errore"].is_null()) << *analizzato;

    const auto parole = s.esegui(PAROLE_IN_MODO_TESTO);
    ASSERT_TRUE(parole) << parole.error();
    ASSERT_TRUE(parole->is_array()) << *parole;
    const auto testo_di = [&](std::size_t i) { return (*parole)[i]["text"].get<std::string>(); };
    std::size_t etat = 0;
    while (etat + 1 < parole->size() && !(testo_di(etat) == "ÉTAT" && testo_di(etat + 1) == "DE"))
        ++etat;
    ASSERT_LT(etat + 1, parole->size()) << *parole;
    const json& da = (*parole)[etat];
    const json& a = (*parole)[etat + 1];
    EXPECT_FALSE(da["second_reading"].get<bool>()) << da;
    // The fault needs the line twice: OCR's reading of it overlaps the text layer's words.
    const bool letta_due_volte = std::ranges::any_of(*parole, [&](const json& p) {
        return p["second_reading"].get<bool>() && p["y0"].get<double>() < da["y1"].get<double>() &&
               p["y1"].get<double>() > da["y0"].get<double>();
    });
    ASSERT_TRUE(letta_due_volte) << *parole;

    const auto scelta = s.esegui(TRASCINA_SU_PAROLE, json::array({da, a}));
    ASSERT_TRUE(scelta) << scelta.error();
    EXPECT_EQ((*scelta)["testo"], "«ÉTAT DE»") << *scelta;
    ASSERT_EQ((*scelta)["riquadri"].size(), 1U) << *scelta;
    const auto x0 = da["x0"].get<double>();
    const auto y0 = std::min(da["y0"].get<double>(), a["y0"].get<double>());
    const auto x1 = a["x1"].get<double>();
    const auto y1 = std::max(da["y1"].get<double>(), a["y1"].get<double>());
    vicino((*scelta)["riquadri"][0], x0, y0, x1, y1);
    conserva(s, ambiente, "documento-scelta-testo");

    ASSERT_TRUE(s.esegui(R"js(
        document.body.dispatchEvent(new KeyboardEvent("keydown", {key: "Enter", bubbles: true, cancelable: true}));
        return true;
    )js"));
    const auto coperta = s.esegui(attendi("document.querySelector('.copertura.manuale')"));
    ASSERT_TRUE(coperta) << coperta.error();
    EXPECT_TRUE((*coperta)["errore"].is_null()) << *coperta;
    EXPECT_EQ((*coperta)["coperte_a_mano"], "Coperte a mano (1)");
    const auto coperture = s.esegui(COPERTURE_A_MANO);
    ASSERT_TRUE(coperture) << coperture.error();
    ASSERT_EQ(coperture->size(), 1U) << *coperture;
    vicino((*coperture)[0], x0, y0, x1, y1);
    conserva(s, ambiente, "documento-testo-coperto");
}

}  // namespace
}  // namespace velocarta::prova
