// Which of the three screens is shown; the backend routes dropped files by it.
import { flushSync } from "svelte";

import { invoca } from "../bridge/ponte";
import { vistaBlocco } from "./vistaBlocco.svelte";
import { vistaDocumento } from "./vistaDocumento.svelte";

export type Schermata = "iniziale" | "documento" | "blocco";

export function schermataCorrente(): Schermata {
  if (vistaBlocco.aperto) return "blocco";
  if (vistaDocumento.document) return "documento";
  return "iniziale";
}

// Tells the backend at start and whenever the screen or the document on it changes; a failure
// is ignored. The document shown (also under the batch screen), the export resolution and the
// document's page mode are what a page loaded anew after a crash comes back to, so a change of
// either is told too. The function returned stops the reports.
export function riportaSchermata(): () => void {
  const fine = $effect.root(() => {
    const schermata = $derived(schermataCorrente());
    const documento = $derived(vistaDocumento.document?.id);
    const dpi = $derived(vistaDocumento.dpi);
    const modo = $derived(documento === undefined ? undefined : vistaDocumento.modo);
    $effect(() => {
      invoca("ingresso_schermata", { schermata, documento, dpi, modo }).catch(() => {});
    });
  });
  // The first report goes out now, before anything else the start asks.
  flushSync();
  return fine;
}
