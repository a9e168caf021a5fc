// The backend's events, listened to for the life of the page and handled in the order they
// arrive.
import { ascolta, lavoroRicevuto } from "../bridge/ponte";
import { richiestaApertura } from "./aperture";
import { dimentica, registra } from "./avanzamentiDocumento.svelte";
import type { EsitoIngresso, RigaBlocco } from "./tipi";
import { aggiornaRiga } from "./vistaBlocco.svelte";
import { applicaTrascinato, errore, vistaIngresso } from "./vistaIngresso.svelte";

function ricevuto(dati: unknown): void {
  const lavoro = (dati as { lavoro?: unknown } | null)?.lavoro;
  if (typeof lavoro === "string") lavoroRicevuto(lavoro);
}

export function registraEventi(): void {
  ascolta("avanzamento", (dati) => registra(dati));
  ascolta("blocco-riga", (dati) => {
    const riga = dati as RigaBlocco;
    aggiornaRiga(riga);
    if (riga.stato !== "in_preparazione" && riga.id_documento) dimentica(riga.id_documento);
  });
  ascolta("apri-da-sistema", () => void richiestaApertura());
  ascolta("ingresso-trascinamento", (dati) => {
    vistaIngresso.trascinando = dati === "dentro";
  });
  ascolta("ingresso-lavoro", (dati) => {
    vistaIngresso.inCorso = dati === true;
  });
  // The backend keeps a drop's outcome for a page loaded anew until this page says it has it,
  // naming it by the key the event carries.
  ascolta("ingresso-esito", (dati) => {
    ricevuto(dati);
    applicaTrascinato(dati as EsitoIngresso);
  });
  ascolta("ingresso-errore", (dati) => {
    ricevuto(dati);
    errore(dati);
  });
}
