import { afterEach, beforeEach, expect, it, vi } from "vitest";

vi.mock("./bridge/ponte", () => import("./bridge/ponteRegistrato"));

type Ponte = typeof import("./bridge/ponteRegistrato");
let ponte: Ponte;

beforeEach(async () => {
  vi.resetModules();
  ponte = (await import("./bridge/ponte")) as unknown as Ponte;
  ponte.azzera();
  localStorage.clear();
  document.body.innerHTML = '<div id="root"></div>';
  vi.spyOn(navigator, "language", "get").mockReturnValue("pt-BR");
});

afterEach(() => {
  vi.restoreAllMocks();
  document.body.innerHTML = "";
});

const fatto = () => new Promise((r) => setTimeout(r, 0));

it("starts in German for an unknown language, writes nothing and reports each screen", async () => {
  const scrivi = vi.spyOn(Storage.prototype, "setItem");
  ponte.rispondi("ingresso_schermata", null);
  ponte.rispondi("apertura_sistema_in_attesa", false);
  // Svelte's runtime too comes fresh after the reset: the one the page's modules use.
  const { flushSync, unmount } = await import("svelte");
  const { avviaPagina } = await import("./avvio");
  const app = avviaPagina();
  await fatto();
  expect(document.documentElement.lang).toBe("de");
  expect(document.body.textContent).toContain("Kein Dokument geöffnet");
  expect(scrivi).not.toHaveBeenCalled();
  expect(ponte.chiamate).toEqual([
    { comando: "ingresso_schermata", argomenti: { schermata: "iniziale", dpi: 200 } },
    { comando: "apertura_sistema_in_attesa", argomenti: {} },
  ]);

  const { vistaDocumento } = await import("./state/vistaDocumento.svelte");
  const { vistaBlocco } = await import("./state/vistaBlocco.svelte");
  vistaDocumento.document = { id: "a", file_name: "a.pdf", pages: [] };
  flushSync();
  vistaDocumento.document = { id: "b", file_name: "b.pdf", pages: [] };
  flushSync();
  // What only the page holds of the user's choices is told too, for a page loaded anew.
  vistaDocumento.modo = "area";
  flushSync();
  vistaDocumento.dpi = 300;
  flushSync();
  vistaBlocco.aperto = true;
  flushSync();
  vistaBlocco.aperto = false;
  vistaDocumento.document = null;
  flushSync();
  expect(
    ponte
      .argomentiDi("ingresso_schermata")
      .map((a) => [a.schermata, a.documento ?? null, a.dpi, a.modo ?? null]),
  ).toEqual([
    ["iniziale", null, 200, null],
    ["documento", "a", 200, "seleziona"],
    ["documento", "b", 200, "seleziona"],
    ["documento", "b", 200, "area"],
    ["documento", "b", 300, "area"],
    ["blocco", "b", 300, "area"],
    ["iniziale", null, 300, null],
  ]);
  unmount(app);
});

it("stops with the root's text when the page has no root", async () => {
  document.body.innerHTML = "";
  localStorage.setItem("velocarta.lingua", "it");
  const { avviaPagina } = await import("./avvio");
  expect(() => avviaPagina()).toThrow("Elemento #root non trovato.");
});
