#pragma once
// Scripts the window tests run in the page, as a user acts on it.
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "finestra/processo.hpp"

namespace velocarta::prova {

// Waits for the language selector, then chooses Italian, the texts the tests read.
inline constexpr const char* SCEGLI_ITALIANO = R"js(
    const fine = Date.now() + 60000;
    while (!document.querySelector("select.scelta-lingua") && Date.now() < fine) {
        await new Promise((fatto) => setTimeout(fatto, 50));
    }
    const scelta = document.querySelector("select.scelta-lingua");
    if (!scelta) throw new Error("timed out waiting for: the language selector");
    scelta.value = "it";
    scelta.dispatchEvent(new Event("change", {bubbles: true}));
    return true;
)js";

// The analysis is over and the page drawn, or something failed.
inline constexpr const char* ANALISI_FINITA =
    "(document.querySelector('.voce-entita') && !document.querySelector('.riga-avanzamento')"
    " && !document.querySelector('.stato-pagina')) || document.querySelector('.barra-errore')";

// The panel's line of the email address hans.muster@example.ch: its box is clicked as a user
// clicks it.
inline constexpr const char* CLIC_EMAIL = R"js(
    const voce = [...document.querySelectorAll(".voce-entita")].find((v) => v.textContent.includes("hans.muster@example.ch"));
    voce.querySelector("input").click();
    return true;
)js";

// The page's own calls of the command named by the script's argument: the page's fetch is
// wrapped to note each call's arguments as it is sent (`window.__chiamate`) and again once the
// back end has answered it (`window.__risposte`).
inline constexpr const char* ANNOTA_CHIAMATE = R"js(
    const [comando] = argomenti;
    window.__chiamate = [];
    window.__risposte = [];
    const originale = window.fetch;
    window.fetch = async (percorso, opzioni) => {
        const sua = String(percorso).endsWith("/__ipc/" + comando);
        if (sua) window.__chiamate.push(JSON.parse(opzioni.body));
        const risposta = await originale(percorso, opzioni);
        if (sua) window.__risposte.push(JSON.parse(opzioni.body));
        return risposta;
    };
    return true;
)js";

// The start of the error of a wait in the page that ran out, followed by what it waited for.
inline constexpr std::string_view SCADUTO_IN_PAGINA = "timed out waiting for: ";

// How long a wait in the page lasts: the longest step waited for there is a document's analysis.
inline constexpr auto ATTESA_IN_PAGINA_MS = ATTESA_LUNGA.count();

// Runs in the page: waits until `pronto` (a script expression) holds, then answers `risposta`
// (a script expression). When `ATTESA_IN_PAGINA_MS` has passed it throws, saying what it waited for
// (`passo`, else `pronto` itself), what the error bars say, where the focus is and the page's
// visible text. The expressions may use `testo(selettore)`, an element's trimmed text or null.
inline std::string attendi_in_pagina(const std::string& pronto,
                                     const std::string& risposta = "true",
                                     const std::string& passo = {}) {
    const std::string atteso =
        nlohmann::json(std::string(SCADUTO_IN_PAGINA) + (passo.empty() ? pronto : passo)).dump();
    return "const fine = Date.now() + " + std::to_string(ATTESA_IN_PAGINA_MS) + ";" + R"js(
        const testo = (selettore) => document.querySelector(selettore)?.textContent.trim() ?? null;
        while (!()js" +
           pronto + R"js() && Date.now() < fine) {
            await new Promise((fatto) => setTimeout(fatto, 50));
        }
        if (!()js" +
           pronto + R"js()) {
            const attivo = document.activeElement;
            const focus = attivo && attivo !== document.body
                ? attivo.tagName.toLowerCase() + " " + JSON.stringify((attivo.getAttribute("aria-label") ?? attivo.textContent ?? "").trim().slice(0, 80))
                : "none";
            throw new Error()js" +
           atteso + R"js( +
                "\nerror bar: " + testo(".barra-errore span") + "; batch error: " + testo(".errore-blocco span") +
                "\nfocus: " + focus +
                "\npage text: " + (document.body?.innerText ?? "").replace(/\s+/g, " ").trim().slice(0, 1500));
        }
        return ()js" +
           risposta + ");";
}

// Area mode by its key, then a mouse drag over the page from (x0, y0) to (x1, y1), given as
// fractions of the page's width and height.
inline std::string disegna_area(double x0, double y0, double x1, double y1) {
    return fmt::format(R"js(
        document.body.dispatchEvent(new KeyboardEvent("keydown", {{key: "r", bubbles: true}}));
        await new Promise((fatto) => requestAnimationFrame(fatto));
        const cornice = document.querySelector(".cornice-pagina");
        const box = cornice.getBoundingClientRect();
        const punto = (fx, fy) => ({{clientX: box.left + box.width * fx, clientY: box.top + box.height * fy, bubbles: true, button: 0}});
        cornice.dispatchEvent(new MouseEvent("mousedown", punto({}, {})));
        cornice.dispatchEvent(new MouseEvent("mousemove", punto({}, {})));
        cornice.dispatchEvent(new MouseEvent("mouseup", punto({}, {})));
        return true;
    )js",
                       x0, y0, x1, y1, x1, y1);
}

// Clicks the enabled button whose text is `etichetta`, inside `dentro` (a selector).
inline std::string clicca_bottone(const std::string& etichetta,
                                  const std::string& dentro = "body") {
    const std::string nome = nlohmann::json(etichetta).dump();
    return "const b = [...document.querySelector(" + nlohmann::json(dentro).dump() +
           ").querySelectorAll('button')].find((b) => b.textContent.trim() === " + nome +
           ");"
           "if (!b) throw new Error('no button ' + " +
           nome + "); if (b.disabled) throw new Error('disabled: ' + " + nome +
           "); b.click(); return true;";
}

// The centre of the button whose text is `etichetta` inside `dentro`, brought into view, in
// the window's coordinates (the page fills the window), for the real pointer to click.
inline std::string centro_di(const std::string& etichetta, const std::string& dentro = "body") {
    const std::string nome = nlohmann::json(etichetta).dump();
    return "const b = [...document.querySelector(" + nlohmann::json(dentro).dump() +
           ").querySelectorAll('button')].find((b) => b.textContent.trim() === " + nome +
           "); if (!b) throw new Error('no button ' + " + nome +
           "); b.scrollIntoView({block: 'center'}); const r = b.getBoundingClientRect();"
           " return {x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2)};";
}

}  // namespace velocarta::prova
