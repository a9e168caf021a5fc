import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../bridge/ponte", () => import("../bridge/ponteRegistrato"));

type Ponte = typeof import("../bridge/ponteRegistrato");
let ponte: Ponte;
let coperture: typeof import("./coperture");
let revisione: typeof import("./revisione");
let vista: typeof import("./vistaDocumento.svelte");
let modifiche: typeof import("./modifiche.svelte");

interface Copertura {
  id: string;
  page: number;
  x0: number;
  y0: number;
  x1: number;
  y1: number;
  origin: string;
}

// The backend's coverings of one document, answered as the commands answer them.
let lista: Copertura[];
let prossimo: number;

function nuova(origin: string, page = 0): Copertura {
  prossimo += 1;
  return { id: `c${prossimo}`, page, x0: 10, y0: 10, x1: 50, y1: 30, origin };
}

const stato = () => ({
  entities: [],
  redactions: lista,
  filled_form_fields: 0,
  pages_not_analyzed: 0,
  pages_without_text: [],
  pages_ocr: [],
  pages_dense: [],
  type_boxes: [],
});

function backend(): void {
  ponte.rispondi("add_redaction", () => (lista = [...lista, nuova("manuale_area")]));
  ponte.rispondi("add_text_redaction", (a: Record<string, unknown>) => {
    for (const _ of a.rects as unknown[]) lista = [...lista, nuova("manuale_testo")];
    return lista;
  });
  ponte.rispondi("remove_redaction", (a: Record<string, unknown>) => {
    lista = lista.filter((c) => c.id !== a.redactionId);
    return lista;
  });
  ponte.rispondi("list_entities", () => stato());
  ponte.rispondi("redact_everywhere", () => {
    // The search also turns the kind box on, which brings an automatic covering back.
    lista = [...lista, nuova("ovunque"), nuova("automatica"), nuova("ovunque", 1), nuova("ovunque", 2)];
    return { found: 3, state: stato() };
  });
}

const rimossi = () => ponte.argomentiDi("remove_redaction").map((a) => a.redactionId);

beforeEach(async () => {
  vi.resetModules();
  ponte = (await import("../bridge/ponte")) as unknown as Ponte;
  ponte.azzera();
  coperture = await import("./coperture");
  revisione = await import("./revisione");
  vista = await import("./vistaDocumento.svelte");
  modifiche = await import("./modifiche.svelte");
  (await import("../testi/lingua.svelte")).lingua.corrente = "it";
  vista.mettiDocumento({ id: "d", file_name: "d.pdf", pages: [{ index: 0, width_pt: 595, height_pt: 842 }] });
  lista = [];
  prossimo = 0;
  backend();
});

describe("adding coverings by hand", () => {
  it("an area and three lines of text each become one undo group, and a change", async () => {
    await coperture.addRedaction(0, { x0: 1, y0: 2, x1: 3, y1: 4 });
    const righe = [1, 2, 3].map((n) => ({ x0: 0, y0: n * 10, x1: 5, y1: n * 10 + 5 }));
    await coperture.addTextRedaction(0, righe);
    expect(ponte.chiamate.slice(0, 2)).toEqual([
      { comando: "add_redaction", argomenti: { documentId: "d", page: 0, rect: { x0: 1, y0: 2, x1: 3, y1: 4 } } },
      { comando: "add_text_redaction", argomenti: { documentId: "d", page: 0, rects: righe } },
    ]);
    expect(vista.vistaDocumento.annulla).toEqual([["c1"], ["c2", "c3", "c4"]]);
    expect(vista.vistaDocumento.redactions.map((c) => c.id)).toEqual(["c1", "c2", "c3", "c4"]);
    expect(modifiche.modifiche.contatore).toBe(2);
  });

  it("an empty list of text boxes sends nothing; a refused addition leaves list and undo as they were", async () => {
    await coperture.addTextRedaction(0, []);
    expect(ponte.chiamate).toEqual([]);
    ponte.rifiuta("add_redaction", { category: "documento", code: "documento_sconosciuto", message: "m" });
    await coperture.addRedaction(0, { x0: 1, y0: 2, x1: 3, y1: 4 });
    const v = vista.vistaDocumento;
    expect([v.redactions, v.annulla, v.modificheNonEsportate]).toEqual([[], [], false]);
    expect(v.errorMessage).toBe("Il documento non è aperto.");
  });
});

describe("undo", () => {
  it("after a cover-everywhere removes that whole group in one step, one covering after another", async () => {
    await coperture.addRedaction(0, { x0: 1, y0: 2, x1: 3, y1: 4 });
    await revisione.redactEverywhere("Muster");
    expect(vista.vistaDocumento.annulla).toEqual([["c1"], ["c2", "c4", "c5"]]);
    ponte.chiamate.length = 0;
    await coperture.annullaUltima();
    expect(ponte.nomi()).toEqual([
      ...["remove_redaction", "list_entities"],
      ...["remove_redaction", "list_entities"],
      ...["remove_redaction", "list_entities"],
    ]);
    expect(rimossi()).toEqual(["c2", "c4", "c5"]);
    // The automatic covering the search brought back is not the user's addition.
    expect(vista.vistaDocumento.redactions.map((c) => c.id)).toEqual(["c1", "c3"]);
    expect(vista.vistaDocumento.annulla).toEqual([["c1"]]);
  });

  it("removes only what is left of the newest group, and skips groups already gone", async () => {
    await coperture.addRedaction(0, { x0: 1, y0: 2, x1: 3, y1: 4 });
    await coperture.addTextRedaction(0, [{ x0: 0, y0: 0, x1: 1, y1: 1 }, { x0: 0, y0: 5, x1: 1, y1: 6 }]);
    await coperture.addRedaction(0, { x0: 5, y0: 6, x1: 7, y1: 8 });
    await coperture.removeRedaction("c4");
    await coperture.removeRedaction("c2");
    ponte.chiamate.length = 0;
    await coperture.annullaUltima();
    expect(rimossi()).toEqual(["c3"]);
    await coperture.annullaUltima();
    expect(rimossi()).toEqual(["c3", "c1"]);
    expect(vista.vistaDocumento.annulla).toEqual([]);
    await coperture.annullaUltima();
    expect(rimossi()).toEqual(["c3", "c1"]);
  });
});

describe("removing a covering", () => {
  it("reads the findings again and clears the selection", async () => {
    await coperture.addRedaction(0, { x0: 1, y0: 2, x1: 3, y1: 4 });
    coperture.selectRedaction("c1");
    ponte.rispondi("list_entities", () => ({ ...stato(), type_boxes: [{ label: "x", code: "x", total: 1, checked: 0, enabled: true }] }));
    await coperture.removeRedaction("c1");
    const v = vista.vistaDocumento;
    expect(ponte.argomentiDi("list_entities")).toEqual([{ documentId: "d" }]);
    expect([v.redactions, v.selectedRedactionId, v.typeBoxes.length]).toEqual([[], null, 1]);
  });

  it("when the findings cannot be read after it, shows the failure and keeps the list as it was", async () => {
    await coperture.addRedaction(0, { x0: 1, y0: 2, x1: 3, y1: 4 });
    ponte.rifiuta("list_entities", { category: "documento", code: "documento_sconosciuto", message: "m" });
    await coperture.removeRedaction("c1");
    expect(vista.vistaDocumento.redactions.map((c) => c.id)).toEqual(["c1"]);
    expect(vista.vistaDocumento.errorMessage).toBe("Il documento non è aperto.");
  });
});

describe("mode, page and hint", () => {
  it("a change of mode or page clears the selected covering", () => {
    coperture.selectRedaction("x");
    coperture.setModo("area");
    expect(vista.vistaDocumento.selectedRedactionId).toBeNull();
    coperture.selectRedaction("x");
    coperture.setCurrentPage(0);
    expect(vista.vistaDocumento.selectedRedactionId).toBeNull();
  });

  it("the hint stays dismissed even when storage refuses the write", () => {
    const scrivi = vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("quota");
    });
    coperture.chiudiSuggerimento();
    expect(vista.vistaDocumento.suggerimentoVisto).toBe(true);
    scrivi.mockRestore();
    coperture.chiudiSuggerimento();
    expect(localStorage.getItem("velocarta.suggerimento_copri_a_mano")).toBe("1");
    localStorage.clear();
  });
});
