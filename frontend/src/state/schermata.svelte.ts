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

// Tells the backend at start and whenever the screen changes; a failure is ignored. The
// function returned stops the reports.
export function riportaSchermata(): () => void {
  const fine = $effect.root(() => {
    const schermata = $derived(schermataCorrente());
    $effect(() => {
      invoca("ingresso_schermata", { schermata }).catch(() => {});
    });
  });
  // The first report goes out now, before anything else the start asks.
  flushSync();
  return fine;
}
