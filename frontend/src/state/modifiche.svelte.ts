// The guard against losing unexported changes: every accepted change of the open document's
// coverings or decisions is counted, and an action that would drop them waits for the user.
import { vistaDocumento } from "./vistaDocumento.svelte";

// Counts every change since the page loaded; never reset, so an export can tell whether the
// document changed while it ran.
export const modifiche = $state({ contatore: 0 });

export function segnaModifica(): void {
  modifiche.contatore += 1;
  vistaDocumento.modificheNonEsportate = true;
}

// Runs the action now, or keeps it for the unsaved-changes dialog; a later request replaces
// one that still waits. `rinuncia` runs when the kept action will not: the user stays with the
// document, or a later request replaced it.
export function chiediConferma(azione: () => void, rinuncia?: () => void): void {
  if (!vistaDocumento.modificheNonEsportate) {
    azione();
    return;
  }
  const precedente = vistaDocumento.rinunciaPendente;
  vistaDocumento.confermaPendente = azione;
  vistaDocumento.rinunciaPendente = rinuncia ?? null;
  precedente?.();
}

export function confermaProcedi(): void {
  const azione = vistaDocumento.confermaPendente;
  vistaDocumento.confermaPendente = null;
  vistaDocumento.rinunciaPendente = null;
  azione?.();
}

export function confermaAnnulla(): void {
  const rinuncia = vistaDocumento.rinunciaPendente;
  vistaDocumento.confermaPendente = null;
  vistaDocumento.rinunciaPendente = null;
  rinuncia?.();
}
