import { screen, within } from "@testing-library/dom";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../bridge/ponte", () => import("../bridge/ponteRegistrato"));

let biblioteca: typeof import("@testing-library/svelte");
let ponte: typeof import("../bridge/ponteRegistrato");
let lingua: typeof import("../testi/lingua.svelte");

const fatto = () => new Promise((r) => setTimeout(r, 0));

async function apri() {
  const App = (await import("../App.svelte")).default;
  biblioteca.render(App);
  await biblioteca.fireEvent.click(screen.getByRole("button", { name: "Informazioni" }));
  return screen.getByRole("dialog", { name: "Informazioni su Velocarta" });
}

beforeEach(async () => {
  vi.resetModules();
  ponte = (await import("../bridge/ponte")) as unknown as typeof ponte;
  ponte.azzera();
  lingua = await import("../testi/lingua.svelte");
  lingua.lingua.corrente = "it";
  biblioteca = await import("@testing-library/svelte");
});

afterEach(() => {
  biblioteca.cleanup();
});

describe("the about dialog", () => {
  it("asks info_app on each opening, shows loading, then version, build and notices", async () => {
    const risposta = ponte.sospesa();
    ponte.rispondi("info_app", () => risposta.promessa);
    const dialogo = await apri();
    expect(ponte.chiamate).toEqual([{ comando: "info_app", argomenti: {} }]);
    expect(within(dialogo).getByText("Caricamento…")).toBeTruthy();
    const chiudi = within(dialogo).getByRole("button", { name: "Chiudi" });
    expect(document.activeElement).toBe(chiudi);

    risposta.risolvi({ version: "0.1.0", pdfium: "chromium/7834", licenze: "Avvisi\nStadt Köln" });
    await fatto();
    const termini = [...dialogo.querySelectorAll("dt")].map((e) => e.textContent);
    const valori = [...dialogo.querySelectorAll("dd")].map((e) => e.textContent);
    expect(termini).toEqual(["Versione dell'app", "PDFium (motore PDF)", "Licenza di PDFium"]);
    expect(valori.slice(0, 2)).toEqual(["0.1.0", "chromium/7834"]);
    expect(within(dialogo).getByRole("heading", { name: "Licenze di terze parti" })).toBeTruthy();
    const licenze = dialogo.querySelector("pre")!;
    expect(licenze.textContent).toBe("Avvisi\nStadt Köln");
    expect(licenze.tabIndex).toBe(0);

    await biblioteca.fireEvent.click(chiudi);
    expect(screen.queryByRole("dialog")).toBeNull();
    await biblioteca.fireEvent.click(screen.getByRole("button", { name: "Informazioni" }));
    expect(ponte.nomi()).toEqual(["info_app", "info_app"]);
  });

  it("a failure shows its text and no list; the dialog stays open with its close button", async () => {
    ponte.rifiuta("info_app", { category: "interno", code: "x", message: "rotto" });
    const dialogo = await apri();
    await fatto();
    expect(within(dialogo).getByRole("alert").textContent).toBe(
      "Impossibile leggere le informazioni.",
    );
    expect(dialogo.querySelector("dl")).toBeNull();
    expect(dialogo.querySelector("pre")).toBeNull();
    await biblioteca.fireEvent.keyDown(document, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
