import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { reportProva, verifica } from "./reportProva";
import { riga, vistaRicevuta } from "./righeProva";
import type { EntityView, RedactionView, ReviewState, StatoBlocco, VistaBloccoRicevuta } from "./tipi";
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

const statoBlocco = (blocco: VistaBloccoRicevuta): StatoBlocco => ({
  blocco,
  selezione: { caselle_disattivate: [], privacy_massima: false, avviso: "assente" },
  caselle: [],
});

const risposta = (extra: Partial<RipresaSchermata> = {}): RipresaSchermata => ({
  schermata: "documento",
  documento: documento(),
  documento_perso: null,
  dpi: null,
  modo: null,
  password_in_attesa: false,
  blocco: statoBlocco(vistaRicevuta([])),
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
    ponte.rispondi(
      "ripresa_schermata",
      risposta({ schermata: "blocco", blocco: statoBlocco(vistaRicevuta([riga(1, "pronto"), riga(2, "in_attesa")])) }),
    );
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
    ponte.rispondi(
      "ripresa_schermata",
      risposta({ blocco: statoBlocco(vistaRicevuta([riga(7, "pronto", { id_documento: "doc-7" })])) }),
    );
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

  it.each([
    ["a document", () => risposta(), "Urteil FE24.pdf"],
    ["the start screen", () => risposta({ schermata: "iniziale", documento: null }), "Kein Dokument geöffnet"],
  ])("claims no start screen until it knows which screen comes back: %s", async (_caso, ripresa, poi) => {
    const attesa = ponte.sospesa<RipresaSchermata>();
    ponte.rispondi("ripresa_schermata", () => attesa.promessa);
    const svelte = await import("svelte");
    const { avviaPagina } = await import("../avvio");
    const app = avviaPagina();
    svelte.flushSync();
    await fatto();
    svelte.flushSync();
    expect(document.body.textContent).not.toContain("Kein Dokument geöffnet");
    expect(document.querySelector(".area-pagina [role=status]")?.textContent).toBe("Die Anzeige wird wiederhergestellt…");
    attesa.risolvi(ripresa());
    await vi.waitFor(() => expect(ponte.nomi()).toContain("apertura_sistema_in_attesa"));
    svelte.flushSync();
    expect(document.body.textContent).toContain(poi);
    expect(document.body.textContent).not.toContain("wiederhergestellt…");
    svelte.unmount(app);
  });

  it.each([
    [
      "the batch screen's Schliessen",
      () => risposta({ schermata: "blocco", blocco: statoBlocco(vistaRicevuta([riga(1, "pronto")])) }),
      "Schliessen",
      "Mehrere Dokumente…",
    ],
    [
      "the password dialog's Abbrechen",
      () => risposta({ schermata: "iniziale", documento: null, password_in_attesa: true }),
      "Abbrechen",
      "PDF öffnen…",
    ],
  ])("gives the focus back where it would without the crash after %s", async (_caso, ripresa, bottone, atteso) => {
    ponte.rispondi("ripresa_schermata", ripresa());
    ponte.rispondi("blocco_stato", ripresa().blocco);
    ponte.rispondi("annulla_password", null);
    const { unmount } = await avvia();
    const { flushSync } = await import("svelte");
    await vi.waitFor(() => expect(document.activeElement?.closest('[aria-modal="true"]')).not.toBeNull());
    const pulsante = [...document.querySelectorAll<HTMLButtonElement>('[aria-modal="true"] button')].find(
      (b) => b.textContent?.trim() === bottone,
    );
    pulsante?.click();
    flushSync();
    await fatto();
    expect(document.querySelector('[aria-modal="true"]')).toBeNull();
    expect(document.activeElement?.textContent?.trim()).toBe(atteso);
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

describe("work a page that died had started, on the page loaded anew", () => {
  // The backend's lists in the order it answers them; the last one stays.
  const inSequenza = (...liste: unknown[][]) => {
    let volta = 0;
    return () => liste[Math.min(volta++, liste.length - 1)];
  };
  const lavoro = (comando: string, extra: Record<string, unknown> = {}) => ({
    numero: 3,
    lavoro: "pagina-morta-3",
    comando,
    documento: null,
    in_corso: false,
    risposta: null,
    errore: null,
    ...extra,
  });
  const pulsante = (nome: string) =>
    [...document.querySelectorAll<HTMLButtonElement>("button")].find((b) => b.textContent?.trim() === nome);
  const vuota = risposta({ schermata: "iniziale", documento: null });
  const sommario = { id: "doc-9", file_name: "Verfügung 29 Seiten.pdf", pages: [{ index: 0, width_pt: 595, height_pt: 842 }] };

  it("shows an opening under way with its stop, then the document it opened", async () => {
    ponte.rispondi("ripresa_schermata", vuota);
    ponte.rispondi(
      "ripresa_lavori",
      inSequenza(
        [lavoro("apri_ingresso", { in_corso: true })],
        [lavoro("apri_ingresso", { in_corso: true })],
        [lavoro("apri_ingresso", { risposta: { esito: "singolo", documento: sommario, blocco: null, non_trattati: [], residui: 0 } })],
        [],
      ),
    );
    ponte.rispondi("detect_entities", statoRevisione());
    const { unmount } = await avvia();
    const { vistaIngresso } = await import("./vistaIngresso.svelte");
    const { vistaDocumento } = await import("./vistaDocumento.svelte");
    expect(vistaIngresso.inCorso).toBe(true);
    expect(document.body.textContent).toContain("Dateien werden geöffnet…");
    await vi.waitFor(() => expect(vistaDocumento.document?.file_name).toBe("Verfügung 29 Seiten.pdf"), { timeout: 5000 });
    expect(vistaIngresso.inCorso).toBe(false);
    await vi.waitFor(() => expect(ponte.argomentiDi("detect_entities")).toEqual([{ documentId: "doc-9" }]));
    unmount();
  });

  it("goes on with an opening handed over even when the screen cannot be read", async () => {
    ponte.rifiuta("ripresa_schermata", "Command ripresa_schermata not found");
    ponte.rispondi(
      "ripresa_lavori",
      inSequenza([lavoro("apri_ingresso", { risposta: { esito: "singolo", documento: sommario, blocco: null, non_trattati: [], residui: 0 } })], []),
    );
    ponte.rispondi("detect_entities", statoRevisione());
    const { unmount } = await avvia();
    const { vistaDocumento } = await import("./vistaDocumento.svelte");
    await vi.waitFor(() => expect(vistaDocumento.document?.file_name).toBe("Verfügung 29 Seiten.pdf"));
    expect(document.querySelector(".avviso-ripresa")?.textContent).toContain("neu gestartet");
    unmount();
  });

  it.each([
    ["a ZIP opened while the page was gone: the batch screen", "apri_ingresso", "blocco"],
    ["dropped files that made a batch", "ingresso_trascinato", "blocco"],
    ["an opening that could open nothing", "apri_ingresso", "nessuno"],
  ])("goes on with the outcome of %s", async (_caso, comando, esito) => {
    const righe = vistaRicevuta([riga(1, "in_attesa"), riga(2, "in_attesa")]);
    ponte.rispondi("ripresa_schermata", vuota);
    ponte.rispondi(
      "ripresa_lavori",
      inSequenza([
        lavoro(comando, {
          risposta: { esito, documento: null, blocco: esito === "blocco" ? righe : null, non_trattati: [], residui: 4 },
        }),
      ]),
    );
    ponte.rispondi("blocco_stato", statoBlocco(righe));
    const { unmount } = await avvia();
    const { vistaBlocco } = await import("./vistaBlocco.svelte");
    if (esito === "blocco") {
      await vi.waitFor(() => expect(vistaBlocco.aperto).toBe(true));
      expect(vistaBlocco.blocco?.righe.map((r) => r.id)).toEqual([1, 2]);
    } else {
      expect(vistaBlocco.ingressoNessuno).toEqual({ non_trattati: [], residui: 4 });
    }
    unmount();
  });

  it("shows the opening's failure as the page that asked would have", async () => {
    ponte.rispondi("ripresa_schermata", vuota);
    ponte.rispondi(
      "ripresa_lavori",
      inSequenza([lavoro("apri_ingresso", { errore: { category: "password", code: "password_richiesta", params: {}, message: "" } })]),
    );
    ponte.rispondi("annulla_password", null);
    const { unmount } = await avvia();
    await vi.waitFor(() => expect(document.querySelector('[aria-modal="true"]')?.textContent).toContain("Passwort des PDF"));
    unmount();
  });

  it("follows a preparation under way: its stop while it runs, the batch's actions once it ends", async () => {
    const inCorso = vistaRicevuta([riga(1, "pronto"), riga(2, "in_preparazione"), riga(3, "in_attesa")], { in_corso: true });
    const finito = vistaRicevuta([riga(1, "pronto"), riga(2, "pronto"), riga(3, "pronto")]);
    ponte.rispondi("ripresa_schermata", risposta({ schermata: "blocco", blocco: statoBlocco(inCorso) }));
    ponte.rispondi(
      "ripresa_lavori",
      inSequenza(
        [lavoro("blocco_prepara", { in_corso: true })],
        [lavoro("blocco_prepara", { in_corso: true })],
        [lavoro("blocco_prepara", { risposta: finito })],
        [],
      ),
    );
    // Checking the ready rows again waits for the sessions: the screen does not wait for it.
    ponte.rispondi("blocco_stato", () => new Promise(() => {}));
    const { unmount } = await avvia();
    const { flushSync } = await import("svelte");
    const ferma = pulsante("Nach diesem Dokument anhalten");
    expect(ferma?.disabled).toBe(false);
    ponte.rispondi("blocco_ferma", null);
    ferma?.click();
    expect(ponte.nomi()).toContain("blocco_ferma");
    await vi.waitFor(() => expect(pulsante("Bereite Dokumente exportieren…")?.disabled).toBe(false), { timeout: 5000 });
    flushSync();
    expect(pulsante("Nach diesem Dokument anhalten")).toBeUndefined();
    expect(pulsante("Dokumente vorbereiten")).toBeDefined();
    expect(pulsante("Weitere hinzufügen…")?.disabled).toBe(false);
    // The focus the restore gave to the batch screen stays on one of its controls.
    expect(document.activeElement?.closest(".modale-blocco")).not.toBeNull();
    expect(document.activeElement?.tagName).toBe("BUTTON");
    unmount();
  });

  it("asks for the export of the folder chosen in a dialog that outlived the page", async () => {
    const pronti = vistaRicevuta([riga(1, "pronto"), riga(2, "pronto")]);
    const riepilogo = {
      pronti: 2,
      da_controllare: 0,
      selezione: { caselle_disattivate: [], privacy_massima: false, avviso: "assente" },
      ids_pronti: [1, 2],
    };
    ponte.rispondi("ripresa_schermata", risposta({ schermata: "blocco", blocco: statoBlocco(pronti) }));
    ponte.rispondi(
      "ripresa_lavori",
      inSequenza([lavoro("blocco_scegli_cartella", { in_corso: true })], [lavoro("blocco_scegli_cartella", { risposta: riepilogo })], []),
    );
    ponte.rispondi("blocco_stato", statoBlocco(pronti));
    const { unmount } = await avvia();
    await vi.waitFor(() => expect(document.body.textContent).toContain("Stapel exportieren?"), { timeout: 5000 });
    ponte.rispondi("blocco_esporta", vistaRicevuta([riga(1, "esportato"), riga(2, "esportato")]));
    pulsante("Exportieren")?.click();
    await vi.waitFor(() => expect(ponte.argomentiDi("blocco_esporta")[0]).toMatchObject({ ids: [1, 2] }));
    unmount();
  });

  it("says it has each answer it was handed, by the key the backend named it with", async () => {
    ponte.rispondi("ripresa_schermata", vuota);
    ponte.rispondi(
      "ripresa_lavori",
      inSequenza(
        [lavoro("blocco_scegli_file", { lavoro: "k-file" }), lavoro("blocco_prepara", { numero: 4, lavoro: "k-prep", in_corso: true })],
        [lavoro("blocco_prepara", { numero: 4, lavoro: "k-prep", risposta: vistaRicevuta([]) })],
        [],
      ),
    );
    ponte.rispondi("blocco_stato", statoBlocco(vistaRicevuta([])));
    const { unmount } = await avvia();
    await vi.waitFor(() => expect(ponte.argomentiDi("lavoro_ricevuto")).toEqual([{ lavoro: "k-file" }, { lavoro: "k-prep" }]), {
      timeout: 5000,
    });
    unmount();
  });


  it.each([
    ["passed", false, "PDF exportiert"],
    ["failed", true, "Strukturprüfung fehlgeschlagen"],
  ])("shows the report of the export the dead page started, its check %s, and gives the focus back to the export button", async (_caso, vietata, titolo) => {
    const report = reportProva({
      file_name: "Urteil FE24-geschwärzt.pdf",
      directory: "/home/anna/Dokumente",
      pages: 2,
      dpi: 300,
      bytes: 2048,
      verification: verifica(vietata),
    });
    ponte.rispondi("ripresa_schermata", risposta({ documento: documento({ in_esportazione: true }) }));
    const esportazione = { documento: "doc-7", lavoro: "k-export" };
    // Running until the test has seen it run.
    let finito = false;
    ponte.rispondi("ripresa_lavori", () => [
      lavoro("export_document", finito ? { ...esportazione, risposta: report } : { ...esportazione, in_corso: true }),
    ]);
    const { unmount } = await avvia();
    const { vistaDocumento } = await import("./vistaDocumento.svelte");
    const { flushSync } = await import("svelte");
    const esporta = () => document.querySelector<HTMLButtonElement>(".barra button.esporta");
    expect(esporta()?.textContent?.trim()).toBe("Export läuft…");
    finito = true;
    await vi.waitFor(() => expect(document.querySelector('[aria-modal="true"]')?.textContent).toContain(titolo), { timeout: 5000 });
    const dialogo = document.querySelector('[aria-modal="true"]');
    expect(dialogo?.textContent).toContain("Urteil FE24-geschwärzt.pdf");
    expect(dialogo?.textContent).toContain("/home/anna/Dokumente");
    expect(dialogo?.textContent).toContain("2.0 KB");
    expect(vistaDocumento.isExporting).toBe(false);
    expect(vistaDocumento.modificheNonEsportate).toBe(false);
    // The export ended through its work: the screen was not asked for again meanwhile.
    expect(ponte.nomi().filter((n) => n === "ripresa_schermata")).toHaveLength(1);
    expect(ponte.argomentiDi("lavoro_ricevuto")).toContainEqual({ lavoro: "k-export" });
    [...(dialogo?.querySelectorAll<HTMLButtonElement>("button") ?? [])].find((b) => b.textContent?.trim() === "Schliessen")?.click();
    flushSync();
    await fatto();
    expect(document.activeElement).toBe(esporta());
    unmount();
  });

  it("shows the failure of the export the dead page started in the error bar, and no report on another document", async () => {
    ponte.rispondi("ripresa_schermata", risposta());
    ponte.rispondi(
      "ripresa_lavori",
      inSequenza([
        lavoro("export_document", {
          documento: "doc-7",
          errore: { category: "export", code: "export_io", message: "x" },
        }),
        lavoro("export_document", { numero: 5, documento: "doc-altro", risposta: { file_name: "a.pdf" } }),
      ]),
    );
    const { unmount } = await avvia();
    await vi.waitFor(() => expect(document.querySelector(".barra-errore")).not.toBeNull());
    await fatto();
    expect(document.querySelector('[aria-modal="true"]')).toBeNull();
    unmount();
  });

  it("reads the batch again when its export ended without an answer", async () => {
    const pronti = vistaRicevuta([riga(1, "pronto")], { in_corso: true });
    ponte.rispondi("ripresa_schermata", risposta({ schermata: "blocco", blocco: statoBlocco(pronti) }));
    ponte.rispondi("ripresa_lavori", inSequenza([lavoro("blocco_esporta", { in_corso: true })], []));
    ponte.rispondi("blocco_stato", statoBlocco(vistaRicevuta([riga(1, "esportato")])));
    const { unmount } = await avvia();
    const { vistaBlocco } = await import("./vistaBlocco.svelte");
    expect(vistaBlocco.occupato).toBe(true);
    await vi.waitFor(() => expect(vistaBlocco.occupato).toBe(false), { timeout: 5000 });
    expect(vistaBlocco.blocco?.righe[0]?.stato).toBe("esportato");
    unmount();
  });

  it.each([
    ["the start screen", vuota, "PDF öffnen…"],
    ["the document screen", risposta(), "PDF öffnen…"],
  ])("gives the focus to the first control of %s", async (_caso, ripresa, nome) => {
    ponte.rispondi("ripresa_schermata", ripresa);
    const { unmount } = await avvia();
    await vi.waitFor(() => expect(document.activeElement).not.toBe(document.body));
    expect(document.activeElement?.textContent?.trim()).toBe(nome);
    unmount();
  });
});

describe("an answer sent as the page died", () => {
  it("does not open again the document the dead page had shown", async () => {
    ponte.rispondi("ripresa_schermata", risposta());
    ponte.rispondi("ripresa_lavori", () => [
      {
        numero: 1,
        comando: "apri_ingresso",
        in_corso: false,
        risposta: { esito: "singolo", documento: documento().riassunto, blocco: null, non_trattati: [], residui: 0 },
        errore: null,
      },
    ]);
    const { unmount } = await avvia();
    const { vistaDocumento } = await import("./vistaDocumento.svelte");
    await fatto();
    expect(vistaDocumento.document?.id).toBe("doc-7");
    expect(vistaDocumento.annulla).toEqual([["r1"], ["r2"]]);
    expect(ponte.nomi()).not.toContain("detect_entities");
    unmount();
  });
});
