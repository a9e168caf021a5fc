import { tick } from "svelte";

import { mettiFocusVisibile } from "./focusVisibile";
import { elementiFocalizzabili } from "./pilaModale.svelte";

// Where the focus goes when a piece of work ends. The control that started it is often disabled
// or redrawn by the answer (the batch's prepare button with nothing left to prepare, the close
// button once no document is open, a doubt's line moved down the list), and the focus then
// falls to the page's body, from where a keyboard user has to find the way back. So once the
// page shows the answer, a focus that was lost goes to the control the user needs next.

// The focus is lost when nothing but the page's body holds it, or the control holding it can no
// longer take it (disabled, or gone from the page).
export function focusPerso(): boolean {
  const attivo = document.activeElement;
  if (!(attivo instanceof HTMLElement) || attivo === document.body) return true;
  if (!attivo.isConnected) return true;
  return attivo.matches(":disabled");
}

export interface OpzioniSeguente {
  // Draw the ring: the work ended behind a native dialog.
  visibile?: boolean;
}

// Once the page shows what the work changed, gives a lost focus to the first of `candidati`
// that can take it; a focus the user moved elsewhere meanwhile stays where it is.
export async function focusDopo(
  candidati: () => readonly (HTMLElement | null | undefined)[],
  opzioni: OpzioniSeguente = {},
): Promise<void> {
  await tick();
  if (!focusPerso()) return;
  const scelto = candidati().find(
    (e): e is HTMLElement => e instanceof HTMLElement && e.isConnected && !e.matches(":disabled"),
  );
  if (!scelto) return;
  if (opzioni.visibile) mettiFocusVisibile(scelto);
  else scelto.focus();
}

// The page's first control: where a keyboard user starts on the start screen.
export function primoControllo(): HTMLElement | undefined {
  return elementiFocalizzabili(document.body)[0];
}

// The batch screen's next step, in this order: the drawn-data prompt's own choice, saving the
// report again, the highlighted action (prepare while rows wait, else export the ready ones),
// the exported folder, the first row to look at, and the screen's close button.
export function prossimaAzioneBlocco(): HTMLElement[] {
  const schermata = document.querySelector<HTMLElement>(".modale-blocco");
  if (!schermata) return [];
  const azione = (nome: string) =>
    schermata.querySelector<HTMLElement>(`[data-azione-blocco="${nome}"]`);
  return [
    schermata.querySelector<HTMLElement>(".domanda-disegnate button"),
    azione("riprova"),
    schermata.querySelector<HTMLElement>(".azioni-blocco button.primario"),
    azione("cartella"),
    ...schermata.querySelectorAll<HTMLElement>(".tabella-blocco button"),
    azione("chiudi"),
  ].filter((e): e is HTMLElement => e !== null);
}
