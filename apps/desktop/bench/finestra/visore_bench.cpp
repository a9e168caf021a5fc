// The document viewer's figures in the real window, on an A4 page: how long from a zoom change
// to the page drawn again at 300 dpi, and from the mouse-up of an area to its covering drawn.
// Both are timed by the page itself (performance.now) up to the next frame after the change.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "finestra/ambiente_finestra.hpp"
#include "finestra/webdriver.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::prova {
namespace {

AmbienteFinestra& ambiente() {
    static AmbienteFinestra condiviso;
    return condiviso;
}

// The program on `atto`, analysed and with its first page drawn; none (the benchmark skipped)
// when it did not come up.
std::unique_ptr<SessioneWebDriver> aperto(benchmark::State& state,
                                          const std::filesystem::path& atto) {
    auto sessione =
        SessioneWebDriver::avvia(ambiente(), {}, {VELOCARTA_ESEGUIBILE, {atto.string()}});
    if (!sessione) {
        state.SkipWithError(sessione.error().c_str());
        return nullptr;
    }
    const auto pronto = (*sessione)->esegui(R"js(
        const fine = Date.now() + 240000;
        const pronta = () => document.querySelector(".cornice-pagina canvas")?.width > 0 &&
            !document.querySelector(".stato-pagina") && !document.querySelector(".riga-avanzamento");
        while (!pronta() && Date.now() < fine) await new Promise((fatto) => setTimeout(fatto, 50));
        if (!pronta()) throw new Error("the document screen did not come up");
        return true;
    )js");
    if (!pronto) {
        state.SkipWithError(pronto.error().c_str());
        return nullptr;
    }
    return std::move(*sessione);
}

// The program on a two-page A4 document, analysed and with its first page drawn.
std::unique_ptr<SessioneWebDriver> documento_aperto(benchmark::State& state) {
    const auto atto = ambiente().cartella() / "home" / "Verfuegung.pdf";
    std::string righe;
    for (int i = 0; i < 30; ++i) {
        righe += fixture::testo_in(
            72, 780 - i * 22, "Herr Hans Muster wohnt an der Bahnhofstrasse 12 in 8001 Zuerich.");
    }
    fixture::scrivi_file(atto, fixture::pdf_semplice({{.contenuto = righe}, {.contenuto = righe}}));
    return aperto(state, atto);
}

// Page-side helpers: a key on the page, and a wait for a condition, checked at every change of
// the page frame, followed by the next frame.
const std::string AIUTI = R"js(
    const tasto = (key, ctrlKey = false) => document.body.dispatchEvent(
        new KeyboardEvent("keydown", {key, ctrlKey, bubbles: true, cancelable: true}));
    const quando = (condizione) => new Promise((fatto, fallito) => {
        const cornice = document.querySelector(".cornice-pagina");
        const scadenza = setTimeout(() => { osservatore.disconnect(); fallito(new Error("timed out")); }, 60000);
        const prova = () => {
            if (!condizione()) return false;
            osservatore.disconnect();
            clearTimeout(scadenza);
            requestAnimationFrame(() => fatto(performance.now()));
            return true;
        };
        const osservatore = new MutationObserver(prova);
        osservatore.observe(cornice, {childList: true, subtree: true, attributes: true});
        prova();
    });
    const disegnata = (larghezza) => () => document.querySelector(".cornice-pagina canvas").width === larghezza &&
        !document.querySelector(".stato-pagina");
)js";

void BM_ZoomFinoAllaPagina300Dpi(benchmark::State& state) {
    auto sessione = documento_aperto(state);
    if (!sessione) return;
    for (auto _ : state) {
        // From zoom 2 (225 dpi) to zoom 3 (300 dpi): A4 is 2480 pixels wide at 300 dpi.
        const auto tempo = sessione->esegui(AIUTI + R"js(
            tasto("0", true);
            tasto("=", true); tasto("=", true); tasto("=", true);
            await quando(disegnata(1860));
            const inizio = performance.now();
            tasto("=", true);
            return (await quando(disegnata(2480))) - inizio;
        )js");
        if (!tempo) {
            state.SkipWithError(tempo.error().c_str());
            return;
        }
        state.SetIterationTime(tempo->get<double>() / 1000.0);
    }
}
BENCHMARK(BM_ZoomFinoAllaPagina300Dpi)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

void BM_RilascioFinoAllaCopertura(benchmark::State& state) {
    auto sessione = documento_aperto(state);
    if (!sessione) return;
    const auto a300 = sessione->esegui(AIUTI + R"js(
        tasto("=", true); tasto("=", true); tasto("=", true); tasto("=", true);
        await quando(disegnata(2480));
        tasto("r");
        return true;
    )js");
    if (!a300) {
        state.SkipWithError(a300.error().c_str());
        return;
    }
    for (auto _ : state) {
        const auto tempo = sessione->esegui(AIUTI + R"js(
            const cornice = document.querySelector(".cornice-pagina");
            cornice.scrollIntoView({block: "start", inline: "start"});
            const box = cornice.getBoundingClientRect();
            const punto = (x, y) => ({clientX: box.left + x, clientY: box.top + y, bubbles: true, button: 0});
            const prima = document.querySelectorAll(".copertura.manuale").length;
            cornice.dispatchEvent(new MouseEvent("mousedown", punto(40, 40)));
            cornice.dispatchEvent(new MouseEvent("mousemove", punto(240, 90)));
            const inizio = performance.now();
            cornice.dispatchEvent(new MouseEvent("mouseup", punto(240, 90)));
            const fine = await quando(() => document.querySelectorAll(".copertura.manuale").length > prima);
            tasto("z", true);
            await quando(() => document.querySelectorAll(".copertura.manuale").length === prima);
            return fine - inizio;
        )js");
        if (!tempo) {
            state.SkipWithError(tempo.error().c_str());
            return;
        }
        state.SetIterationTime(tempo->get<double>() / 1000.0);
    }
}
BENCHMARK(BM_RilascioFinoAllaCopertura)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

// Paging through a long document: from the click on the next page's button until that page is
// drawn and scrolled to its foot, twenty pages one after another, the whole run timed. The web
// view's rendering choices are compared by running this with their variables set.
void BM_VentiPagineSfogliate(benchmark::State& state) {
    const auto atto = ambiente().cartella() / "home" / "Urteil lang.pdf";
    std::vector<fixture::PaginaFixture> pagine;
    for (int p = 0; p < 22; ++p) {
        std::string righe;
        for (int i = 0; i < 34; ++i) {
            righe += fixture::testo_in(72, 790 - i * 22,
                                       "Erwaegung " + std::to_string(p + 1) + "." +
                                           std::to_string(i + 1) +
                                           ": Die Beschwerdefuehrerin macht geltend, die "
                                           "Vorinstanz habe ihr Gehoer verletzt.");
        }
        pagine.push_back({.contenuto = righe});
    }
    fixture::scrivi_file(atto, fixture::pdf_semplice(pagine));
    const auto sessione = aperto(state, atto);
    if (!sessione) return;
    for (auto _ : state) {
        const auto tempo = sessione->esegui(R"js(
            const area = document.querySelector(".area-pagina");
            const bottone = (t) => [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === t);
            // Checked at every frame: the page's label names page n and its picture is drawn.
            const pagina = async (n) => {
                const fine = Date.now() + 60000;
                while (!((area.getAttribute("aria-label") ?? "").includes(" " + n + " ") &&
                         !document.querySelector(".stato-pagina") &&
                         document.querySelector(".cornice-pagina canvas")?.width > 0)) {
                    if (Date.now() > fine) throw new Error("page " + n + " was not drawn");
                    await new Promise((fatto) => requestAnimationFrame(fatto));
                }
            };
            // Back to the first page, drawn, before the clock starts.
            while (!bottone("‹").disabled) {
                bottone("‹").click();
                await new Promise((fatto) => setTimeout(fatto, 0));
            }
            await pagina(1);
            const inizio = performance.now();
            for (let n = 2; n <= 21; ++n) {
                bottone("›").click();
                await pagina(n);
                area.scrollTop = area.scrollHeight;
                await new Promise((fatto) => requestAnimationFrame(() => requestAnimationFrame(fatto)));
            }
            return performance.now() - inizio;
        )js");
        if (!tempo) {
            state.SkipWithError(tempo.error().c_str());
            return;
        }
        state.SetIterationTime(tempo->get<double>() / 1000.0);
    }
}
BENCHMARK(BM_VentiPagineSfogliate)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velocarta::prova
