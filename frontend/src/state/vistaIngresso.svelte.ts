// The intake overlays' state: files dragged over the window, an intake running, and how an
// intake's outcome or failure reaches the screen.
import { invoca } from "../bridge/ponte";
import { dopoDialogoNativo } from "../dialogs/pilaModale.svelte";
import { lingua } from "../testi/lingua.svelte";
import { apriDaRiassunto, eFallimentoPassword } from "./aperture";
import type { EsitoIngresso } from "./tipi";
import { apri as apriBlocco, scartaBozza, vistaBlocco } from "./vistaBlocco.svelte";
import { apriPassword, mostraErrore, vistaDocumento } from "./vistaDocumento.svelte";

export const vistaIngresso = $state({ trascinando: false, inCorso: false });

async function prendi(comando: "apri_ingresso" | "blocco_aggiungi_file"): Promise<void> {
  vistaBlocco.ingressoNessuno = null;
  vistaIngresso.inCorso = true;
  try {
    const esito = (await dopoDialogoNativo(() =>
      invoca(comando, { lingua: lingua.corrente }),
    )) as EsitoIngresso | null;
    if (esito !== null && esito !== undefined) applica(esito);
  } catch (fallimento) {
    errore(fallimento);
  } finally {
    vistaIngresso.inCorso = false;
  }
}

// The open button: the backend's file dialog for PDFs, photos and ZIP archives, then the
// intake of what was chosen. A cancelled dialog answers null and changes nothing.
export function apri(): Promise<void> {
  return prendi("apri_ingresso");
}

// The batch screen's "add more": the same dialog and intake, the files joining the batch.
export function aggiungi(): Promise<void> {
  return prendi("blocco_aggiungi_file");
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

export function errore(fallimento: unknown): void {
  vistaDocumento.isOpening = false;
  if (eFallimentoPassword(fallimento)) apriPassword(fallimento);
  else mostraErrore(fallimento);
}

// The backend stops the job before its next item and reports it as a failure.
export function ferma(): void {
  invoca("ingresso_ferma").catch(() => {});
}
