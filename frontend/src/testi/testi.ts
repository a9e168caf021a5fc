// Looking texts up: the current language's table, else the Italian one, which alone decides
// whether an error code, kind or reason has a text of its own.
import type { ErroreComando } from "../bridge/ponte";
import { de } from "./de";
import { en } from "./en";
import { fr } from "./fr";
import { it } from "./it";
import { lingua, type Lingua } from "./lingua.svelte";

type Tabella = Readonly<Record<string, string>>;

export const TABELLE: Record<Lingua, Tabella> = { it, de, fr, en };

export type Parametri = Readonly<Record<string, unknown>>;

const SEGNAPOSTO = /\{([A-Za-z0-9_]+)\}/g;

function haChiave(tabella: Tabella, chiave: string): boolean {
  return Object.hasOwn(tabella, chiave);
}

export function esisteInItaliano(chiave: string): boolean {
  return haChiave(it, chiave);
}

// Every placeholder whose parameter is given takes its value; the others stay as written.
export function riempi(testo: string, parametri?: Parametri): string {
  if (!parametri) return testo;
  return testo.replace(SEGNAPOSTO, (intero, nome: string) =>
    Object.hasOwn(parametri, nome) ? String(parametri[nome]) : intero,
  );
}

export function testo(chiave: string, parametri?: Parametri): string {
  const tabella = TABELLE[lingua.corrente];
  const scritto = haChiave(tabella, chiave)
    ? tabella[chiave]
    : haChiave(it, chiave)
      ? it[chiave as keyof typeof it]
      : "";
  return riempi(scritto, parametri);
}

const regole = new Map<Lingua, Intl.PluralRules>();

function regolePlurali(codice: Lingua): Intl.PluralRules {
  let trovate = regole.get(codice);
  if (!trovate) {
    trovate = new Intl.PluralRules(codice);
    regole.set(codice, trovate);
  }
  return trovate;
}

// The `_uno` text for the language's category "one" (French puts 0 there too), else `_altro`;
// the count fills {n} unless the parameters name their own n.
export function testoPlurale(chiave: string, conteggio: number, parametri?: Parametri): string {
  const forma = regolePlurali(lingua.corrente).select(conteggio) === "one" ? "_uno" : "_altro";
  return testo(chiave + forma, { n: conteggio, ...parametri });
}

export function etichettaTipo(codice: string, riserva: string): string {
  const chiave = `tipo.${codice}`;
  return esisteInItaliano(chiave) ? testo(chiave) : riserva;
}

// The reason of a finding: its own text, then the notes the table knows, then the number of
// text pieces it was written in; the backend's Italian reason when the code has no text.
export function testoMotivo(
  codice: string | null | undefined,
  parti: readonly string[] | null | undefined,
  pezzi: number | null | undefined,
  riserva: string,
): string {
  if (!codice || !esisteInItaliano(`motivo.${codice}`)) return riserva;
  const brani = [testo(`motivo.${codice}`)];
  for (const parte of parti ?? []) {
    if (esisteInItaliano(`motivo.${parte}`)) brani.push(testo(`motivo.${parte}`));
  }
  if (typeof pezzi === "number") brani.push(testo("motivo.pezzi", { n: pezzi }));
  return brani.join(" — ");
}

export function eErroreComando(valore: unknown): valore is ErroreComando {
  if (typeof valore !== "object" || valore === null) return false;
  const record = valore as Record<string, unknown>;
  return typeof record.category === "string" && typeof record.message === "string";
}

// The text shown for any failure: a command's error record in the interface's words when its
// code has a text, else in the backend's; an exception of the page in its own message; anything
// else (the shell's refusal of a call, for one) as an unknown error.
export function messaggioErrore(fallimento: unknown): string {
  if (eErroreComando(fallimento)) {
    const chiave = `err.${(fallimento.code as string | undefined) ?? ""}`;
    return esisteInItaliano(chiave) ? testo(chiave, fallimento.params) : fallimento.message;
  }
  if (fallimento instanceof Error) return fallimento.message;
  return testo("err.sconosciuto");
}
