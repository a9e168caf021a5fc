import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../bridge/ponte", () => import("../bridge/ponteRegistrato"));

type Ponte = typeof import("../bridge/ponteRegistrato");
let ponte: Ponte;
let avanzamenti: typeof import("./avanzamentiDocumento.svelte");
let blocco: typeof import("./vistaBlocco.svelte");
let ingresso: typeof import("./vistaIngresso.svelte");
let vista: typeof import("./vistaDocumento.svelte");

const riga = (id: number, stato: string, id_documento: string | null = null) => ({
  id,
  nome: `${id}.pdf`,
  stato,
  motivi: [],
  errore: null,
  id_documento,
  firmato: false,
  uscita: null,
  origine: `${id}.pdf`,
  da_foto: false,
});

beforeEach(async () => {
  vi.resetModules();
  ponte = (await import("../bridge/ponte")) as unknown as Ponte;
  ponte.azzera();
  avanzamenti = await import("./avanzamentiDocumento.svelte");
  blocco = await import("./vistaBlocco.svelte");
  ingresso = await import("./vistaIngresso.svelte");
  vista = await import("./vistaDocumento.svelte");
  (await import("../testi/lingua.svelte")).lingua.corrente = "it";
  (await import("./eventi")).registraEventi();
});

describe("avanzamento", () => {
  it("keeps the last record of each document and ignores one without pages or id", () => {
    ponte.emetti("avanzamento", { id_documento: "a", fase: "lettura", pagina: 0, pagine: 5 });
    ponte.emetti("avanzamento", { id_documento: "a", fase: "ocr", pagina: 2, pagine: 5 });
    ponte.emetti("avanzamento", { id_documento: "a", fase: "ocr", pagina: 3, pagine: 0 });
    ponte.emetti("avanzamento", { id_documento: 7, fase: "ocr", pagina: 3, pagine: 5 });
    ponte.emetti("avanzamento", { id_documento: "b", fase: "ricerca", pagina: 1, pagine: 3 });
    expect(avanzamenti.avanzamentoDi("a")).toEqual({ id_documento: "a", fase: "ocr", pagina: 2, pagine: 5 });
    expect(Object.keys(avanzamenti.avanzamentiDocumento.perDocumento)).toEqual(["a", "b"]);
  });

  it.each([
    { record: undefined, atteso: "Ricerca in corso…", perche: "no record yet" },
    { record: { fase: "lettura", pagina: 0, pagine: 5 }, atteso: "Lettura del documento: 0 di 5 pagine", perche: "the first page still read" },
    { record: { fase: "ocr", pagina: 7, pagine: 5 }, atteso: "Lettura della scansione: 5 di 5 pagine", perche: "a page past the count shows the count" },
    { record: { fase: "ricerca", pagina: -2, pagine: 5 }, atteso: "Ricerca dei dati: 0 di 5 pagine", perche: "below 0 shows 0" },
    { record: { fase: "altro", pagina: 2, pagine: 5 }, atteso: "Lettura del documento: 2 di 5 pagine", perche: "an unknown phase reads as reading" },
  ])("the progress line: $perche", ({ record, atteso }) => {
    const progresso = record && { id_documento: "a", ...record };
    expect(avanzamenti.testoAvanzamento(progresso)).toBe(atteso);
  });
});

describe("blocco-riga", () => {
  it("replaces the row with its id and forgets the progress of a row no longer preparing", () => {
    blocco.vistaBlocco.blocco = { righe: [riga(1, "in_attesa"), riga(2, "in_attesa")] } as unknown as typeof blocco.vistaBlocco.blocco;
    ponte.emetti("avanzamento", { id_documento: "d1", fase: "lettura", pagina: 0, pagine: 2 });
    ponte.emetti("blocco-riga", riga(1, "in_preparazione", "d1"));
    expect(avanzamenti.avanzamentoDi("d1")).toBeDefined();
    ponte.emetti("blocco-riga", riga(1, "pronto", "d1"));
    ponte.emetti("blocco-riga", riga(9, "pronto"));
    expect(blocco.vistaBlocco.blocco?.righe.map((r) => [r.id, r.stato])).toEqual([
      [1, "pronto"],
      [2, "in_attesa"],
    ]);
    expect(avanzamenti.avanzamentoDi("d1")).toBeUndefined();
  });

  it("changes nothing while no batch is held", () => {
    ponte.emetti("blocco-riga", riga(1, "pronto"));
    expect(blocco.vistaBlocco.blocco).toBeNull();
  });
});

describe("the intake's events", () => {
  it("dragging and a running job set the overlays", () => {
    ponte.emetti("ingresso-trascinamento", "dentro");
    ponte.emetti("ingresso-lavoro", true);
    expect([ingresso.vistaIngresso.trascinando, ingresso.vistaIngresso.inCorso]).toEqual([true, true]);
    ponte.emetti("ingresso-trascinamento", "fuori");
    ponte.emetti("ingresso-lavoro", "true");
    expect([ingresso.vistaIngresso.trascinando, ingresso.vistaIngresso.inCorso]).toEqual([false, false]);
  });

  it("a dropped single document asks about unexported changes first; a batch does not", async () => {
    vista.vistaDocumento.modificheNonEsportate = true;
    const documento = { id: "n", file_name: "n.pdf", pages: [] };
    ponte.emetti("ingresso-esito", { esito: "singolo", documento, blocco: null, non_trattati: [], residui: 0 });
    expect(vista.vistaDocumento.confermaPendente).not.toBeNull();
    expect(vista.vistaDocumento.document).toBeNull();
    ponte.emetti("ingresso-esito", { esito: "nessuno", documento: null, blocco: null, non_trattati: [], residui: 2 });
    expect(blocco.vistaBlocco.ingressoNessuno).toEqual({ non_trattati: [], residui: 2 });
  });

  // The backend opened the dropped document before the question: staying with the document on the
  // screen, or a later drop taking its place, closes it again.
  it("a dropped single document the user does not take is closed again", async () => {
    const modifiche = await import("./modifiche.svelte");
    vista.vistaDocumento.modificheNonEsportate = true;
    const singolo = (id: string) => ({
      esito: "singolo",
      documento: { id, file_name: `${id}.pdf`, pages: [] },
      blocco: null,
      non_trattati: [],
      residui: 0,
    });
    ponte.rispondi("close_document", true);
    ponte.emetti("ingresso-esito", singolo("n1"));
    ponte.emetti("ingresso-esito", singolo("n2"));
    expect(ponte.argomentiDi("close_document")).toEqual([{ documentId: "n1" }]);
    modifiche.confermaAnnulla();
    expect(ponte.argomentiDi("close_document")).toEqual([{ documentId: "n1" }, { documentId: "n2" }]);
    expect(vista.vistaDocumento.document).toBeNull();
  });

  it("says it has a drop's outcome by the key its event names, whichever order they come in", () => {
    ponte.emetti("ingresso-errore", { category: "ingresso", code: "ingresso_in_corso", message: "x", lavoro: "velocarta-8" });
    ponte.emetti("ingresso-esito", { esito: "nessuno", documento: null, blocco: null, non_trattati: [], residui: 0, lavoro: "velocarta-7" });
    ponte.emetti("ingresso-esito", { esito: "nessuno", documento: null, blocco: null, non_trattati: [], residui: 0 });
    expect(ponte.argomentiDi("lavoro_ricevuto")).toEqual([{ lavoro: "velocarta-8" }, { lavoro: "velocarta-7" }]);
  });

  it("a failure goes to the error bar, a password failure to the dialog", () => {
    ponte.emetti("ingresso-errore", { category: "ingresso", code: "ingresso_interrotto", message: "x" });
    expect(vista.vistaDocumento.errorMessage).toBe("Apertura interrotta: non è stato aggiunto niente.");
    ponte.emetti("ingresso-errore", { category: "password", code: "password_richiesta", message: "x" });
    expect(vista.vistaDocumento.passwordPrompt).toBe("Questo PDF è protetto da una password.");
  });
});
