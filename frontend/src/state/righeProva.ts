// Batch rows and views for tests: every field the backend sends, with what a test changes.
import type { RigaBlocco, VistaBloccoRicevuta } from "./tipi";

export function riga(id: number, stato: string, extra: Partial<RigaBlocco> = {}): RigaBlocco {
  return {
    id,
    nome: `atto-${id}.pdf`,
    stato,
    motivi: [],
    errore: null,
    id_documento: stato === "in_attesa" ? null : `doc-${id}`,
    firmato: false,
    uscita: null,
    origine: `atto-${id}.pdf`,
    da_foto: false,
    ...extra,
  };
}

export function vistaRicevuta(elenco: RigaBlocco[], extra: Partial<VistaBloccoRicevuta> = {}): VistaBloccoRicevuta {
  return {
    righe: elenco,
    in_corso: false,
    selezione_congelata: null,
    rapporto: null,
    nome_rapporto: null,
    sottocartella: null,
    export_fermato: null,
    max_file: 200,
    non_trattati: [],
    residui: 0,
    nomi_cambiati: 0,
    ...extra,
  };
}

