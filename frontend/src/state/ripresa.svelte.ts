// The page loaded anew after its web process died: the shell marks the address, and the page
// comes back to the screen and the document the backend still holds, then says so in one line.
// The backend also keeps what the page reported of its own choices (the export resolution, the
// page mode), what became of an export whose answer went to the page that died, and a document
// that waits for its password, whose question is asked again. What only the page knew is gone:
// the undo steps come back one covering a step, and the page, zoom and the cover-everywhere lines
// are those of a document just opened. Work the page had started and the backend carries on
// (lavoriRipresi.ts) shows from the first screen too; the first control then takes the focus.
// Until the backend has said what was on the screen the page claims nothing: no start screen,
// no "no document".
import { tick } from "svelte";

import { invoca } from "../bridge/ponte";
import { focusPerso, primoControllo } from "../dialogs/focusSeguente";
import { mettiFocusVisibile } from "../dialogs/focusVisibile";
import { controlloInizialeInCima } from "../dialogs/pilaModale.svelte";
import { avviaPrevolo, caricaDocumento } from "./aperture";
import { setDpi } from "./esportazione.svelte";
import { eManuale } from "./geometria";
import { exportInRipresa, leggiLavori, seguiLavori, type LavoroRipreso } from "./lavoriRipresi";
import type { DocumentSummary, ReviewState, StatoBlocco } from "./tipi";
import { ricontrollaBlocco, riprendiBlocco } from "./vistaBlocco.svelte";
import {
  applicaStatoRevisione,
  apriPassword,
  documentoAperto,
  mettiDocumento,
  vistaDocumento,
  type Modo,
} from "./vistaDocumento.svelte";

export const SEGNO_RIPRESA = "#ripresa";

export interface UltimoExport {
  file_name: string;
  directory: string;
  // The document's coverings and privacy switch are still those the file was written with.
  invariato: boolean;
}

export interface DocumentoRipreso {
  riassunto: DocumentSummary;
  stato: ReviewState;
  privacy_massima: boolean;
  rilevazione_fallita: boolean;
  in_analisi: boolean;
  da_analizzare: boolean;
  in_esportazione: boolean;
  ultimo_export: UltimoExport | null;
}

export interface RipresaSchermata {
  schermata: "iniziale" | "documento" | "blocco";
  documento: DocumentoRipreso | null;
  documento_perso: string | null;
  dpi: number | null;
  modo: string | null;
  password_in_attesa: boolean;
  // The batch as it is, its ready rows not checked again: that waits for the sessions.
  blocco: StatoBlocco;
}

// The one-line notice: the display came back, or it could not bring back the named document.
export type AvvisoRipresa = { tipo: "ripresa" } | { tipo: "persa"; nome: string };

export const ripresa = $state<{ avviso: AvvisoRipresa | null; inAttesa: boolean }>({
  avviso: null,
  inAttesa: false,
});

// Whether this load follows the death of the page's process; the mark is taken off the address
// so that nothing later reads it again.
export function dopoArresto(): boolean {
  if (window.location.hash !== SEGNO_RIPRESA) return false;
  ripresa.inAttesa = true;
  try {
    history.replaceState(null, "", window.location.pathname + window.location.search);
  } catch {
    // The mark then stays in the address; it is read only at start.
  }
  return true;
}

// Something the user decided is in the backend's session: leaving it asks first, as before.
export function conModifiche(stato: ReviewState): boolean {
  return (
    stato.redactions.some(eManuale) ||
    stato.entities.some((e) => e.reviewed_by_user) ||
    stato.type_boxes.some((t) => !t.enabled)
  );
}

// Every covering made by hand or by a search is one undo step, oldest first.
export function passiAnnulla(stato: ReviewState): string[][] {
  return stato.redactions.filter(eManuale).map((r) => [r.id]);
}

const PAUSA_ATTESA_MS = 500;

const MODI: readonly Modo[] = ["seleziona", "area", "testo"];

// The record a batch row hands over when its document needs a password: the same question.
const PASSWORD_RICHIESTA = {
  category: "password",
  code: "password_richiesta",
  params: {},
  message: "Questo PDF e' protetto da una password.",
};

function attendi(ms: number): Promise<void> {
  return new Promise((fatto) => setTimeout(fatto, ms));
}

// The last export is named, and the document counts as changed only when it differs from what
// the file was written with.
function mostraEsportato(documento: DocumentoRipreso): void {
  const esportato = documento.ultimo_export;
  if (!esportato) return;
  vistaDocumento.esportatoPrima = { file_name: esportato.file_name, directory: esportato.directory };
  if (esportato.invariato) vistaDocumento.modificheNonEsportate = false;
}

// The review as the backend holds it, on the document already on the screen.
function applicaRipreso(documento: DocumentoRipreso): void {
  applicaStatoRevisione(documento.stato);
  vistaDocumento.privacyMassima = documento.privacy_massima;
  vistaDocumento.detectionFailed = documento.rilevazione_fallita;
  vistaDocumento.isDetecting = documento.in_analisi;
  vistaDocumento.isExporting = documento.in_esportazione;
  vistaDocumento.annulla = passiAnnulla(documento.stato);
  vistaDocumento.modificheNonEsportate = conModifiche(documento.stato);
  if (!documento.in_esportazione) mostraEsportato(documento);
}

function mettiRipreso(documento: DocumentoRipreso): void {
  mettiDocumento(documento.riassunto);
  applicaRipreso(documento);
}

// Work that still runs in the backend is waited for: an analysis (its progress reaches the new
// page as events) or an export (its save dialog may still be open). Its end is asked for until
// `inCorso` no longer holds for the document; `poi` then takes the final record. When the
// document has gone meanwhile, `perso` ends the wait.
async function attendiFine(
  id: string,
  inCorso: (documento: DocumentoRipreso) => boolean,
  poi: (documento: DocumentoRipreso) => void,
  perso: () => void,
): Promise<void> {
  for (;;) {
    await attendi(PAUSA_ATTESA_MS);
    if (!documentoAperto(id)) return;
    let risposta: RipresaSchermata;
    try {
      risposta = (await invoca("ripresa_schermata")) as RipresaSchermata;
    } catch {
      continue;
    }
    if (!documentoAperto(id)) return;
    const documento = risposta.documento;
    if (!documento || documento.riassunto.id !== id) {
      perso();
      return;
    }
    if (inCorso(documento)) continue;
    poi(documento);
    return;
  }
}

function attendiAnalisi(id: string): Promise<void> {
  return attendiFine(
    id,
    (documento) => documento.in_analisi,
    (documento) => {
      applicaRipreso(documento);
      avviaPrevolo(id);
    },
    () => {
      vistaDocumento.isDetecting = false;
    },
  );
}

function attendiEsportazione(id: string): Promise<void> {
  return attendiFine(
    id,
    (documento) => documento.in_esportazione,
    (documento) => {
      vistaDocumento.isExporting = false;
      mostraEsportato(documento);
    },
    () => {
      vistaDocumento.isExporting = false;
    },
  );
}

function mettiModo(modo: string | null | undefined): void {
  const trovato = MODI.find((m) => m === modo);
  if (trovato && vistaDocumento.document) vistaDocumento.modo = trovato;
}

// A focus left on the page's body goes to the first control of the dialog on top, or of the
// screen, as after an opening.
async function mettiFocusRipresa(): Promise<void> {
  await tick();
  if (!focusPerso()) return;
  const controllo = controlloInizialeInCima() ?? primoControllo();
  if (controllo) mettiFocusVisibile(controllo);
}

// Applies the backend's answer to the new page. A failing answer leaves the start screen, with
// the notice that the display was restarted.
export async function riprendi(): Promise<void> {
  await mostraRipresa();
  await mettiFocusRipresa();
}

async function mostraRipresa(): Promise<void> {
  // The work is handed over until the page says it has it: it is taken up even when the screen
  // cannot be read.
  const [risposta, lavori] = await Promise.all([
    (invoca("ripresa_schermata") as Promise<RipresaSchermata>).catch(() => null),
    leggiLavori(),
  ]);
  try {
    if (risposta) mostraSchermata(risposta, lavori);
    else ripresa.avviso = { tipo: "ripresa" };
  } finally {
    ripresa.inAttesa = false;
  }
  void seguiLavori(lavori);
  if (risposta) void ricontrollaBlocco();
}

// The control of the toolbar that opens a dialog the restore puts up: closing it gives the
// focus back there, as it does after the dialog was opened from it.
function focusSuApertura(apre: "documento" | "blocco"): void {
  document.querySelector<HTMLElement>(`.barra [data-apre="${apre}"]`)?.focus();
}

function mostraSchermata(risposta: RipresaSchermata, lavori: readonly LavoroRipreso[]): void {
  if (typeof risposta.dpi === "number") setDpi(risposta.dpi);
  const documento = risposta.documento;
  if (documento) {
    const id = documento.riassunto.id;
    if (documento.da_analizzare) {
      void caricaDocumento(documento.riassunto);
    } else {
      mettiRipreso(documento);
      if (documento.in_analisi) void attendiAnalisi(id);
      else avviaPrevolo(id);
      // The export the dead page started ends through its work, with its report; one that is
      // no work of a dead page (none should be) is waited for here.
      if (documento.in_esportazione && !exportInRipresa(lavori, id)) void attendiEsportazione(id);
    }
    mettiModo(risposta.modo);
  }
  // The batch is taken also when its screen was hidden: a document opened from one of its rows
  // belongs to that row, and the page must know it before anything replaces the document.
  const bloccoAperto = risposta.schermata === "blocco";
  if (bloccoAperto) focusSuApertura("blocco");
  riprendiBlocco(risposta.blocco, bloccoAperto);
  // The dialog goes last, on top of every screen: putting a document on the screen closes it.
  if (risposta.password_in_attesa === true) {
    if (!bloccoAperto) focusSuApertura("documento");
    apriPassword(PASSWORD_RICHIESTA);
  }
  ripresa.avviso =
    risposta.documento_perso !== null
      ? { tipo: "persa", nome: risposta.documento_perso }
      : { tipo: "ripresa" };
}

export function chiudiAvvisoRipresa(): void {
  ripresa.avviso = null;
  vistaDocumento.esportatoPrima = null;
}
