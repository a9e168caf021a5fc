// The page loaded anew after its web process died: the shell marks the address, and the page
// comes back to the screen and the document the backend still holds, then says so in one line.
// What only the page knew is gone: the undo steps come back one covering a step, and the page,
// zoom, mode and the cover-everywhere lines are those of a document just opened.
import { invoca } from "../bridge/ponte";
import { avviaPrevolo, caricaDocumento } from "./aperture";
import { eManuale } from "./geometria";
import type { DocumentSummary, ReviewState } from "./tipi";
import { apri as apriBlocco, riallinea as leggiBlocco } from "./vistaBlocco.svelte";
import {
  applicaStatoRevisione,
  documentoAperto,
  mettiDocumento,
  vistaDocumento,
} from "./vistaDocumento.svelte";

export const SEGNO_RIPRESA = "#ripresa";

export interface DocumentoRipreso {
  riassunto: DocumentSummary;
  stato: ReviewState;
  privacy_massima: boolean;
  rilevazione_fallita: boolean;
  in_analisi: boolean;
  da_analizzare: boolean;
}

export interface RipresaSchermata {
  schermata: "iniziale" | "documento" | "blocco";
  documento: DocumentoRipreso | null;
  documento_perso: string | null;
}

// The one-line notice: the display came back, or it could not bring back the named document.
export type AvvisoRipresa = { tipo: "ripresa" } | { tipo: "persa"; nome: string };

export const ripresa = $state<{ avviso: AvvisoRipresa | null }>({ avviso: null });

// Whether this load follows the death of the page's process; the mark is taken off the address
// so that nothing later reads it again.
export function dopoArresto(): boolean {
  if (window.location.hash !== SEGNO_RIPRESA) return false;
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

const PAUSA_ANALISI_MS = 500;

function attendi(ms: number): Promise<void> {
  return new Promise((fatto) => setTimeout(fatto, ms));
}

function mettiRipreso(documento: DocumentoRipreso): void {
  mettiDocumento(documento.riassunto);
  applicaStatoRevisione(documento.stato);
  vistaDocumento.privacyMassima = documento.privacy_massima;
  vistaDocumento.detectionFailed = documento.rilevazione_fallita;
  vistaDocumento.isDetecting = documento.in_analisi;
  vistaDocumento.annulla = passiAnnulla(documento.stato);
  vistaDocumento.modificheNonEsportate = conModifiche(documento.stato);
}

// An analysis that still runs in the backend is waited for: its progress reaches the new page
// as events, its end is asked for until the document's state is final.
async function attendiAnalisi(id: string): Promise<void> {
  for (;;) {
    await attendi(PAUSA_ANALISI_MS);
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
      vistaDocumento.isDetecting = false;
      return;
    }
    if (documento.in_analisi) continue;
    mettiRipreso(documento);
    avviaPrevolo(id);
    return;
  }
}

// Applies the backend's answer to the new page. A failing answer leaves the start screen, with
// the notice that the display was restarted.
export async function riprendi(): Promise<void> {
  let risposta: RipresaSchermata;
  try {
    risposta = (await invoca("ripresa_schermata")) as RipresaSchermata;
  } catch {
    ripresa.avviso = { tipo: "ripresa" };
    return;
  }
  const documento = risposta.documento;
  if (documento) {
    if (documento.da_analizzare) {
      void caricaDocumento(documento.riassunto);
    } else {
      mettiRipreso(documento);
      if (documento.in_analisi) void attendiAnalisi(documento.riassunto.id);
      else avviaPrevolo(documento.riassunto.id);
    }
  }
  // The batch is read also when its screen was hidden: a document opened from one of its rows
  // belongs to that row, and the page must know it before anything replaces the document.
  if (risposta.schermata === "blocco") await apriBlocco();
  else await leggiBlocco();
  ripresa.avviso =
    risposta.documento_perso !== null
      ? { tipo: "persa", nome: risposta.documento_perso }
      : { tipo: "ripresa" };
}

export function chiudiAvvisoRipresa(): void {
  ripresa.avviso = null;
}
