// The last progress record of each document's analysis, by document id, and the progress line
// made from it.
import { testo } from "../testi/testi";
import type { Progresso } from "./tipi";

export const avanzamentiDocumento = $state<{ perDocumento: Record<string, Progresso> }>({
  perDocumento: {},
});

export function registra(progresso: unknown): void {
  const record = progresso as Partial<Progresso> | null;
  if (typeof record?.id_documento !== "string") return;
  if (typeof record.pagine !== "number" || !(record.pagine > 0)) return;
  avanzamentiDocumento.perDocumento[record.id_documento] = record as Progresso;
}

export function dimentica(idDocumento: string): void {
  delete avanzamentiDocumento.perDocumento[idDocumento];
}

export function avanzamentoDi(idDocumento: string): Progresso | undefined {
  return avanzamentiDocumento.perDocumento[idDocumento];
}

// The backend sends the index of the page just read, so the line counts the pages finished
// before it; a page beyond the count shows the count.
export function testoAvanzamento(progresso: Progresso | undefined): string {
  if (!progresso || !(progresso.pagine > 0)) return testo("pan.ricerca");
  const pagina = Math.min(Math.max(progresso.pagina, 0), progresso.pagine);
  const parametri = { pagina, pagine: progresso.pagine };
  if (progresso.fase === "ocr") return testo("avanzamento.ocr", parametri);
  if (progresso.fase === "ricerca") return testo("avanzamento.ricerca", parametri);
  return testo("avanzamento.lettura", parametri);
}
