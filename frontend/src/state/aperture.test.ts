import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../bridge/ponte", () => import("../bridge/ponteRegistrato"));

type Ponte = typeof import("../bridge/ponteRegistrato");
let ponte: Ponte;
let aperture: typeof import("./aperture");
let vista: typeof import("./vistaDocumento.svelte");
let modifiche: typeof import("./modifiche.svelte");
let lingua: typeof import("../testi/lingua.svelte");

const riassunto = (id: string, pagine = 2) => ({
  id,
  file_name: `${id}.pdf`,
  pages: Array.from({ length: pagine }, (_, index) => ({ index, width_pt: 595, height_pt: 842 })),
  firmato: false,
  troncato: false,
  privacy_massima: false,
});

const statoRevisione = {
  entities: [{ id: "e1" }],
  redactions: [{ id: "r1", page: 0, x0: 0, y0: 0, x1: 1, y1: 1, origin: "automatica" }],
  filled_form_fields: 2,
  pages_not_analyzed: 1,
  pages_without_text: [3],
  pages_ocr: [1],
  ner_error: "lettura",
  type_boxes: [],
};

const prevolo = { misura_valida: true, pagine: 2, pagine_fallite: 0, zone_segnalate: 1, zone: [] };

const errorePassword = (code: string) => ({ category: "password", code, message: code });

// Lets every pending answer and its handlers run.
const fatto = () => new Promise((r) => setTimeout(r, 0));

beforeEach(async () => {
  vi.resetModules();
  ponte = (await import("../bridge/ponte")) as unknown as Ponte;
  ponte.azzera();
  aperture = await import("./aperture");
  vista = await import("./vistaDocumento.svelte");
  modifiche = await import("./modifiche.svelte");
  lingua = await import("../testi/lingua.svelte");
  lingua.lingua.corrente = "it";
});

describe("caricaDocumento", () => {
  it("resets the screen for the document, analyses it, then runs the preflight", async () => {
    const v = vista.vistaDocumento;
    v.modo = "area";
    v.zoom = 2;
    v.dpi = 300;
    v.modificheNonEsportate = true;
    ponte.rispondi("detect_entities", statoRevisione);
    ponte.rispondi("preflight_document", prevolo);
    const caricato = aperture.caricaDocumento(riassunto("a"));
    expect(v.isDetecting).toBe(true);
    expect([v.modo, v.zoom, v.dpi, v.modificheNonEsportate]).toEqual(["seleziona", 1, 300, false]);
    await caricato;
    await fatto();
    expect(ponte.chiamate).toEqual([
      { comando: "detect_entities", argomenti: { documentId: "a" } },
      { comando: "preflight_document", argomenti: { documentId: "a" } },
    ]);
    expect(v.isDetecting).toBe(false);
    expect(v.entities).toEqual(statoRevisione.entities);
    expect([v.filledFormFields, v.pagesNotAnalyzed, v.nerError]).toEqual([2, 1, "lettura"]);
    expect([v.pagesOcrIncomplete, v.pagesDense]).toEqual([[], []]);
    expect(v.preflight).toEqual({ stato: "fatto", report: prevolo });
  });

  it("drops the analysis and the preflight of a document replaced meanwhile", async () => {
    const analisi = ponte.sospesa();
    ponte.rispondi("detect_entities", (a: Record<string, unknown>) =>
      a.documentId === "a" ? analisi.promessa : statoRevisione,
    );
    const prevoloB = ponte.sospesa();
    ponte.rispondi("preflight_document", () => prevoloB.promessa);
    const primo = aperture.caricaDocumento(riassunto("a"));
    await aperture.caricaDocumento(riassunto("b"));
    analisi.risolvi({ ...statoRevisione, entities: [{ id: "di-a" }] });
    await primo;
    expect(vista.vistaDocumento.entities).toEqual(statoRevisione.entities);
    expect(ponte.argomentiDi("preflight_document")).toEqual([{ documentId: "b" }]);
    await aperture.closeDocument().catch(() => {});
    prevoloB.risolvi(prevolo);
    await fatto();
    expect(vista.vistaDocumento.preflight.stato).toBe("inattivo");
  });

  it("a failed analysis leaves the document with the failure shown, and the preflight still runs", async () => {
    ponte.rifiuta("detect_entities", { category: "x", code: "ocr_fallito", message: "m", params: { reason: "rotto" } });
    ponte.rifiuta("preflight_document", { category: "x", code: "y", message: "m" });
    await aperture.caricaDocumento(riassunto("a"));
    await fatto();
    const v = vista.vistaDocumento;
    expect([v.document?.id, v.isDetecting, v.detectionFailed]).toEqual(["a", false, true]);
    expect(v.errorMessage).toBe("Il riconoscimento del testo (OCR) non è riuscito: rotto");
    expect(v.preflight.stato).toBe("errore");
  });
});

describe("a document replacing the one on the screen", () => {
  const consegna = (id: string) => ({
    riassunto: riassunto(id),
    stato: statoRevisione as never,
    privacy_massima: false,
    rilevazione_fallita: false,
    serve_password: false,
  });
  const chiusi = () => ponte.argomentiDi("close_document");

  // Every way a document reaches the screen: the intake's outcome (dialog, drop), the system's
  // hand-over (also a second launch), the password, a batch row opened for review.
  it.each([
    { via: "the intake", apri: () => aperture.apriDaRiassunto(riassunto("b")) },
    { via: "the system's hand-over", apri: () => aperture.apriDaSistema() },
    { via: "the password", apri: () => aperture.submitPassword("giusta") },
    { via: "a batch row's review", apri: () => aperture.apriRevisione(consegna("b")) },
  ])("closes the replaced one in the backend, opened through $via", async ({ apri }) => {
    ponte.rispondi("detect_entities", statoRevisione);
    ponte.rispondi("preflight_document", prevolo);
    ponte.rispondi("apri_da_sistema", riassunto("b"));
    ponte.rispondi("open_document_with_password", riassunto("b"));
    ponte.rispondi("close_document", true);
    await aperture.caricaDocumento(riassunto("a"));
    expect(chiusi()).toEqual([]);
    await apri();
    await fatto();
    expect(vista.vistaDocumento.document?.id).toBe("b");
    expect(chiusi()).toEqual([{ documentId: "a" }]);
  });

  it("keeps a batch row's document open for its row, and closes nothing for the same one", async () => {
    const blocco = await import("./vistaBlocco.svelte");
    blocco.vistaBlocco.blocco = {
      righe: [{ id: 0, stato: "fermo", id_documento: "a" }],
    } as unknown as typeof blocco.vistaBlocco.blocco;
    ponte.rispondi("detect_entities", statoRevisione);
    ponte.rispondi("preflight_document", prevolo);
    aperture.apriRevisione(consegna("a"));
    aperture.apriRevisione(consegna("a"));
    await aperture.caricaDocumento(riassunto("b"));
    await fatto();
    expect(chiusi()).toEqual([]);
  });
});

describe("the system's hand-over", () => {
  it("opens the queued file when asked at start", async () => {
    ponte.rispondi("apertura_sistema_in_attesa", true);
    ponte.rispondi("apri_da_sistema", riassunto("s"));
    ponte.rispondi("detect_entities", statoRevisione);
    ponte.rispondi("preflight_document", prevolo);
    await aperture.richiestaApertura();
    await fatto();
    expect(ponte.nomi()).toEqual([
      "apertura_sistema_in_attesa",
      "apri_da_sistema",
      "detect_entities",
      "preflight_document",
    ]);
    expect(vista.vistaDocumento.document?.id).toBe("s");
    expect(vista.vistaDocumento.isOpening).toBe(false);
  });

  it("asks about unexported changes first, and opens only on «Chiudi senza esportare»", async () => {
    vista.vistaDocumento.modificheNonEsportate = true;
    ponte.rispondi("apertura_sistema_in_attesa", true);
    ponte.rispondi("apri_da_sistema", null);
    await aperture.richiestaApertura();
    expect(ponte.nomi()).toEqual(["apertura_sistema_in_attesa"]);
    expect(vista.vistaDocumento.confermaPendente).not.toBeNull();
    modifiche.confermaAnnulla();
    expect(vista.vistaDocumento.confermaPendente).toBeNull();
    await aperture.richiestaApertura();
    modifiche.confermaProcedi();
    await fatto();
    expect(ponte.nomi()).toEqual([
      "apertura_sistema_in_attesa",
      "apertura_sistema_in_attesa",
      "apri_da_sistema",
    ]);
    expect(vista.vistaDocumento.isOpening).toBe(false);
  });

  it.each([
    { perche: "nothing queued", risposta: false },
    { perche: "a failed question", risposta: () => Promise.reject("rotto") },
  ])("does nothing with $perche", async ({ risposta }) => {
    ponte.rispondi("apertura_sistema_in_attesa", risposta);
    await aperture.richiestaApertura();
    expect(ponte.nomi()).toEqual(["apertura_sistema_in_attesa"]);
    expect(vista.vistaDocumento.errorMessage).toBeNull();
  });

  it("a password failure opens the dialog, any other the error bar", async () => {
    ponte.rifiuta("apri_da_sistema", errorePassword("password_richiesta"));
    await aperture.apriDaSistema();
    expect(vista.vistaDocumento.passwordPrompt).toBe("Questo PDF è protetto da una password.");
    expect(vista.vistaDocumento.errorMessage).toBeNull();
    ponte.rifiuta("apri_da_sistema", { category: "apertura", code: "pdf_corrotto", message: "m" });
    await aperture.apriDaSistema();
    expect(vista.vistaDocumento.passwordPrompt).toBeNull();
    expect(vista.vistaDocumento.errorMessage).toBe("PDF danneggiato: la struttura del file non è valida.");
    expect(vista.vistaDocumento.isOpening).toBe(false);
  });
});

describe("submitPassword", () => {
  it("a wrong password keeps the dialog with the new message; another failure closes it", async () => {
    vista.apriPassword(errorePassword("password_richiesta"));
    ponte.rifiuta("open_document_with_password", errorePassword("password_errata"));
    await aperture.submitPassword("sbagliata");
    expect(ponte.argomentiDi("open_document_with_password")).toEqual([{ password: "sbagliata" }]);
    expect(vista.vistaDocumento.passwordPrompt).toBe("Password errata: il documento non si è aperto.");
    expect(vista.vistaDocumento.isOpening).toBe(false);
    ponte.rifiuta("open_document_with_password", { category: "x", code: "pdf_vuoto", message: "m" });
    await aperture.submitPassword("altra");
    expect(vista.vistaDocumento.passwordPrompt).toBeNull();
    expect(vista.vistaDocumento.errorMessage).toBe("Il documento non contiene pagine.");
  });

  it("the right one puts the document on the screen and closes the dialog", async () => {
    vista.apriPassword(errorePassword("password_richiesta"));
    ponte.rispondi("open_document_with_password", riassunto("p"));
    ponte.rispondi("detect_entities", statoRevisione);
    ponte.rispondi("preflight_document", prevolo);
    await aperture.submitPassword("giusta");
    expect(vista.vistaDocumento.document?.id).toBe("p");
    expect(vista.vistaDocumento.passwordPrompt).toBeNull();
  });
});

describe("apriRevisione", () => {
  it("a row that waits for its password opens the dialog in the current language", () => {
    lingua.lingua.corrente = "fr";
    aperture.apriRevisione({
      riassunto: riassunto("r"),
      stato: null,
      privacy_massima: false,
      rilevazione_fallita: false,
      serve_password: true,
    });
    expect(vista.vistaDocumento.document).toBeNull();
    expect(vista.vistaDocumento.passwordPrompt).toBe("Ce PDF est protégé par un mot de passe.");
  });

  it("shows the row's document at once, without a new analysis", async () => {
    ponte.rispondi("preflight_document", prevolo);
    aperture.apriRevisione({
      riassunto: riassunto("r"),
      stato: statoRevisione as never,
      privacy_massima: true,
      rilevazione_fallita: true,
      serve_password: false,
    });
    const v = vista.vistaDocumento;
    expect([v.document?.id, v.privacyMassima, v.detectionFailed, v.isDetecting]).toEqual([
      "r",
      true,
      true,
      false,
    ]);
    expect(v.preflight.stato).toBe("in-corso");
    await fatto();
    expect(ponte.nomi()).toEqual(["preflight_document"]);
    expect(v.preflight.stato).toBe("fatto");
  });
});

describe("closeDocument", () => {
  it("empties the screen even when the backend fails to close, and shows the failure", async () => {
    ponte.rispondi("detect_entities", statoRevisione);
    ponte.rispondi("preflight_document", prevolo);
    await aperture.caricaDocumento(riassunto("a"));
    modifiche.segnaModifica();
    ponte.rifiuta("close_document", { category: "sessione", code: "documento_sconosciuto", message: "m" });
    await aperture.closeDocument();
    const v = vista.vistaDocumento;
    expect(ponte.argomentiDi("close_document")).toEqual([{ documentId: "a" }]);
    expect([v.document, v.entities, v.modificheNonEsportate]).toEqual([null, [], false]);
    expect(v.errorMessage).toBe("Il documento non è aperto.");
    expect(modifiche.modifiche.contatore).toBe(1);
  });

  it("does nothing without a document", async () => {
    await aperture.closeDocument();
    expect(ponte.chiamate).toEqual([]);
  });
});
