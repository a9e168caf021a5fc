import { screen, within } from "@testing-library/dom";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import registrate from "./parole-pagina-confrontata.json?raw";

vi.mock("../bridge/ponte", () => import("../bridge/ponteRegistrato"));

type Ponte = typeof import("../bridge/ponteRegistrato");
let ponte: Ponte;
let vista: typeof import("../state/vistaDocumento.svelte");
let biblioteca: typeof import("@testing-library/svelte");
let fireEvent: typeof import("@testing-library/svelte").fireEvent;

const fatto = () => new Promise((r) => setTimeout(r, 0));

// What the page drew: jsdom has no 2D surface, so the surface records the images it is given.
let disegnate: { width: number; height: number; data: Uint8ClampedArray }[];

class ImmagineProva {
  constructor(
    public data: Uint8ClampedArray,
    public width: number,
    public height: number,
  ) {}
}

function raster(width: number, height: number): Uint8Array {
  const byte = new Uint8Array(8 + width * height * 3).fill(200);
  new DataView(byte.buffer).setUint32(0, width, true);
  new DataView(byte.buffer).setUint32(4, height, true);
  return byte;
}

// The page box is 595 × 842 pixels at the origin: one pixel is one point of an A4 page.
const PAGINA = { left: 0, top: 0, width: 595, height: 842, right: 595, bottom: 842, x: 0, y: 0 };

const parola = (text: string, x0: number, y0: number, x1: number, y1: number) => ({ text, x0, y0, x1, y1, visible: true });
// Three lines: "Herr Hans" / "Muster" / "Bahnhofstrasse 1".
const PAROLE = [
  parola("Herr", 72, 100, 100, 112),
  parola("Hans", 104, 100, 140, 112),
  parola("Muster", 72, 116, 120, 128),
  parola("Bahnhofstrasse", 72, 132, 160, 144),
  parola("1", 164, 132, 170, 144),
];

async function mostra(pagine = 2) {
  vista.mettiDocumento({
    id: "d",
    file_name: "d.pdf",
    pages: Array.from({ length: pagine }, (_, index) => ({ index, width_pt: 595, height_pt: 842 })),
  });
  vista.vistaDocumento.suggerimentoVisto = true;
  const App = (await import("../App.svelte")).default;
  const esito = biblioteca.render(App);
  await fatto();
  return esito;
}

const cornice = () => document.querySelector(".cornice-pagina") as HTMLElement;
const tasto = (key: string, extra: KeyboardEventInit = {}, bersaglio: Element = document.body) =>
  fireEvent.keyDown(bersaglio, { key, bubbles: true, cancelable: true, ...extra });
const tracce = () => ponte.argomentiDi("traccia_evento").map((a) => a.nome);

beforeEach(async () => {
  vi.resetModules();
  ponte = (await import("../bridge/ponte")) as unknown as Ponte;
  ponte.azzera();
  vista = await import("../state/vistaDocumento.svelte");
  (await import("../testi/lingua.svelte")).lingua.corrente = "it";
  biblioteca = await import("@testing-library/svelte");
  fireEvent = biblioteca.fireEvent;
  disegnate = [];
  vi.stubGlobal("ImageData", ImmagineProva);
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockImplementation(
    () => ({ putImageData: (img: ImmagineProva) => disegnate.push(img) }) as never,
  );
  vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (this: HTMLElement) {
    return (this.classList.contains("cornice-pagina") ? PAGINA : { ...PAGINA, width: 0, height: 0 }) as DOMRect;
  });
  ponte.rispondi("traccia_evento", null);
  ponte.rispondi("render_page", () => raster(2, 2));
});

afterEach(() => {
  biblioteca.cleanup();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe("rendering the page", () => {
  it("draws only the newest answer, while every answer is traced", async () => {
    const attese: ReturnType<typeof ponte.sospesa>[] = [];
    ponte.rispondi("render_page", () => {
      attese.push(ponte.sospesa());
      return attese[attese.length - 1].promessa;
    });
    await mostra();
    expect(screen.getByText("Rendering della pagina…")).toBeTruthy();
    await fireEvent.click(screen.getByRole("button", { name: "Successiva →" }));
    await fatto();
    expect(ponte.argomentiDi("render_page")).toEqual([
      { documentId: "d", page: 0, dpi: 150 },
      { documentId: "d", page: 1, dpi: 150 },
    ]);
    attese[1].risolvi(raster(3, 1));
    await fatto();
    attese[0].risolvi(raster(1, 1));
    await fatto();
    expect(disegnate.map((d) => [d.width, d.height])).toEqual([[3, 1]]);
    expect([...disegnate[0].data.slice(0, 4)]).toEqual([200, 200, 200, 255]);
    expect(tracce()).toEqual(["pixel-arrivati-al-js", "canvas-disegnato", "pixel-arrivati-al-js"]);
    expect(screen.queryByText("Rendering della pagina…")).toBeNull();
  });

  it("asks for a sharper page only past a resolution step of the zoom", async () => {
    await mostra();
    for (let i = 0; i < 2; i++) await tasto("=", { ctrlKey: true });
    await fatto();
    expect(screen.getByText("150%")).toBeTruthy();
    expect(ponte.argomentiDi("render_page").map((a) => a.dpi)).toEqual([150, 225]);
    await tasto("0", { ctrlKey: true });
    await fatto();
    expect(ponte.argomentiDi("render_page").map((a) => a.dpi)).toEqual([150, 225, 150]);
    expect(cornice().style.getPropertyValue("--zoom")).toBe("1");
  });

  it.each([
    ["a refusal", () => Promise.reject({ category: "pdf", code: "render_fallito", message: "m", params: { reason: "rotto" } }), "Impossibile visualizzare la pagina: rotto"],
    ["an answer of another form", () => "AAEC", "i pixel della pagina sono arrivati in una forma inattesa: string"],
  ])("shows %s over the page", async (_, risposta, messaggio) => {
    ponte.rispondi("render_page", risposta);
    await mostra();
    expect(screen.getByRole("alert").textContent).toBe(messaggio);
    expect(disegnate).toEqual([]);
  });
});

describe("covering by hand", () => {
  function risposteCoperture() {
    let coperture: unknown[] = [];
    let numero = 0;
    const aggiungi = (origin: string) => (a: Record<string, unknown>) => {
      const rects = (a.rects as object[] | undefined) ?? [a.rect as object];
      for (const r of rects) coperture = [...coperture, { id: `c${++numero}`, page: a.page, origin, ...r }];
      return coperture;
    };
    ponte.rispondi("add_redaction", aggiungi("manuale_area"));
    ponte.rispondi("add_text_redaction", aggiungi("manuale_testo"));
    ponte.rispondi("remove_redaction", (a: Record<string, unknown>) =>
      (coperture = coperture.filter((c) => (c as { id: string }).id !== a.redactionId)),
    );
    ponte.rispondi("list_entities", () => ({ entities: [], redactions: coperture, type_boxes: [] }));
  }

  it("an area dragged with the mouse is covered, drawn with its remove button, and undone", async () => {
    risposteCoperture();
    await mostra();
    await tasto("r");
    expect(screen.getByText(/Trascina sopra ciò che vuoi nascondere/)).toBeTruthy();
    await fireEvent.mouseDown(cornice(), { button: 0, clientX: 300, clientY: 400 });
    await fireEvent.mouseMove(cornice(), { clientX: 302, clientY: 440 });
    await fireEvent.mouseUp(cornice(), { clientX: 302, clientY: 440 });
    expect(ponte.argomentiDi("add_redaction")).toEqual([]);
    await fireEvent.mouseDown(cornice(), { button: 0, clientX: 300, clientY: 400 });
    await fireEvent.mouseMove(cornice(), { clientX: 200, clientY: 350 });
    expect(cornice().querySelector(".in-disegno")).toBeTruthy();
    await fireEvent.mouseLeave(cornice());
    await fatto();
    expect(ponte.argomentiDi("add_redaction")).toEqual([
      { documentId: "d", page: 0, rect: { x0: expect.closeTo(200), y0: 350, x1: 300, y1: 400 } },
    ]);
    const box = cornice().querySelector<HTMLElement>(".copertura.manuale") as HTMLElement;
    expect(box.dataset.origin).toBe("manuale_area");
    expect(parseFloat(box.style.left)).toBeCloseTo((200 / 595) * 100);
    expect(within(box).getByRole("button", { name: "Togli questa copertura" })).toBeTruthy();
    await fireEvent.click(screen.getByRole("button", { name: "Annulla" }));
    await fatto();
    expect(ponte.argomentiDi("remove_redaction")).toEqual([{ documentId: "d", redactionId: "c1" }]);
    expect(cornice().querySelector(".copertura")).toBeNull();
    expect((screen.getByRole("button", { name: "Annulla" }) as HTMLButtonElement).disabled).toBe(true);
  });

  async function scegli(conteggio: number) {
    ponte.rispondi("page_words", PAROLE);
    ponte.rispondi("count_everywhere", conteggio);
    await tasto("t");
    await fatto();
    await fireEvent.mouseDown(cornice(), { button: 0, clientX: 110, clientY: 105 });
    await fireEvent.mouseMove(cornice(), { clientX: 150, clientY: 140 });
    await fireEvent.mouseUp(cornice(), { clientX: 150, clientY: 140 });
    await fatto();
  }

  it("three chosen lines become three boxes in one text covering", async () => {
    risposteCoperture();
    await mostra();
    await scegli(1);
    expect(ponte.argomentiDi("page_words")).toEqual([{ documentId: "d", page: 0 }]);
    const scelta = screen.getByRole("group", { name: "Testo scelto" });
    expect(within(scelta).getByText("«Hans Muster Bahnhofstrasse»")).toBeTruthy();
    expect(ponte.argomentiDi("count_everywhere")).toEqual([{ documentId: "d", text: "Hans Muster Bahnhofstrasse" }]);
    expect(within(scelta).getAllByRole("button").map((b) => b.textContent?.trim())).toEqual(["Copri questaInvio"]);
    expect(cornice().querySelectorAll(".parole-scelte")).toHaveLength(3);
    await tasto("Enter");
    await fatto();
    expect(ponte.argomentiDi("add_text_redaction")).toEqual([
      {
        documentId: "d",
        page: 0,
        rects: [
          { x0: 104, y0: 100, x1: 140, y1: 112 },
          { x0: 72, y0: 116, x1: 120, y1: 128 },
          { x0: 72, y0: 132, x1: 160, y1: 144 },
        ],
      },
    ]);
    expect(screen.queryByRole("group", { name: "Testo scelto" })).toBeNull();
    expect(vista.vistaDocumento.annulla).toEqual([["c1", "c2", "c3"]]);
  });

  // `page_words` of a text page compared with OCR, as the real program answered it: the line
  // "ÉTAT DE GENÈVE, …" comes twice, OCR's reading (no accents, tighter boxes) before the text
  // layer's. Pressed where only the text layer's word lies, or in the middle of both readings,
  // and released on the next word, the drag chooses those two words as the text layer writes
  // them.
  it.each([
    ["below OCR's box", 87, 97.5],
    ["in the middle of both", 87, 91.7],
  ])("on a line OCR read again a drag over two words chooses those two, pressed %s", async (_, x, y) => {
    risposteCoperture();
    ponte.rispondi("page_words", JSON.parse(registrate));
    ponte.rispondi("count_everywhere", 1);
    await mostra();
    await tasto("t");
    await fatto();
    await fireEvent.mouseDown(cornice(), { button: 0, clientX: x, clientY: y });
    await fireEvent.mouseMove(cornice(), { clientX: 114.4, clientY: 91.7 });
    await fireEvent.mouseUp(cornice(), { clientX: 114.4, clientY: 91.7 });
    await fatto();
    const scelta = screen.getByRole("group", { name: "Testo scelto" });
    expect(within(scelta).getByText("«ÉTAT DE»")).toBeTruthy();
    expect(ponte.argomentiDi("count_everywhere")).toEqual([{ documentId: "d", text: "ÉTAT DE" }]);
    expect(cornice().querySelectorAll(".parole-scelte")).toHaveLength(1);
    await tasto("Enter");
    await fatto();
    expect(ponte.argomentiDi("add_text_redaction")).toEqual([
      { documentId: "d", page: 0, rects: [{ x0: 72, y0: 84.65997314453125, x1: 122.72399139404297, y1: 98.68798828125 }] },
    ]);
  });

  it("text found more than once offers covering it everywhere", async () => {
    ponte.rispondi("redact_everywhere", () => ({ found: 4, state: { entities: [], redactions: [], type_boxes: [] } }));
    await mostra();
    await scegli(4);
    await fireEvent.click(screen.getByRole("button", { name: "Copri tutte e 4 nel documento" }));
    await fatto();
    expect(ponte.argomentiDi("redact_everywhere")).toEqual([{ documentId: "d", text: "Hans Muster Bahnhofstrasse" }]);
  });

  it("Escape drops the choice and keeps the mode, a second one leaves it; a press between words drops it too", async () => {
    await mostra();
    await scegli(1);
    await tasto("Escape");
    expect(screen.queryByRole("group", { name: "Testo scelto" })).toBeNull();
    expect(vista.vistaDocumento.modo).toBe("testo");
    await fireEvent.mouseDown(cornice(), { button: 0, clientX: 110, clientY: 105 });
    await fireEvent.mouseUp(cornice(), { clientX: 110, clientY: 105 });
    expect(screen.getByRole("group", { name: "Testo scelto" })).toBeTruthy();
    await fireEvent.mouseDown(cornice(), { button: 0, clientX: 400, clientY: 600 });
    await fireEvent.mouseUp(cornice(), { clientX: 400, clientY: 600 });
    expect(screen.queryByRole("group", { name: "Testo scelto" })).toBeNull();
    await tasto("Escape");
    expect(vista.vistaDocumento.modo).toBe("seleziona");
  });

  it("while the analysis runs the text mode asks for no words and shows no note; a page without words does", async () => {
    ponte.rispondi("page_words", []);
    await mostra();
    vista.vistaDocumento.isDetecting = true;
    await tasto("t");
    await fatto();
    expect(ponte.argomentiDi("page_words")).toEqual([]);
    expect(document.querySelector(".nota-senza-testo")).toBeNull();
    vista.vistaDocumento.isDetecting = false;
    await fatto();
    await fatto();
    expect(ponte.argomentiDi("page_words")).toHaveLength(1);
    expect(document.querySelector(".nota-senza-testo")?.textContent).toContain("Su questa pagina non c'è testo da scegliere");
  });
});

describe("the keyboard", () => {
  const coperture = [
    { id: "auto", page: 0, x0: 10, y0: 10, x1: 50, y1: 20, origin: "automatica" },
    { id: "mano", page: 0, x0: 10, y0: 30, x1: 50, y1: 40, origin: "manuale_area" },
  ];

  it("Delete and Ctrl+Z typed in the cover-everywhere field leave the coverings alone", async () => {
    ponte.rispondi("remove_redaction", (a: Record<string, unknown>) => coperture.filter((c) => c.id !== a.redactionId));
    ponte.rispondi("list_entities", { entities: [], redactions: [], type_boxes: [] });
    await mostra();
    vista.vistaDocumento.redactions = coperture as never;
    vista.vistaDocumento.annulla = [["mano"]];
    await fatto();
    await fireEvent.click(cornice().querySelector(".copertura") as HTMLElement);
    expect(vista.vistaDocumento.selectedRedactionId).toBe("auto");
    const campo = screen.getByRole("textbox", { name: "Oscura ovunque nel documento" });
    for (const key of ["Delete", "Backspace"]) await tasto(key, {}, campo);
    await tasto("z", { ctrlKey: true }, campo);
    await tasto("r", {}, campo);
    await fatto();
    expect(ponte.argomentiDi("remove_redaction")).toEqual([]);
    expect(vista.vistaDocumento.modo).toBe("seleziona");
    // Outside a field: Delete removes the selected automatic covering, Ctrl+Z the manual one.
    await tasto("Delete");
    await fatto();
    await tasto("z", { ctrlKey: true });
    await fatto();
    expect(ponte.argomentiDi("remove_redaction").map((a) => a.redactionId)).toEqual(["auto", "mano"]);
  });

  it("the hint, once understood, leaves the focus on the control it speaks of", async () => {
    await mostra();
    vista.vistaDocumento.suggerimentoVisto = false;
    await fatto();
    const capito = screen.getByRole("button", { name: "Ho capito" });
    capito.focus();
    await fireEvent.click(capito);
    const area = screen.getByRole("button", { name: "Copri area" });
    await vi.waitFor(() => expect(document.activeElement).toBe(area));
    expect(screen.queryByRole("button", { name: "Ho capito" })).toBeNull();
    expect(localStorage.getItem("velocarta.suggerimento_copri_a_mano")).toBe("1");
    expect(vista.vistaDocumento.modo).toBe("seleziona");
  });

  it("a modal dialog takes every key", async () => {
    await mostra();
    vista.vistaDocumento.confermaPendente = () => {};
    await fatto();
    await tasto("r");
    await tasto("=", { ctrlKey: true });
    expect([vista.vistaDocumento.modo, vista.vistaDocumento.zoom]).toEqual(["seleziona", 1]);
  });

  it("every control of the document screen has an accessible name", async () => {
    ponte.rispondi("page_words", PAROLE);
    ponte.rispondi("count_everywhere", 3);
    await mostra();
    vista.vistaDocumento.suggerimentoVisto = false;
    vista.vistaDocumento.redactions = coperture as never;
    vista.vistaDocumento.typeBoxes = [{ label: "Email", code: "email", total: 1, checked: 1, enabled: true }];
    const trovata = {
      id: "e1",
      kind: "email",
      kind_label: "Email",
      kind_code: "email",
      page: 0,
      text: "a@b.ch",
      needs_review: true,
      visible: true,
      reason: "r",
      reason_code: "email_forma",
      reason_parts: [],
      reason_pieces: null,
      accepted: true,
      needs_confirmation: false,
      reviewed_by_user: false,
      normalized_value: "a@b.ch",
      rects: [],
    };
    vista.vistaDocumento.entities = [trovata, { ...trovata, id: "e2", page: 1 }, { ...trovata, id: "e3", text: "c@d.ch", normalized_value: "c@d.ch" }];
    await tasto("t");
    await fatto();
    await fireEvent.mouseDown(cornice(), { button: 0, clientX: 110, clientY: 105 });
    await fireEvent.mouseUp(cornice(), { clientX: 110, clientY: 105 });
    await fatto();
    const senzaNome = ["button", "checkbox", "textbox"].flatMap((ruolo) => {
      const nominati = new Set(screen.getAllByRole(ruolo, { name: /\S/ }));
      return screen.getAllByRole(ruolo).filter((c) => !nominati.has(c));
    });
    expect(senzaNome.map((c) => c.outerHTML)).toEqual([]);
    expect(screen.getByRole("button", { name: "Ho capito" })).toBeTruthy();
  });
});
