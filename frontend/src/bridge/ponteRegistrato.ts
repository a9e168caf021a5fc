// A stand-in for ponte.ts in tests: every command call is recorded, answered by the handler a
// test gave for its name (by default the shell's refusal of an unknown command); events and
// close requests are sent in by the test. A test mocks "bridge/ponte" with this module and
// reaches it through that name, so it holds the very instance the code under test calls.
export interface Chiamata {
  comando: string;
  argomenti: Record<string, unknown>;
}

type Risposta = (argomenti: Record<string, unknown>) => unknown;

export const chiamate: Chiamata[] = [];
const risposte = new Map<string, Risposta>();
const ascoltatori = new Map<string, Set<(dati: unknown) => void>>();
export interface RichiestaChiusura {
  esportazione: boolean;
}

let chiusura: ((richiesta: RichiestaChiusura) => void | Promise<void>) | undefined;

export const EVENTO_CHIUSURA = "shell:chiusura-richiesta";

// The answer of a command: a value, or a function of the arguments that returns (or throws)
// one; a promise waits as the backend would.
export function rispondi(comando: string, risposta: Risposta | unknown): void {
  risposte.set(comando, typeof risposta === "function" ? (risposta as Risposta) : () => risposta);
}

export function rifiuta(comando: string, fallimento: unknown): void {
  risposte.set(comando, () => Promise.reject(fallimento));
}

export function nomi(): string[] {
  return chiamate.map((c) => c.comando);
}

export function argomentiDi(comando: string): Record<string, unknown>[] {
  return chiamate.filter((c) => c.comando === comando).map((c) => c.argomenti);
}

export async function invoca(
  comando: string,
  argomenti: Record<string, unknown> = {},
): Promise<unknown> {
  // As the bridge sends them: a key whose value is absent is left out.
  const inviati = JSON.parse(JSON.stringify(argomenti)) as Record<string, unknown>;
  chiamate.push({ comando, argomenti: inviati });
  const risposta = risposte.get(comando);
  if (!risposta) throw `Command ${comando} not found`;
  return await risposta(inviati);
}

export function lavoroRicevuto(lavoro: string): void {
  chiamate.push({ comando: "lavoro_ricevuto", argomenti: { lavoro } });
}

export function ascolta(evento: string, gestore: (dati: unknown) => void): () => void {
  let perNome = ascoltatori.get(evento);
  if (!perNome) ascoltatori.set(evento, (perNome = new Set()));
  const voce = (dati: unknown) => gestore(dati);
  perNome.add(voce);
  return () => perNome.delete(voce);
}

export function emetti(evento: string, dati: unknown): void {
  for (const gestore of [...(ascoltatori.get(evento) ?? [])]) gestore(dati);
}

export async function intercettaChiusura(
  gestore: (richiesta: RichiestaChiusura) => void | Promise<void>,
): Promise<boolean> {
  chiusura = gestore;
  return true;
}

// A close request of the window, while an export writes a file or not: true when the page
// acknowledged it (its handler settled without failing), which keeps the window open unless the
// page closed it.
export async function chiediChiusura(esportazione = false): Promise<boolean> {
  if (!chiusura) return false;
  try {
    await chiusura({ esportazione });
    return true;
  } catch {
    return false;
  }
}

// Forgets calls, answers, listeners and the close handler, for the next test.
export function azzera(): void {
  chiamate.length = 0;
  risposte.clear();
  ascoltatori.clear();
  chiusura = undefined;
}

// A promise the test settles when it chooses.
export function sospesa<T = unknown>(): {
  promessa: Promise<T>;
  risolvi: (valore: T) => void;
  rifiuta: (fallimento: unknown) => void;
} {
  let risolvi!: (valore: T) => void;
  let rifiutaQui!: (fallimento: unknown) => void;
  const promessa = new Promise<T>((a, b) => {
    risolvi = a;
    rifiutaQui = b;
  });
  return { promessa, risolvi, rifiuta: rifiutaQui };
}
