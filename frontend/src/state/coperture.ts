// The viewer's actions on `vistaDocumento`: coverings added and removed by hand, their undo
// groups, the selected covering, the mode, the page, the zoom and the cover-by-hand hint.
import { invoca } from "../bridge/ponte";
import { nuoviIdAnnullabili, zoomPrecedente, zoomSuccessivo } from "./geometria";
import { segnaModifica } from "./modifiche.svelte";
import type { EsitoOvunque } from "./pannello";
import type { RedactionView, Rettangolo, ReviewState } from "./tipi";
import {
  CHIAVE_SUGGERIMENTO,
  mostraErrore,
  soloSeAperto,
  vistaDocumento,
  type Modo,
} from "./vistaDocumento.svelte";

// An addition's answer is the whole covering list; what it added by hand becomes one undo group.
function aggiungi(comando: string, argomenti: Record<string, unknown>): Promise<void> {
  const documento = vistaDocumento.document;
  if (!documento) return Promise.resolve();
  return soloSeAperto(
    documento.id,
    () => invoca(comando, { documentId: documento.id, ...argomenti }) as Promise<RedactionView[]>,
    (coperture) => {
      const v = vistaDocumento;
      const gruppo = nuoviIdAnnullabili(v.redactions, coperture);
      segnaModifica();
      if (gruppo.length > 0) v.annulla = [...v.annulla, gruppo];
      v.redactions = coperture;
    },
    mostraErrore,
  );
}

export function addRedaction(pagina: number, rect: Rettangolo): Promise<void> {
  return aggiungi("add_redaction", { page: pagina, rect });
}

export function addTextRedaction(pagina: number, rects: Rettangolo[]): Promise<void> {
  if (rects.length === 0) return Promise.resolve();
  return aggiungi("add_text_redaction", { page: pagina, rects });
}

// Removes one covering, then reads the findings again: removing a finding's covering releases
// the finding.
export function removeRedaction(id: string): Promise<void> {
  const documento = vistaDocumento.document;
  if (!documento) return Promise.resolve();
  const documentId = documento.id;
  return soloSeAperto(
    documentId,
    async () => {
      const coperture = (await invoca("remove_redaction", {
        documentId,
        redactionId: id,
      })) as RedactionView[];
      const stato = (await invoca("list_entities", { documentId })) as ReviewState;
      return { coperture, stato };
    },
    ({ coperture, stato }) => {
      const v = vistaDocumento;
      segnaModifica();
      v.redactions = coperture;
      v.selectedRedactionId = null;
      v.entities = stato.entities;
      v.pagesDense = stato.pages_dense ?? [];
      v.typeBoxes = stato.type_boxes;
    },
    mostraErrore,
  );
}

// A cover-everywhere whose coverings are all gone (undone, or its line taken off the list) is
// over: the backend took its findings back with the last of them, and its outcome under the
// form goes too.
export function dimenticaRicercheTolte(): void {
  const v = vistaDocumento;
  const presenti = new Set(v.redactions.map((r) => r.id));
  const tolte = v.ricercheOvunque.filter((r) => !r.ids.some((id) => presenti.has(id)));
  if (tolte.length === 0) return;
  v.ricercheOvunque = v.ricercheOvunque.filter((r) => !tolte.includes(r));
  const esito = v.redactEverywhereSource as EsitoOvunque | null;
  if (esito && "testo" in esito && tolte.some((r) => r.testo === esito.testo)) {
    v.redactEverywhereSource = null;
    v.redactEverywhereMessage = null;
  }
}

// Takes back the newest addition whose coverings are still there, one covering after another.
export async function annullaUltima(): Promise<void> {
  const v = vistaDocumento;
  for (;;) {
    const gruppo = v.annulla[v.annulla.length - 1];
    if (!gruppo) return;
    v.annulla = v.annulla.slice(0, -1);
    const presenti = gruppo.filter((id) => v.redactions.some((r) => r.id === id));
    if (presenti.length === 0) continue;
    for (const id of presenti) await removeRedaction(id);
    dimenticaRicercheTolte();
    return;
  }
}

export function selectRedaction(id: string | null): void {
  vistaDocumento.selectedRedactionId = id;
}

export function setModo(modo: Modo): void {
  vistaDocumento.modo = modo;
  vistaDocumento.selectedRedactionId = null;
}

export function setCurrentPage(indice: number): void {
  vistaDocumento.currentPage = indice;
  vistaDocumento.selectedRedactionId = null;
}

// Shows the page unless it is already shown, which keeps the text choice on it.
export function mostraPagina(indice: number): void {
  if (vistaDocumento.currentPage !== indice) setCurrentPage(indice);
}

export function setZoom(zoom: number): void {
  vistaDocumento.zoom = zoom;
}

export function zoomPiu(): void {
  setZoom(zoomSuccessivo(vistaDocumento.zoom));
}

export function zoomMeno(): void {
  setZoom(zoomPrecedente(vistaDocumento.zoom));
}

export function chiudiSuggerimento(): void {
  try {
    localStorage.setItem(CHIAVE_SUGGERIMENTO, "1");
  } catch {
    // The hint then shows again at the next start; nothing else depends on it.
  }
  vistaDocumento.suggerimentoVisto = true;
}
