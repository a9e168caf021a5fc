import { beforeEach, describe, expect, it, vi } from "vitest";

import { riga, vistaRicevuta } from "./righeProva";
import type { RigaBlocco, Selezione, VistaBloccoRicevuta } from "./tipi";

vi.mock("../bridge/ponte", () => import("../bridge/ponteRegistrato"));

type Ponte = typeof import("../bridge/ponteRegistrato");
let ponte: Ponte;
let blocco: typeof import("./vistaBlocco.svelte");
let righe: typeof import("./righeBlocco");
let vista: typeof import("./vistaDocumento.svelte");
let modifiche: typeof import("./modifiche.svelte");

const selezione = (caselle: string[] = [], privacy = false): Selezione => ({
  caselle_disattivate: caselle,
  privacy_massima: privacy,
  avviso: null,
});

const stato = (elenco: RigaBlocco[], sel = selezione(), extra: Partial<VistaBloccoRicevuta> = {}) => ({
  blocco: vistaRicevuta(elenco, extra),
  selezione: sel,
  caselle: [
    { codice: "email", etichetta: "E-mail" },
    { codice: "iban", etichetta: "IBAN" },
  ],
});

const cambiata = { category: "blocco", code: "blocco_selezione_cambiata", message: "m" };

beforeEach(async () => {
  vi.resetModules();
  ponte = (await import("../bridge/ponte")) as unknown as Ponte;
  ponte.azzera();
  blocco = await import("./vistaBlocco.svelte");
  righe = await import("./righeBlocco");
  vista = await import("./vistaDocumento.svelte");
  modifiche = await import("./modifiche.svelte");
  (await import("../testi/lingua.svelte")).lingua.corrente = "it";
});

describe("derived values", () => {
  it("counts the states; waiting rows include the stopped ones, to-prepare the running one", () => {
    const elenco = ["in_attesa", "non_elaborato", "in_preparazione", "pronto", "pronto", "fermo", "errore", "esportato"];
    expect(righe.conteggi(elenco.map((s, i) => riga(i, s)))).toEqual({
      pronti: 2,
      fermi: 1,
      errori: 1,
      inAttesa: 2,
      daPreparare: 3,
    });
  });

  it("a drawn-data row is stopped for that one reason alone", () => {
    const elenco = [
      riga(1, "fermo", { motivi: ["disegnata"] }),
      riga(2, "fermo", { motivi: ["disegnata", "ocr"] }),
      riga(3, "pronto", { motivi: ["disegnata"] }),
      riga(4, "fermo", { motivi: ["disegnata_non_letta"] }),
    ];
    expect(righe.righeDisegnate(elenco).map((r) => r.id)).toEqual([1]);
  });

  it("the local time is written with every part but the year in two digits", () => {
    expect(righe.oraLocale(new Date(2024, 2, 5, 9, 7))).toBe("2024-03-05 0907");
    expect(righe.oraLocale(new Date(2031, 11, 31, 23, 59))).toBe("2031-12-31 2359");
  });

  it("a row's cells: photo, origin, reasons, error, signature, progress and output", async () => {
    const { registra } = await import("./avanzamentiDocumento.svelte");
    registra({ id_documento: "doc-1", fase: "ocr", pagina: 2, pagine: 5 });
    const foto = riga(1, "in_preparazione", { da_foto: true, origine: "scan.zip/IMG_1.jpg", nome: "IMG_1.pdf", firmato: true });
    expect(righe.testoNome(foto)).toBe("IMG_1.pdf (foto) · scan.zip/IMG_1.jpg");
    expect(righe.testoDettagli(foto)).toBe(
      "firma digitale (l'export la rimuove) · Lettura della scansione: 2 di 5 pagine",
    );
    const fermo = riga(2, "errore", { motivi: ["password", "ignoto"], errore: "export_io", uscita: "a-redatto.pdf" });
    expect(righe.testoDettagli(fermo)).toBe(
      "protetto da una password · ignoto · Impossibile scrivere il file di destinazione. → a-redatto.pdf",
    );
    expect(righe.testoDettagli(riga(3, "errore", { errore: "codice_nuovo" }))).toBe("codice_nuovo");
  });
});

describe("the selection", () => {
  it("unticking a box and ticking it again leaves nothing to save", async () => {
    ponte.rispondi("blocco_stato", stato([riga(1, "in_attesa")], selezione(["iban"])));
    await blocco.apri("it");
    expect(blocco.modificaDiversa()).toBe(false);
    blocco.cambiaCasella("email", false);
    expect(blocco.valoriModificati()).toEqual({ disattivate: ["iban", "email"], privacyMassima: false });
    expect(blocco.modificaDiversa()).toBe(true);
    blocco.cambiaCasella("email", true);
    expect(blocco.modificaDiversa()).toBe(false);
    blocco.cambiaPrivacy();
    expect(blocco.modificaDiversa()).toBe(true);
  });

  it("saving a new selection marks it changed only once rows were prepared with another one", async () => {
    const casi = [
      { stati: ["in_attesa"], congelata: null, cambiata: false, perche: "nothing prepared yet" },
      { stati: ["pronto"], congelata: selezione(), cambiata: true, perche: "a prepared row used the old one" },
      { stati: ["esportato"], congelata: selezione(), cambiata: false, perche: "exported rows are done" },
      { stati: ["fermo"], congelata: selezione(["email"]), cambiata: false, perche: "the frozen one is the saved one" },
    ];
    for (const caso of casi) {
      ponte.azzera();
      const elenco = caso.stati.map((s, i) => riga(i, s));
      ponte.rispondi("blocco_stato", stato(elenco, selezione(), { selezione_congelata: caso.congelata }));
      await blocco.apri("it");
      ponte.rispondi("blocco_salva_selezione", stato(elenco, selezione(["email"])));
      await blocco.salvaSelezione(["email"], false);
      expect(blocco.vistaBlocco.selezioneCambiata, caso.perche).toBe(caso.cambiata);
      expect(ponte.argomentiDi("blocco_salva_selezione")).toEqual([{ caselleDisattivate: ["email"], privacyMassima: false }]);
    }
  });

  it("reopening keeps the unsaved edit only for the same batch and the same saved selection", async () => {
    ponte.rispondi("blocco_stato", stato([riga(1, "in_attesa")]));
    await blocco.apri("it");
    blocco.cambiaCasella("email", false);
    await blocco.apri("it");
    expect(blocco.vistaBlocco.bozza).not.toBeNull();
    ponte.rispondi("blocco_stato", stato([riga(1, "in_attesa", { nome: "altro.pdf" })]));
    await blocco.apri();
    expect(blocco.vistaBlocco.bozza).toBeNull();
    expect(ponte.argomentiDi("blocco_stato").at(-1)).toEqual({});
  });
});

describe("preparing and the rows", () => {
  it("is busy while the preparation runs; a failure lands on the screen and frees it", async () => {
    const attesa = ponte.sospesa();
    ponte.rispondi("blocco_prepara", () => attesa.promessa);
    const corsa = blocco.prepara();
    expect(blocco.occupato()).toBe(true);
    attesa.rifiuta({ category: "blocco", code: "blocco_occupato", message: "m" });
    await corsa;
    expect(blocco.vistaBlocco.occupato).toBe(false);
    expect(blocco.vistaBlocco.errore).toMatchObject({ code: "blocco_occupato" });
    expect(ponte.argomentiDi("blocco_prepara")).toEqual([{}]);
  });

  it("a row update replaces its row; one for an unknown id changes nothing", () => {
    blocco.vistaBlocco.blocco = vistaRicevuta([riga(1, "in_attesa"), riga(2, "in_attesa")]);
    blocco.aggiornaRiga(riga(2, "pronto"));
    expect(blocco.righe().map((r) => r.stato)).toEqual(["in_attesa", "pronto"]);
    const prima = blocco.vistaBlocco.blocco;
    blocco.aggiornaRiga(riga(9, "pronto"));
    expect(blocco.vistaBlocco.blocco).toBe(prima);
  });

  it("a review waits for the unsaved-changes answer, then hides the screen and shows the row", async () => {
    blocco.vistaBlocco.aperto = true;
    vista.vistaDocumento.document = { id: "altro", file_name: "altro.pdf", pages: [] };
    modifiche.segnaModifica();
    ponte.rispondi("blocco_rivedi", {
      riassunto: { id: "doc-1", file_name: "atto-1.pdf", pages: [] },
      stato: { entities: [], redactions: [], filled_form_fields: 0, pages_not_analyzed: 0, pages_without_text: [], pages_ocr: [], type_boxes: [] },
      privacy_massima: true,
      rilevazione_fallita: false,
      serve_password: false,
    });
    ponte.rispondi("preflight_document", () => new Promise(() => {}));
    await blocco.rivedi(1);
    expect(ponte.argomentiDi("blocco_rivedi")).toEqual([{ id: 1 }]);
    expect(vista.vistaDocumento.document?.id).toBe("altro");
    modifiche.confermaProcedi();
    expect(blocco.vistaBlocco.aperto).toBe(false);
    expect(vista.vistaDocumento.document?.id).toBe("doc-1");
    expect(vista.vistaDocumento.privacyMassima).toBe(true);
  });
});

describe("the export", () => {
  const riepilogo = { pronti: 1, da_controllare: 2, selezione: selezione(), ids_pronti: [3] };

  it("sends the ready ids, the drawn-data rows only when chosen, the settings and the local time", async () => {
    blocco.vistaBlocco.blocco = vistaRicevuta([
      riga(1, "fermo", { motivi: ["disegnata"] }),
      riga(2, "fermo", { motivi: ["disegnata", "ocr"] }),
      riga(3, "pronto"),
    ]);
    ponte.rispondi("blocco_scegli_cartella", riepilogo);
    const esportata = vistaRicevuta([riga(3, "esportato")], { sottocartella: "Velocarta 2024-03-05 0907" });
    ponte.rispondi("blocco_esporta", esportata);
    for (const comunque of [true, false]) {
      blocco.scegliEsportaComunque(comunque);
      await blocco.iniziaEsportazione();
      expect(blocco.vistaBlocco.riepilogo).toEqual(riepilogo);
      await blocco.confermaEsportazione(300, "-redacted", "en", "2024-03-05 0907");
      blocco.vistaBlocco.blocco = vistaRicevuta([riga(1, "fermo", { motivi: ["disegnata"] }), riga(3, "pronto")]);
    }
    expect(ponte.argomentiDi("blocco_esporta")).toEqual([
      { ids: [3], idsAvviso: [1], dpi: 300, suffisso: "-redacted", lingua: "en", oraLocale: "2024-03-05 0907" },
      { ids: [3], idsAvviso: [], dpi: 300, suffisso: "-redacted", lingua: "en", oraLocale: "2024-03-05 0907" },
    ]);
    expect(blocco.vistaBlocco.riepilogo).toBeNull();
    expect(blocco.vistaBlocco.occupato).toBe(false);
  });

  it("a change of the drawn-data rows asks again", () => {
    blocco.vistaBlocco.blocco = vistaRicevuta([riga(1, "fermo", { motivi: ["disegnata"] })]);
    blocco.aggiornaRiga(riga(1, "fermo", { motivi: ["disegnata"] }));
    blocco.scegliEsportaComunque(true);
    expect(blocco.mostraDomandaDisegnate()).toBe(false);
    blocco.aggiornaRiga(riga(1, "fermo", { motivi: ["disegnata"], nome: "rinominato.pdf" }));
    expect(blocco.vistaBlocco.esportaComunque).toBe(true);
    blocco.vistaBlocco.blocco = vistaRicevuta([riga(1, "fermo", { motivi: ["disegnata"] }), riga(2, "in_attesa")]);
    blocco.aggiornaRiga(riga(2, "fermo", { motivi: ["disegnata"] }));
    expect(blocco.vistaBlocco.esportaComunque).toBe(false);
    expect(blocco.mostraDomandaDisegnate()).toBe(true);
  });

  it.each([
    ["the folder choice", "blocco_scegli_cartella"],
    ["the export", "blocco_esporta"],
  ])("a changed selection refused by %s re-reads the batch before showing the failure", async (_, comando) => {
    blocco.vistaBlocco.blocco = vistaRicevuta([riga(3, "pronto")]);
    blocco.vistaBlocco.riepilogo = riepilogo;
    blocco.vistaBlocco.bozza = { disattivate: ["email"], privacyMassima: false };
    ponte.rifiuta(comando, cambiata);
    ponte.rispondi("blocco_stato", stato([riga(3, "in_attesa")]));
    if (comando === "blocco_esporta") await blocco.confermaEsportazione(200, "-redatto", "it", "x");
    else await blocco.iniziaEsportazione();
    expect(ponte.nomi()).toEqual([comando, "blocco_stato"]);
    expect(ponte.argomentiDi("blocco_stato")).toEqual([{}]);
    expect(blocco.righe().map((r) => r.stato)).toEqual(["in_attesa"]);
    expect(blocco.vistaBlocco.bozza).toBeNull();
    expect(blocco.vistaBlocco.riepilogo).toBeNull();
    expect(blocco.vistaBlocco.errore).toEqual(cambiata);
  });

  it("another failure of the export leaves the rows as the events left them", async () => {
    blocco.vistaBlocco.blocco = vistaRicevuta([riga(3, "esportato")]);
    blocco.vistaBlocco.riepilogo = riepilogo;
    ponte.rifiuta("blocco_esporta", { category: "blocco", code: "blocco_sottocartella", message: "m" });
    await blocco.confermaEsportazione(200, "-redatto", "it", "x");
    expect(ponte.nomi()).toEqual(["blocco_esporta"]);
    expect(blocco.righe().map((r) => r.stato)).toEqual(["esportato"]);
    expect(blocco.vistaBlocco.occupato).toBe(false);
  });
});

describe("choosing files", () => {
  it("a batch replaces the rows; anything else shows what was not taken in; null changes nothing", async () => {
    blocco.vistaBlocco.selezioneCambiata = true;
    ponte.rispondi("blocco_scegli_file", { esito: "blocco", documento: null, blocco: vistaRicevuta([riga(1, "in_attesa")]), non_trattati: [], residui: 0 });
    await blocco.scegliFile("fr");
    expect(blocco.righe()).toHaveLength(1);
    expect(blocco.vistaBlocco.selezioneCambiata).toBe(false);
    const voce = { origine: "x.docx", motivo: "tipo_non_supportato", dettaglio: "docx" };
    ponte.rispondi("blocco_scegli_file", { esito: "nessuno", documento: null, blocco: null, non_trattati: [voce], residui: 2 });
    await blocco.scegliFile("fr");
    expect(blocco.vistaBlocco.ingressoNessuno).toEqual({ non_trattati: [voce], residui: 2 });
    ponte.rispondi("blocco_scegli_file", null);
    await blocco.scegliFile("fr");
    expect(blocco.righe()).toHaveLength(1);
    expect(ponte.argomentiDi("blocco_scegli_file")).toEqual([{ lingua: "fr" }, { lingua: "fr" }, { lingua: "fr" }]);
  });

  it("adding files runs the intake with the running notice and reopens the screen", async () => {
    const ingresso = await import("./vistaIngresso.svelte");
    const attesa = ponte.sospesa();
    ponte.rispondi("blocco_aggiungi_file", () => attesa.promessa);
    ponte.rispondi("blocco_stato", stato([riga(1, "in_attesa"), riga(2, "in_attesa")]));
    blocco.vistaBlocco.ingressoNessuno = { non_trattati: [], residui: 1 };
    const presa = ingresso.aggiungi();
    expect(ingresso.vistaIngresso.inCorso).toBe(true);
    expect(blocco.vistaBlocco.ingressoNessuno).toBeNull();
    attesa.risolvi({ esito: "blocco", documento: null, blocco: vistaRicevuta([]), non_trattati: [], residui: 0 });
    await presa;
    await new Promise((r) => setTimeout(r, 0));
    expect(ponte.nomi()).toEqual(["blocco_aggiungi_file", "blocco_stato"]);
    expect(blocco.vistaBlocco.aperto).toBe(true);
    expect(ingresso.vistaIngresso.inCorso).toBe(false);
  });
});

describe("the stale document guard", () => {
  it("closes the document of a replaced batch or of a row back to waiting, never another one", async () => {
    const { flushSync } = await import("svelte");
    const { sorvegliaDocumento } = await import("./guardiaBlocco.svelte");
    ponte.rispondi("close_document", null);
    const ferma = sorvegliaDocumento();
    const chiusure = () => ponte.argomentiDi("close_document");

    blocco.vistaBlocco.blocco = vistaRicevuta([riga(1, "fermo"), riga(2, "pronto")]);
    vista.vistaDocumento.document = { id: "doc-1", file_name: "atto-1.pdf", pages: [] };
    flushSync();
    blocco.aggiornaRiga(riga(2, "esportato"));
    flushSync();
    expect(chiusure()).toEqual([]);

    blocco.vistaBlocco.blocco = vistaRicevuta([riga(1, "in_attesa", { id_documento: "doc-1" })]);
    flushSync();
    expect(chiusure()).toEqual([{ documentId: "doc-1" }]);
    await new Promise((r) => setTimeout(r, 0));
    expect(vista.vistaDocumento.document).toBeNull();

    vista.vistaDocumento.document = { id: "libero", file_name: "libero.pdf", pages: [] };
    flushSync();
    blocco.vistaBlocco.blocco = vistaRicevuta([riga(5, "pronto")]);
    flushSync();
    expect(chiusure()).toHaveLength(1);

    blocco.vistaBlocco.blocco = vistaRicevuta([riga(5, "fermo", { id_documento: "doc-5" })]);
    flushSync();
    vista.vistaDocumento.document = { id: "doc-5", file_name: "atto-5.pdf", pages: [] };
    flushSync();
    blocco.vistaBlocco.blocco = vistaRicevuta([riga(1, "in_attesa")]);
    flushSync();
    expect(chiusure()).toEqual([{ documentId: "doc-1" }, { documentId: "doc-5" }]);
    ferma();
  });
});
