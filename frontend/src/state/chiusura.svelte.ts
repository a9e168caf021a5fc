// The window's close requests: the shell holds each one back until the page has handled it.
// While an export writes a file, closing ends it: the user is asked first. Otherwise, without
// unexported changes the window closes at once; with them, the unsaved-changes dialog decides.
// A window the command failed to close stays open, silently.
import { eErroreComando } from "../testi/testi";
import { invoca, type RichiestaChiusura } from "../bridge/ponte";
import { chiediConferma } from "./modifiche.svelte";
import { vistaDocumento } from "./vistaDocumento.svelte";

// The question asked while an export runs: shown while set.
export const chiusuraDuranteExport = $state<{ aperta: boolean }>({ aperta: false });

async function chiudiFinestra(): Promise<void> {
  try {
    await invoca("chiudi_finestra");
  } catch (fallimento) {
    // The shell refused the call itself (the program has no such command): the request goes
    // unacknowledged and the shell closes the window, rather than leaving one that cannot close.
    if (!eErroreComando(fallimento)) throw fallimento;
  }
}

export async function gestisciChiusura(richiesta: RichiestaChiusura): Promise<void> {
  if (richiesta.esportazione) {
    chiusuraDuranteExport.aperta = true;
    return;
  }
  if (!vistaDocumento.modificheNonEsportate) {
    await chiudiFinestra();
    return;
  }
  chiediConferma(() => void chiudiFinestra().catch(() => {}));
}

// "Close and stop the export": the program ends the export cleanly as it ends.
export function chiudiInterrompendo(): void {
  chiusuraDuranteExport.aperta = false;
  void chiudiFinestra().catch(() => {});
}

export function tornaAllExport(): void {
  chiusuraDuranteExport.aperta = false;
}
