import { beforeEach, describe, expect, it, vi } from "vitest";

import type { DenseKind, ExportReport } from "./tipi";

vi.mock("../bridge/ponte", () => import("../bridge/ponteRegistrato"));

type Ponte = typeof import("../bridge/ponteRegistrato");
let ponte: Ponte;
let esportazione: typeof import("./esportazione.svelte");
let vista: typeof import("./vistaDocumento.svelte");
let modifiche: typeof import("./modifiche.svelte");
let lingua: typeof import("../testi/lingua.svelte");

const pagine = (n: number) => Array.from({ length: n }, (_, index) => ({ index, width_pt: 595, height_pt: 842 }));

const report = (extra: Partial<ExportReport> = {}): ExportReport => ({
  file_name: "atto-redatto.pdf",
  directory: "/home/u/Atti",
  pages: 2,
  redactions_requested: 4,
  redactions_painted: 4,
  dpi: 200,
  bytes: 2048,
  verification: { page_count: 2, has_document_info: false, has_forbidden_structure: false },
  nome_ripulito: false,
  ...extra,
});

function apri(id = "d", numero = 3) {
  vista.mettiDocumento({ id, file_name: `${id}.pdf`, pages: pagine(numero) });
}

beforeEach(async () => {
  vi.resetModules();
  ponte = (await import("../bridge/ponte")) as unknown as Ponte;
  ponte.azzera();
  esportazione = await import("./esportazione.svelte");
  vista = await import("./vistaDocumento.svelte");
  modifiche = await import("./modifiche.svelte");
  lingua = await import("../testi/lingua.svelte");
  lingua.lingua.corrente = "it";
});

describe("sizes", () => {
  it.each([
    [0, "0 B"],
    [512, "512 B"],
    [1023, "1023 B"],
    [1024, "1.0 KB"],
    [1536, "1.5 KB"],
    [1048575, "1024.0 KB"],
    [1048576, "1.0 MB"],
    [2.5 * 1024 * 1024, "2.5 MB"],
    [1536 * 1024 ** 3, "1536.0 GB"],
  ])("%d bytes read %s", (byte, atteso) => {
    expect(esportazione.dimensione(byte)).toBe(atteso);
  });
});

describe("the confirmation", () => {
  const denso = (page: number, count: number): DenseKind => ({ page, kind: "Email", kind_code: "email", count });

  const casi: {
    perche: string;
    stato: Partial<typeof vista.vistaDocumento>;
    titolo: string | null;
    paragrafi?: string[];
  }[] = [
    { perche: "read from its text layer, nothing dense", stato: {}, titolo: null },
    {
      perche: "no page has readable text",
      stato: { pagesWithoutText: [1, 2, 3] },
      titolo: "Alcune parti non sono state lette",
      paragrafi: ["Non sono state lette: tutto il documento. Esporta solo se le hai controllate e coperte a mano."],
    },
    {
      perche: "a failed analysis",
      stato: { detectionFailed: true },
      titolo: "Alcune parti non sono state lette",
      paragrafi: ["Non sono state lette: la ricerca dei dati non è riuscita. Esporta solo se le hai controllate e coperte a mano."],
    },
    {
      perche: "some pages without text and some not analysed",
      stato: { pagesWithoutText: [2], pagesNotAnalyzed: 2 },
      titolo: "Alcune parti non sono state lette",
      paragrafi: [
        "Non sono state lette: la pagina 2, senza testo leggibile; 2 pagine non analizzate. Esporta solo se le hai controllate e coperte a mano.",
      ],
    },
    {
      perche: "pages read by OCR only, otherwise clean",
      stato: { pagesOcr: [1, 3] },
      titolo: "Pagine lette con il riconoscimento del testo",
      paragrafi: [
        "2 pagine (1, 3) sono scansioni lette con il riconoscimento del testo (OCR), che può sbagliare: controlla che i dati siano coperti.",
      ],
    },
    {
      perche: "one page incompletely read and unread drawn: named once, in order",
      stato: { pagesOcr: [3], pagesOcrIncomplete: [3, 1], pagesDrawnUnread: [3] },
      titolo: "Pagine lette con il riconoscimento del testo",
      paragrafi: [
        "La pagina 3 è una scansione letta con il riconoscimento del testo (OCR), che può sbagliare: controlla che i dati siano coperti.",
        "Su 2 pagine (1, 3) una parte non è stata letta del tutto: controllale e copri a mano ciò che serve.",
      ],
    },
    {
      perche: "a clean document with dense pages",
      stato: { pagesDense: [denso(2, 40), denso(3, 31)] },
      titolo: "Molte rilevazioni dello stesso tipo",
      paragrafi: [
        "Pagina 2: 40 elementi di tipo «Indirizzo email» riconosciuti — controlla prima di esportare.",
        "Pagina 3: 31 elementi di tipo «Indirizzo email» riconosciuti — controlla prima di esportare.",
      ],
    },
  ];

  it.each(casi)("$perche", ({ stato, titolo, paragrafi }) => {
    apri();
    Object.assign(vista.vistaDocumento, stato);
    expect(esportazione.confermaNecessaria()).toBe(titolo !== null);
    if (titolo === null) return;
    expect(esportazione.contenutoConferma()).toEqual({ titolo, paragrafi });
  });

  it("a clean document exports at once; one that needs the question waits for it", async () => {
    apri();
    ponte.rispondi("export_document", null);
    esportazione.premiEsporta();
    expect(ponte.argomentiDi("export_document")).toEqual([{ documentId: "d", dpi: 200, suffisso: "-redatto", lingua: "it" }]);
    expect(esportazione.confermaExport.bersaglio).toBeNull();

    vista.vistaDocumento.pagesOcr = [1];
    esportazione.premiEsporta();
    expect(esportazione.confermaExport.bersaglio).toBe("d");
    esportazione.chiudiConferma(false);
    expect(ponte.argomentiDi("export_document")).toHaveLength(1);
    esportazione.premiEsporta();
    esportazione.chiudiConferma(true);
    expect(ponte.argomentiDi("export_document")).toHaveLength(2);
  });

  it("exporting anyway does nothing once another document took the screen", () => {
    apri("d");
    vista.vistaDocumento.pagesOcr = [1];
    esportazione.premiEsporta();
    apri("e");
    esportazione.chiudiConferma(true);
    expect(ponte.nomi()).toEqual([]);
    expect(esportazione.confermaExport.bersaglio).toBeNull();
  });
});

describe("runExport", () => {
  it("shows the report and clears the mark; a change made meanwhile keeps it", async () => {
    for (const cambiaIntanto of [false, true]) {
      apri();
      modifiche.segnaModifica();
      const attesa = ponte.sospesa();
      ponte.rispondi("export_document", () => attesa.promessa);
      const corsa = esportazione.runExport();
      expect(vista.vistaDocumento.isExporting).toBe(true);
      if (cambiaIntanto) modifiche.segnaModifica();
      attesa.risolvi(report());
      await corsa;
      expect(vista.vistaDocumento.isExporting).toBe(false);
      expect(vista.vistaDocumento.exportReport).toEqual(report());
      expect(vista.vistaDocumento.modificheNonEsportate, String(cambiaIntanto)).toBe(cambiaIntanto);
    }
  });

  it("a cancelled save dialog leaves no report, no error and the mark as it was", async () => {
    apri();
    modifiche.segnaModifica();
    vista.mostraErrore("prima");
    ponte.rispondi("export_document", null);
    await esportazione.runExport();
    expect(vista.vistaDocumento.exportReport).toBeNull();
    expect(vista.vistaDocumento.errorMessage).toBeNull();
    expect(vista.vistaDocumento.modificheNonEsportate).toBe(true);
    expect(vista.vistaDocumento.isExporting).toBe(false);
  });

  it("a failure goes to the error bar; the document stays", async () => {
    apri();
    ponte.rifiuta("export_document", { category: "export", code: "export_io", message: "m" });
    await esportazione.runExport();
    expect(vista.vistaDocumento.errorMessage).toBe("Impossibile scrivere il file di destinazione.");
    expect(vista.vistaDocumento.document?.id).toBe("d");
    expect(vista.vistaDocumento.isExporting).toBe(false);
  });

  it("an answer for a document no longer on the screen is dropped", async () => {
    apri("d");
    const attesa = ponte.sospesa();
    ponte.rispondi("export_document", () => attesa.promessa);
    const corsa = esportazione.runExport();
    apri("e");
    attesa.risolvi(report());
    await corsa;
    expect(vista.vistaDocumento.exportReport).toBeNull();
    expect(vista.vistaDocumento.isExporting).toBe(false);
  });

  it("the resolution and the language's suffix go with each export", async () => {
    apri();
    ponte.rispondi("export_document", null);
    esportazione.setDpi(300);
    esportazione.setDpi(250);
    await esportazione.runExport();
    lingua.lingua.corrente = "de";
    await esportazione.runExport();
    expect(ponte.argomentiDi("export_document")).toEqual([
      { documentId: "d", dpi: 300, suffisso: "-redatto", lingua: "it" },
      { documentId: "d", dpi: 300, suffisso: "-geschwärzt", lingua: "de" },
    ]);
    vista.togliDocumento();
    expect(vista.vistaDocumento.dpi).toBe(300);
  });
});
