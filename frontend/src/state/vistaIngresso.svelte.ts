// The intake overlays' state: files dragged over the window, an intake running, and how an
// intake's outcome or failure reaches the screen.
import { invoca } from "../bridge/ponte";
import { dopoDialogoNativo } from "../dialogs/pilaModale.svelte";
import { lingua } from "../testi/lingua.svelte";
import { apriDaRiassunto, chiudiInDisparte, eFallimentoPassword } from "./aperture";
import { chiediConferma } from "./modifiche.svelte";
import type { EsitoIngresso } from "./tipi";
import { apri as apriBlocco, scartaBozza, vistaBlocco, type Chiamata } from "./vistaBlocco.svelte";
import { apriPassword, mostraErrore, vistaDocumento } from "./vistaDocumento.svelte";

export const vistaIngresso = $state({ trascinando: false, inCorso: false });

// The intake runs from the dialog on until `chiamata` answers its outcome (null: the dialog was
// cancelled): the command itself, or, on a page loaded anew, the one a page that died had started
// (dropped files' among them, whose outcome `applicaEsito` takes as their event would).
export async function prendi(
  chiamata: Chiamata,
  applicaEsito: (esito: EsitoIngresso) => void = applica,
): Promise<void> {
  vistaBlocco.ingressoNessuno = null;
  vistaIngresso.inCorso = true;
  try {
    const esito = (await dopoDialogoNativo(chiamata)) as EsitoIngresso | null;
    if (esito !== null && esito !== undefined) applicaEsito(esito);
  } catch (fallimento) {
    errore(fallimento);
  } finally {
    vistaIngresso.inCorso = false;
  }
}

// The open button: the backend's file dialog for PDFs, photos and ZIP archives, then the
// intake of what was chosen. A cancelled dialog answers null and changes nothing.
export function apri(): Promise<void> {
  return prendi(() => invoca("apri_ingresso", { lingua: lingua.corrente }));
}

// The batch screen's "add more": the same dialog and intake, the files joining the batch.
export function aggiungi(): Promise<void> {
  return prendi(() => invoca("blocco_aggiungi_file", { lingua: lingua.corrente }));
}

export function applica(esito: EsitoIngresso): void {
  if (esito.esito === "singolo" && esito.documento) {
    apriDaRiassunto(esito.documento);
  } else if (esito.esito === "blocco" && esito.blocco) {
    scartaBozza();
    void apriBlocco();
  } else {
    vistaBlocco.ingressoNessuno = {
      non_trattati: esito.non_trattati ?? [],
      residui: esito.residui ?? 0,
    };
  }
}

// The outcome of dropped files. A single document replaces the one on the screen; anything else
// leaves it there. The backend has opened the dropped document already: when the user stays with
// the one shown, it is closed again.
export function applicaTrascinato(esito: EsitoIngresso): void {
  const nuovo = esito.esito === "singolo" ? esito.documento : null;
  if (nuovo) chiediConferma(() => applica(esito), () => chiudiInDisparte(nuovo.id));
  else applica(esito);
}

export function errore(fallimento: unknown): void {
  vistaDocumento.isOpening = false;
  if (eFallimentoPassword(fallimento)) apriPassword(fallimento);
  else mostraErrore(fallimento);
}

// The backend stops the job before its next item and reports it as a failure.
export function ferma(): void {
  invoca("ingresso_ferma").catch(() => {});
}
