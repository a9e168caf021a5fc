import { screen, within } from "@testing-library/dom";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../bridge/ponte", () => import("../bridge/ponteRegistrato"));

let biblioteca: typeof import("@testing-library/svelte");
let lingua: typeof import("../testi/lingua.svelte");
let dialoghi: typeof import("../state/dialoghi.svelte");
let ponte: typeof import("../bridge/ponteRegistrato");
let flushSync: () => void;

async function mostra() {
  const App = (await import("../App.svelte")).default;
  return biblioteca.render(App);
}

beforeEach(async () => {
  vi.resetModules();
  ponte = (await import("../bridge/ponte")) as unknown as typeof ponte;
  ponte.azzera();
  lingua = await import("../testi/lingua.svelte");
  lingua.lingua.corrente = "it";
  dialoghi = await import("../state/dialoghi.svelte");
  ({ flushSync } = await import("svelte"));
  biblioteca = await import("@testing-library/svelte");
});

afterEach(() => {
  biblioteca.cleanup();
  localStorage.clear();
});

const guida = () => screen.getByRole("dialog", { name: "Come funziona Velocarta" });

describe("the guide", () => {
  it("opens from the empty state at chapter 1 and walks to the last, where «Avanti →» stops", async () => {
    await mostra();
    await biblioteca.fireEvent.click(
      screen.getByRole("button", { name: "Prima volta? Leggi «Come funziona»." }),
    );
    const dialogo = guida();
    expect(within(dialogo).getByText("1 / 10")).toBeTruthy();
    expect(within(dialogo).getByRole("heading", { name: "In breve: cinque passi" })).toBeTruthy();
    const indietro = within(dialogo).getByRole("button", { name: "← Indietro" });
    const avanti = within(dialogo).getByRole("button", { name: "Avanti →" });
    expect(indietro).toHaveProperty("disabled", true);

    const indice = within(dialogo).getByRole("navigation", { name: "Capitoli" });
    const voci = within(indice).getAllByRole("button");
    expect(voci.map((v) => v.textContent?.trim())).toEqual([
      "1. In breve: cinque passi",
      "2. Aprire un documento",
      "3. Cosa trova Velocarta",
      "4. Il pannello di destra",
      "5. Coprire a mano",
      "6. Scansioni e pagine senza testo",
      "7. Esportare",
      "8. Più documenti in una volta",
      "9. Lingua",
      "10. Domande frequenti",
    ]);
    expect(voci[0].getAttribute("aria-current")).toBe("true");

    for (let i = 0; i < 9; i++) await biblioteca.fireEvent.click(avanti);
    expect(within(dialogo).getByText("10 / 10")).toBeTruthy();
    expect(within(dialogo).getByRole("heading", { name: "Domande frequenti" })).toBeTruthy();
    expect(avanti).toHaveProperty("disabled", true);
    expect(voci[9].getAttribute("aria-current")).toBe("true");
    expect(voci[0].getAttribute("aria-current")).toBeNull();

    // The index, the narrow window's choice list and Escape.
    await biblioteca.fireEvent.click(voci[2]);
    expect(within(dialogo).getByText("3 / 10")).toBeTruthy();
    const scelta = within(dialogo).getByRole("combobox", { name: "Capitoli" });
    await biblioteca.fireEvent.change(scelta, { target: { value: "6" } });
    expect(within(dialogo).getByRole("heading", { name: "Esportare" })).toBeTruthy();
    await biblioteca.fireEvent.keyDown(document, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();

    // It always opens at chapter 1 again.
    await biblioteca.fireEvent.click(screen.getByRole("button", { name: "Come funziona" }));
    expect(within(guida()).getByText("1 / 10")).toBeTruthy();
  });

  it("follows a language switch at once: chapters, quoted buttons and the frame", async () => {
    await mostra();
    dialoghi.apriGuida();
    flushSync();
    expect(guida().textContent).toContain("Apri il PDF con «Apri PDF…»");

    lingua.impostaLingua("de");
    flushSync();
    const dialogo = screen.getByRole("dialog", { name: "So funktioniert Velocarta" });
    expect(within(dialogo).getByRole("heading", { name: "Kurz gesagt: fünf Schritte" })).toBeTruthy();
    expect(dialogo.textContent).toContain("Öffnen Sie das PDF mit «PDF öffnen…»");
    expect(within(dialogo).getByRole("button", { name: "Weiter →" })).toBeTruthy();
    const indice = within(dialogo).getByRole("navigation", { name: "Kapitel" });
    expect(within(indice).getAllByRole("button")[9].textContent?.trim()).toBe("10. Häufige Fragen");
    expect(dialogo.textContent).not.toContain("Apri");
  });

  it("shows badges and bold runs of a text, badges hidden from screen readers", async () => {
    await mostra();
    dialoghi.apriGuida();
    flushSync();
    await biblioteca.fireEvent.click(screen.getByRole("button", { name: "3. Cosa trova Velocarta" }));
    const paragrafo = screen.getByText(/Velocarta cerca i dati personali/).closest("p")!;
    const segni = [...paragrafo.querySelectorAll(".segno-guida")];
    expect(segni.map((s) => s.textContent)).toEqual(["1", "2"]);
    expect(segni.every((s) => s.getAttribute("aria-hidden") === "true")).toBe(true);
    expect(paragrafo.textContent).not.toContain("[");

    const grassetto = screen.getByText("Nomi di persona.");
    expect(grassetto.tagName).toBe("STRONG");
    expect(grassetto.closest("p")!.textContent).not.toContain("*");
    // The table of chapter 3, and its illustration, hidden from screen readers.
    expect(screen.getByRole("rowheader", { name: "Denaro" })).toBeTruthy();
    expect(document.querySelector(".cornice-illustrazione svg")?.getAttribute("aria-hidden")).toBe(
      "true",
    );
  });
});
