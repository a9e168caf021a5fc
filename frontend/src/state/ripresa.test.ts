import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { riga, vistaRicevuta } from "./righeProva";
import type { EntityView, RedactionView, ReviewState } from "./tipi";
import type { DocumentoRipreso, RipresaSchermata } from "./ripresa.svelte";

vi.mock("../bridge/ponte", () => import("../bridge/ponteRegistrato"));

type Ponte = typeof import("../bridge/ponteRegistrato");
let ponte: Ponte;

const entita = (id: string, extra: Partial<EntityView> = {}): EntityView => ({
  id,
  kind: "Email",
  kind_label: "E-mail",
  kind_code: "email",
  page: 0,
  text: "hans.muster@example.ch",
  needs_review: false,
  visible: true,
  reason: "",
  reason_code: "",
  reason_parts: [],
  reason_pieces: null,
  accepted: true,
  needs_confirmation: false,
  reviewed_by_user: false,
  normalized_value: "hans.muster@example.ch",
  rects: [{ x0: 1, y0: 1, x1: 2, y1: 2 }],
  ...extra,
});

const copertura = (id: string, origin: RedactionView["origin"]): RedactionView => ({
  id,
  page: 0,
  origin,
  x0: 10,
  y0: 10,
  x1: 90,
  y1: 40,
});

const statoRevisione = (extra: Partial<ReviewState> = {}): ReviewState => ({
  entities: [entita("e1", { accepted: false, reviewed_by_user: true }), entita("e2")],
  redactions: [copertura("r-auto", "automatica"), copertura("r1", "manuale_area"), copertura("r2", "manuale_testo")],
  filled_form_fields: 0,
  pages_not_analyzed: 0,
  pages_without_text: [],
  pages_ocr: [],
  type_boxes: [{ label: "E-mail", code: "email", total: 2, checked: 1, enabled: true }],
  ...extra,
});

const documento = (extra: Partial<DocumentoRipreso> = {}): DocumentoRipreso => ({
  riassunto: {
    id: "doc-7",
    file_name: "Urteil FE24.pdf",
    pages: [{ index: 0, width_pt: 595, height_pt: 842 }],
  },
  stato: statoRevisione(),
  privacy_massima: true,
  rilevazione_fallita: false,
  in_analisi: false,
  da_analizzare: false,
  in_esportazione: false,
  ultimo_export: null,
  ...extra,
});

const risposta = (extra: Partial<RipresaSchermata> = {}): RipresaSchermata => ({
  schermata: "documento",
  documento: documento(),
  documento_perso: null,
  dpi: null,
  modo: null,
  password_in_attesa: false,
  ...extra,
});

const fatto = () => new Promise((r) => setTimeout(r, 0));

beforeEach(async () => {
  vi.resetModules();
  ponte = (await import("../bridge/ponte")) as unknown as Ponte;
  ponte.azzera();
  localStorage.clear();
  localStorage.setItem("velocarta.lingua", "de");
  document.body.innerHTML = '<div id="root"></div>';
  history.replaceState(null, "", "/index.html#ripresa");
  ponte.rispondi("ingresso_schermata", null);
  ponte.rispondi("apertura_sistema_in_attesa", false);
  ponte.rispondi("preflight_document", { misura_valida: true, pagine: 1, pagine_fallite: 0, zone_segnalate: 0, zone: [] });
  ponte.rispondi("render_page", new Uint8Array(8));
  ponte.rispondi("page_words", []);
});

afterEach(() => {
  vi.restoreAllMocks();
  document.body.innerHTML = "";
  history.replaceState(null, "", "/index.html");
});

async function avvia() {
  const svelte = await import("svelte");
  const { avviaPagina } = await import("../avvio");
  const app = avviaPagina();
  await vi.waitFor(() => expect(ponte.nomi()).toContain("apertura_sistema_in_attesa"));
  await fatto();
  svelte.flushSync();
  return { app, unmount: () => svelte.unmount(app) };
}

describe("a page loaded anew after its process died", () => {
  it("comes back to the document with its review, coverings, switches and undo, and says so", async () => {
    ponte.rispondi("ripresa_schermata", risposta());
    const { unmount } = await avvia();
    const { vistaDocumento } = await import("./vistaDocumento.svelte");

    expect(window.location.hash).toBe("");
    // Asked before the first screen report, which then names the document.
    expect(ponte.nomi()[0]).toBe("ripresa_schermata");
    expect(ponte.argomentiDi("ingresso_schermata")[0]).toEqual({
      schermata: "documento",
      documento: "doc-7",
      dpi: 200,
      modo: "seleziona",
    });
    expect(ponte.nomi()).not.toContain("detect_entities");
    expect(ponte.argomentiDi("preflight_document")).toEqual([{ documentId: "doc-7" }]);

    expect(vistaDocumento.document?.file_name).toBe("Urteil FE24.pdf");
    expect(vistaDocumento.entities.map((e) => [e.id, e.accepted])).toEqual([
      ["e1", false],
      ["e2", true],
    ]);
    expect(vistaDocumento.redactions.map((r) => r.id)).toEqual(["r-auto", "r1", "r2"]);
    expect(vistaDocumento.annulla).toEqual([["r1"], ["r2"]]);
    expect(vistaDocumento.privacyMassima).toBe(true);
    expect(vistaDocumento.isDetecting).toBe(false);
    expect(vistaDocumento.modificheNonEsportate).toBe(true);
    const avviso = document.querySelector(".avviso-ripresa");
    expect(avviso?.getAttribute("role")).toBe("status");
    expect(avviso?.textContent).toContain("Die Anzeige wurde nach einem Fehler neu gestartet");
    unmount();
  });

  it.each([
    ["nothing decided", statoRevisione({ entities: [entita("e2")], redactions: [copertura("r-auto", "automatica")] }), false],
    ["a kind switched off", statoRevisione({ entities: [entita("e2")], redactions: [], type_boxes: [{ label: "E-mail", code: "email", total: 1, checked: 0, enabled: false }] }), true],
  ])("asks before leaving only when the session holds a decision: %s", async (_caso, stato, modifiche) => {
    ponte.rispondi("ripresa_schermata", risposta({ documento: documento({ stato }) }));
    const { unmount } = await avvia();
    const { vistaDocumento } = await import("./vistaDocumento.svelte");
    expect(vistaDocumento.modificheNonEsportate).toBe(modifiche);
    unmount();
  });

  it("shows the batch screen with its rows over the document under it", async () => {
    ponte.rispondi("ripresa_schermata", risposta({ schermata: "blocco" }));
    ponte.rispondi("blocco_stato", {
      blocco: vistaRicevuta([riga(1, "pronto"), riga(2, "in_attesa")]),
      selezione: null,
      caselle: [],
    });
    const { unmount } = await avvia();
    const { vistaBlocco } = await import("./vistaBlocco.svelte");
    const { vistaDocumento } = await import("./vistaDocumento.svelte");
    expect(vistaBlocco.aperto).toBe(true);
    expect(vistaBlocco.blocco?.righe.map((r) => r.id)).toEqual([1, 2]);
    expect(vistaDocumento.document?.id).toBe("doc-7");
    expect(ponte.argomentiDi("ingresso_schermata")[0]).toEqual({
      schermata: "blocco",
      documento: "doc-7",
      dpi: 200,
      modo: "seleziona",
    });
    expect(document.querySelector(".centro-blocco .avviso-ripresa")?.textContent).toContain("neu gestartet");
    unmount();
  });

  it("knows the batch under a document opened from one of its rows", async () => {
    ponte.rispondi("ripresa_schermata", risposta());
    ponte.rispondi("blocco_stato", {
      blocco: vistaRicevuta([riga(7, "pronto", { id_documento: "doc-7" })]),
      selezione: null,
      caselle: [],
    });
    const { unmount } = await avvia();
    const { vistaBlocco } = await import("./vistaBlocco.svelte");
    expect(vistaBlocco.aperto).toBe(false);
    expect(vistaBlocco.blocco?.righe[0]?.id_documento).toBe("doc-7");
    // The row's note offers the way back to the batch, as before the crash.
    expect(document.querySelector(".nota-barra")?.textContent).toBeTruthy();
    unmount();
  });

  it("names the document whose session is gone and stays on the start screen", async () => {
    ponte.rispondi("ripresa_schermata", risposta({ documento: null, documento_perso: "Urteil FE24.pdf" }));
    const { unmount } = await avvia();
    expect(document.body.textContent).toContain("Kein Dokument geöffnet");
    expect(document.querySelector(".avviso-ripresa")?.textContent).toContain(
      "das Dokument «Urteil FE24.pdf» konnte nicht wiederhergestellt werden",
    );
    expect(ponte.argomentiDi("ingresso_schermata")[0]).toEqual({ schermata: "iniziale", dpi: 200 });
    unmount();
  });

  it("waits for an analysis that still runs, and analyses a document that never was", async () => {
    let volte = 0;
    ponte.rispondi("ripresa_schermata", () =>
      risposta({ documento: documento({ in_analisi: volte++ < 2, stato: statoRevisione({ entities: volte > 2 ? [entita("e2")] : [] }) }) }),
    );
    const primo = await avvia();
    const { vistaDocumento } = await import("./vistaDocumento.svelte");
    expect(vistaDocumento.isDetecting).toBe(true);
    expect(ponte.nomi()).not.toContain("preflight_document");
    await vi.waitFor(() => expect(vistaDocumento.isDetecting).toBe(false), { timeout: 5000 });
    expect(vistaDocumento.entities.map((e) => e.id)).toEqual(["e2"]);
    expect(ponte.nomi()).toContain("preflight_document");
    expect(ponte.nomi()).not.toContain("detect_entities");
    primo.unmount();

    vi.resetModules();
    ponte = (await import("../bridge/ponte")) as unknown as Ponte;
    ponte.azzera();
    history.replaceState(null, "", "/index.html#ripresa");
    document.body.innerHTML = '<div id="root"></div>';
    ponte.rispondi("ingresso_schermata", null);
    ponte.rispondi("apertura_sistema_in_attesa", false);
    ponte.rispondi("preflight_document", { misura_valida: true, pagine: 1, pagine_fallite: 0, zone_segnalate: 0, zone: [] });
    ponte.rispondi("render_page", new Uint8Array(8));
    ponte.rispondi("ripresa_schermata", risposta({ documento: documento({ da_analizzare: true }) }));
    ponte.rispondi("detect_entities", statoRevisione());
    const secondo = await avvia();
    await vi.waitFor(() => expect(ponte.argomentiDi("detect_entities")).toEqual([{ documentId: "doc-7" }]));
    secondo.unmount();
  });

  it.each([
    ["on the start screen", risposta({ schermata: "iniziale", documento: null })],
    ["over the document shown", risposta()],
  ])("asks again for the password of the document that waits: %s", async (_caso, attesa) => {
    ponte.rispondi("ripresa_schermata", { ...attesa, password_in_attesa: true });
    ponte.rispondi("annulla_password", null);
    const { unmount } = await avvia();
    const dialogo = document.querySelector('[aria-modal="true"]');
    expect(dialogo?.textContent).toContain("Passwort des PDF");
    expect(dialogo?.textContent).toContain("Dieses PDF ist durch ein Passwort geschützt.");
    expect(document.activeElement?.getAttribute("type")).toBe("password");
    // Cancelling tells the backend to forget the document, so the next opening is not refused.
    const annulla = [...(dialogo?.querySelectorAll("button") ?? [])].find((b) => b.textContent?.trim() === "Abbrechen");
    annulla?.click();
    await fatto();
    expect(ponte.nomi()).toContain("annulla_password");
    expect(document.querySelector('[aria-modal="true"]')).toBeNull();
    unmount();
  });

  it.each([
    ["the resolution and the mode chosen", 300, "area", 300, "area"],
    ["values the page does not offer", 123, "disegno", 200, "seleziona"],
    ["none reported", null, null, 200, "seleziona"],
  ])("brings back the export options and the page mode: %s", async (_caso, dpi, modo, dpiAtteso, modoAtteso) => {
    ponte.rispondi("ripresa_schermata", risposta({ dpi, modo }));
    const { unmount } = await avvia();
    const { vistaDocumento } = await import("./vistaDocumento.svelte");
    expect([vistaDocumento.dpi, vistaDocumento.modo]).toEqual([dpiAtteso, modoAtteso]);
    // The first report after the restart already carries them.
    expect(ponte.argomentiDi("ingresso_schermata")[0]).toMatchObject({ dpi: dpiAtteso, modo: modoAtteso });
    unmount();
  });

  it.each([
    ["unchanged since", true, false],
    ["changed since", false, true],
  ])("names the document's last export; the document counts as changed only when it is: %s", async (_caso, invariato, modifiche) => {
    ponte.rispondi(
      "ripresa_schermata",
      risposta({
        documento: documento({ ultimo_export: { file_name: "Urteil FE24-geschwärzt.pdf", directory: "/home/anna/Ausgabe", invariato } }),
      }),
    );
    const { unmount } = await avvia();
    const { vistaDocumento } = await import("./vistaDocumento.svelte");
    expect(document.querySelector(".avviso-ripresa")?.textContent).toContain(
      "Zuletzt exportiert: «Urteil FE24-geschwärzt.pdf» in /home/anna/Ausgabe.",
    );
    expect(vistaDocumento.modificheNonEsportate).toBe(modifiche);
    unmount();
  });

  it("waits for an export that still runs, names it when it ends, and forgets it at the next export", async () => {
    let volte = 0;
    const esportato = { file_name: "Urteil FE24-geschwärzt.pdf", directory: "/home/anna", invariato: true };
    ponte.rispondi("ripresa_schermata", () => {
      volte += 1;
      return risposta({ documento: documento({ in_esportazione: volte < 3, ultimo_export: volte < 3 ? null : esportato }) });
    });
    const { unmount } = await avvia();
    const { vistaDocumento } = await import("./vistaDocumento.svelte");
    const { flushSync } = await import("svelte");
    const esporta = () => [...document.querySelectorAll(".barra button")].find((b) => b.textContent?.includes("Export"));
    expect(vistaDocumento.isExporting).toBe(true);
    expect(esporta()?.textContent?.trim()).toBe("Export läuft…");
    expect(esporta()?.hasAttribute("disabled")).toBe(true);
    expect(document.querySelector(".esportato-prima")).toBeNull();
    await vi.waitFor(() => expect(vistaDocumento.isExporting).toBe(false), { timeout: 5000 });
    flushSync();
    expect(document.querySelector(".esportato-prima")?.textContent).toBe(
      "Zuletzt exportiert: «Urteil FE24-geschwärzt.pdf» in /home/anna.",
    );
    expect(vistaDocumento.modificheNonEsportate).toBe(false);

    ponte.rispondi("export_document", null);
    const { runExport } = await import("./esportazione.svelte");
    await runExport();
    flushSync();
    expect(document.querySelector(".esportato-prima")).toBeNull();
    unmount();
  });

  it("says the display was restarted even when the backend cannot be asked", async () => {
    ponte.rifiuta("ripresa_schermata", "Command ripresa_schermata not found");
    const { unmount } = await avvia();
    expect(document.querySelector(".avviso-ripresa")?.textContent).toContain("neu gestartet");
    expect(ponte.argomentiDi("ingresso_schermata")[0]).toEqual({ schermata: "iniziale", dpi: 200 });
    unmount();
  });
});
