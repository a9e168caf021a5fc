// What the batch screen computes from the rows and the selections: counts, the rows that wait,
// the drawn-data rows, the keys that tell two selections or two batches apart, and the texts of
// a row's cells. Plain functions of the records, so the screen and its state share them.
import { avanzamentoDi, testoAvanzamento } from "./avanzamentiDocumento.svelte";
import { messaggioErrore, testo } from "../testi/testi";
import type { RigaBlocco, Selezione, VistaBloccoRicevuta } from "./tipi";

export interface Conteggi {
  pronti: number;
  fermi: number;
  errori: number;
  inAttesa: number;
  daPreparare: number;
}

export function conteggi(righe: readonly RigaBlocco[]): Conteggi {
  const quanti = (stato: string) => righe.filter((r) => r.stato === stato).length;
  const inAttesa = quanti("in_attesa") + quanti("non_elaborato");
  return {
    pronti: quanti("pronto"),
    fermi: quanti("fermo"),
    errori: quanti("errore"),
    inAttesa,
    daPreparare: inAttesa + quanti("in_preparazione"),
  };
}

export function idsPronti(righe: readonly RigaBlocco[]): number[] {
  return righe.filter((r) => r.stato === "pronto").map((r) => r.id);
}

// Stopped only because data was read from the drawn part: the user may export these with a
// warning. A row stopped for anything else as well still needs a look.
export function righeDisegnate(righe: readonly RigaBlocco[]): RigaBlocco[] {
  return righe.filter(
    (r) => r.stato === "fermo" && r.motivi.length === 1 && r.motivi[0] === "disegnata",
  );
}

export function chiaveCodici(codici: readonly string[]): string {
  return [...codici].sort().join("|");
}

export function chiaveSelezione(codici: readonly string[], privacy: boolean): string {
  return `${chiaveCodici(codici)}#${privacy ? "1" : "0"}`;
}

export function stesseSelezioni(a: Selezione | null, b: Selezione | null): boolean {
  if (!a || !b) return false;
  return (
    chiaveSelezione(a.caselle_disattivate, a.privacy_massima) ===
    chiaveSelezione(b.caselle_disattivate, b.privacy_massima)
  );
}

export function identitaRiga(riga: RigaBlocco): string {
  return `${riga.id}:${riga.nome}`;
}

export function identitaBlocco(blocco: VistaBloccoRicevuta | null): string {
  return blocco ? blocco.righe.map(identitaRiga).join("|") : "";
}

export function testoNome(riga: RigaBlocco): string {
  let nome = riga.nome;
  if (riga.da_foto) nome += ` (${testo("ingresso.foto")})`;
  if (riga.origine && riga.origine !== riga.nome) nome += ` · ${riga.origine}`;
  return nome;
}

function testoMotivoRiga(codice: string): string {
  return testo(`blocco.motivo.${codice}`) || codice;
}

export function testoDettagli(riga: RigaBlocco): string {
  const parti = riga.motivi.map(testoMotivoRiga);
  if (riga.errore) {
    parti.push(
      messaggioErrore({ category: "blocco", code: riga.errore, message: riga.errore }),
    );
  }
  if (riga.firmato) parti.push(testo("blocco.firmato"));
  if (riga.stato === "in_preparazione" && riga.id_documento) {
    const progresso = avanzamentoDi(riga.id_documento);
    if (progresso) parti.push(testoAvanzamento(progresso));
  }
  let dettagli = parti.join(" · ");
  if (riga.uscita) dettagli += ` → ${riga.uscita}`;
  return dettagli;
}

// The local time of a click as the export folder's name wants it: 2024-03-05 0907.
export function oraLocale(quando: Date): string {
  const due = (n: number) => String(n).padStart(2, "0");
  return (
    `${quando.getFullYear()}-${due(quando.getMonth() + 1)}-${due(quando.getDate())} ` +
    `${due(quando.getHours())}${due(quando.getMinutes())}`
  );
}
