// A document opened from a batch row belongs to that row: when the batch is replaced, or the row
// must be prepared again, the document on the screen is stale and is closed. Runs for the life of
// the page, whether the batch screen is shown or not.
import { untrack } from "svelte";

import { closeDocument } from "./aperture";
import { identitaRiga } from "./righeBlocco";
import type { RigaBlocco } from "./tipi";
import { vistaBlocco } from "./vistaBlocco.svelte";
import { vistaDocumento } from "./vistaDocumento.svelte";

// Document id → identity of the row it was seen in.
let ricordate = new Map<string, string>();

export function controllaDocumento(righe: readonly RigaBlocco[], idAperto: string | null): void {
  const ricordata = idAperto ? ricordate.get(idAperto) : undefined;
  if (ricordata !== undefined) {
    const riga = righe.find((r) => identitaRiga(r) === ricordata);
    if (!riga || riga.stato === "in_attesa") void closeDocument();
  }
  ricordate = new Map();
  for (const riga of righe) {
    if (riga.id_documento) ricordate.set(riga.id_documento, identitaRiga(riga));
  }
}

// The function returned stops the guard.
export function sorvegliaDocumento(): () => void {
  ricordate = new Map();
  return $effect.root(() => {
    $effect(() => {
      const righe = vistaBlocco.blocco?.righe ?? [];
      const idAperto = vistaDocumento.document?.id ?? null;
      untrack(() => controllaDocumento(righe, idAperto));
    });
  });
}
