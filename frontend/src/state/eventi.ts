// The backend's events, listened to for the life of the page and handled in the order they
// arrive.
import { ascolta } from "../bridge/ponte";
import { chiudiInDisparte, richiestaApertura } from "./aperture";
import { dimentica, registra } from "./avanzamentiDocumento.svelte";
import { chiediConferma } from "./modifiche.svelte";
import type { EsitoIngresso, RigaBlocco } from "./tipi";
import { aggiornaRiga } from "./vistaBlocco.svelte";
import { applica, errore, vistaIngresso } from "./vistaIngresso.svelte";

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
  ascolta("ingresso-esito", (dati) => {
    const esito = dati as EsitoIngresso;
    // A single document replaces the one on the screen; anything else leaves it there. The
    // backend has opened the dropped document already: when the user stays with the one shown,
    // it is closed again.
    const nuovo = esito.esito === "singolo" ? esito.documento : null;
    if (nuovo) chiediConferma(() => applica(esito), () => chiudiInDisparte(nuovo.id));
    else applica(esito);
  });
  ascolta("ingresso-errore", (dati) => errore(dati));
}
