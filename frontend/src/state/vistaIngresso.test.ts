import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../bridge/ponte", () => import("../bridge/ponteRegistrato"));

type Ponte = typeof import("../bridge/ponteRegistrato");
let ponte: Ponte;
let ingresso: typeof import("./vistaIngresso.svelte");
let blocco: typeof import("./vistaBlocco.svelte");
let vista: typeof import("./vistaDocumento.svelte");

beforeEach(async () => {
  vi.resetModules();
  ponte = (await import("../bridge/ponte")) as unknown as Ponte;
  ponte.azzera();
  ingresso = await import("./vistaIngresso.svelte");
  blocco = await import("./vistaBlocco.svelte");
  vista = await import("./vistaDocumento.svelte");
  (await import("../testi/lingua.svelte")).lingua.corrente = "en";
});

describe("apri", () => {
  it("sends the language and shows the running notice until the answer", async () => {
    const risposta = ponte.sospesa();
    ponte.rispondi("apri_ingresso", () => risposta.promessa);
    blocco.vistaBlocco.ingressoNessuno = { non_trattati: [], residui: 1 };
    const aperta = ingresso.apri();
    expect(ingresso.vistaIngresso.inCorso).toBe(true);
    expect(blocco.vistaBlocco.ingressoNessuno).toBeNull();
    risposta.risolvi(null);
    await aperta;
    expect(ponte.chiamate).toEqual([{ comando: "apri_ingresso", argomenti: { lingua: "en" } }]);
    expect(ingresso.vistaIngresso.inCorso).toBe(false);
    expect(vista.vistaDocumento.errorMessage).toBeNull();
  });

  it("a command the window does not know yet shows the unknown error", async () => {
    await ingresso.apri();
    expect(vista.vistaDocumento.errorMessage).toBe("Unknown error.");
    expect(ingresso.vistaIngresso.inCorso).toBe(false);
  });

  it("a single document goes on the screen, clearing the error bar", async () => {
    vista.mostraErrore("prima");
    ponte.rispondi("detect_entities", () => new Promise(() => {}));
    ponte.rispondi("apri_ingresso", {
      esito: "singolo",
      documento: { id: "d", file_name: "d.pdf", pages: [] },
      blocco: null,
      non_trattati: [],
      residui: 0,
    });
    await ingresso.apri();
    expect(vista.vistaDocumento.document?.id).toBe("d");
    expect(vista.vistaDocumento.errorMessage).toBeNull();
    expect(vista.vistaDocumento.isDetecting).toBe(true);
  });

  it("a single outcome without its document shows what was not taken in", async () => {
    const voce = { origine: "a.txt", motivo: "tipo_non_supportato", dettaglio: "testo" };
    ponte.rispondi("apri_ingresso", { esito: "singolo", documento: null, blocco: null, non_trattati: [voce], residui: 1 });
    await ingresso.apri();
    expect(blocco.vistaBlocco.ingressoNessuno).toEqual({ non_trattati: [voce], residui: 1 });
    expect(vista.vistaDocumento.document).toBeNull();
  });

  it("a batch drops the unsaved selection and opens the batch screen", async () => {
    blocco.vistaBlocco.bozza = { disattivate: ["email"], privacyMassima: false };
    ponte.rispondi("apri_ingresso", { esito: "blocco", documento: null, blocco: { righe: [] }, non_trattati: [], residui: 0 });
    ponte.rispondi("blocco_stato", { blocco: { righe: [] }, selezione: { caselle_disattivate: [], privacy_massima: false, avviso: null }, caselle: [] });
    await ingresso.apri();
    expect(blocco.vistaBlocco.bozza).toBeNull();
    expect(blocco.vistaBlocco.aperto).toBe(true);
    expect(ponte.argomentiDi("blocco_stato")).toEqual([{}]);
  });
});

it("Ferma asks the backend to stop and ignores its failure", async () => {
  ingresso.ferma();
  await new Promise((r) => setTimeout(r, 0));
  expect(ponte.nomi()).toEqual(["ingresso_ferma"]);
});
