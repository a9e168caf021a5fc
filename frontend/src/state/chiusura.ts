// The window's close requests: the shell holds each one back until the page has handled it.
// Without unexported changes the window closes at once; with them, the unsaved-changes dialog
// decides. A window the command failed to close stays open, silently.
import { eErroreComando } from "../testi/testi";
import { invoca } from "../bridge/ponte";
import { chiediConferma } from "./modifiche.svelte";
import { vistaDocumento } from "./vistaDocumento.svelte";

async function chiudiFinestra(): Promise<void> {
  try {
    await invoca("chiudi_finestra");
  } catch (fallimento) {
    // The shell refused the call itself (the program has no such command): the request goes
    // unacknowledged and the shell closes the window, rather than leaving one that cannot close.
    if (!eErroreComando(fallimento)) throw fallimento;
  }
}

export async function gestisciChiusura(): Promise<void> {
  if (!vistaDocumento.modificheNonEsportate) {
    await chiudiFinestra();
    return;
  }
  chiediConferma(() => void chiudiFinestra().catch(() => {}));
}
