// The page's only way to the backend. Commands are POSTs to the app's own scheme under
// "/__ipc/<name>"; the shell answers 200 with JSON or raw bytes, 422 with the command's error
// record, and a plain text for anything the shell itself refuses (400 for a request it cannot
// read, 404 for a name that is no command). Events arrive through one dispatcher the shell
// calls with the event's name and its payload as JSON text; the payload is data, never script.

export type RispostaComando = unknown;

// The command error record as the backend sends it.
export interface ErroreComando {
  category: string;
  code: string;
  message: string;
  params?: Record<string, string>;
}

type Gestore = (dati: unknown) => void;

interface Dispatcher {
  evento(nome: string, dati: string): void;
}

declare global {
  interface Window {
    __velocarta?: Dispatcher;
  }
}

const PERCORSO_COMANDI = "/__ipc/";
const PERCORSO_CHIUSURA = "/__shell/chiusura/";
// The shell's own event for a close request of the window; no command sends it.
export const EVENTO_CHIUSURA = "shell:chiusura-richiesta";

const gestori = new Map<string, Set<Gestore>>();

function dispatcher(): Dispatcher {
  return {
    evento(nome: string, dati: string) {
      const perNome = gestori.get(nome);
      if (!perNome || perNome.size === 0) return;
      let valore: unknown;
      try {
        valore = JSON.parse(dati);
      } catch {
        return;
      }
      // A copy: a handler may stop listening while the event is delivered.
      for (const gestore of [...perNome]) {
        try {
          gestore(valore);
        } catch (errore) {
          console.error(`gestore dell'evento ${nome}:`, errore);
        }
      }
    },
  };
}

window.__velocarta = dispatcher();

// Work the backend carries on for the page, whose answer it keeps until the page says it has it:
// a page that died as the answer came would lose it, and the page loaded anew takes it up. The
// page names each piece of such work by a key of its own, sent with the command and named again
// when the answer is in.
const LAVORI_PAGINA: ReadonlySet<string> = new Set([
  "apri_ingresso",
  "blocco_aggiungi_file",
  "blocco_scegli_file",
  "blocco_scegli_cartella",
  "blocco_prepara",
  "blocco_esporta",
  "export_document",
]);

let lavoriChiesti = 0;

// A key no other page, and no other piece of this page's work, has.
function nuovaChiave(): string {
  lavoriChiesti += 1;
  const casuale =
    typeof crypto !== "undefined" && typeof crypto.randomUUID === "function"
      ? crypto.randomUUID()
      : `${Date.now().toString(36)}-${Math.random().toString(36).slice(2)}`;
  return `pagina-${casuale}-${lavoriChiesti}`;
}

// Tells the backend this page has the answer of the piece of its work named `lavoro` (the key it
// sent, or the one a drop's event or the list of a dead page's work gave it).
export function lavoroRicevuto(lavoro: string): void {
  chiedi("lavoro_ricevuto", { lavoro }).catch(() => {});
}

// Calls a backend command with its arguments as one object (a key whose value is undefined is
// not sent). Resolves with the JSON answer, or with the bytes of a raw answer; rejects with the
// command's error record, or with the shell's text when the shell refused the call.
export async function invoca(
  comando: string,
  argomenti: Record<string, unknown> = {},
): Promise<RispostaComando> {
  if (!LAVORI_PAGINA.has(comando)) return chiedi(comando, argomenti);
  const lavoro = nuovaChiave();
  try {
    return await chiedi(comando, { ...argomenti, lavoro });
  } finally {
    lavoroRicevuto(lavoro);
  }
}

async function chiedi(comando: string, argomenti: Record<string, unknown>): Promise<RispostaComando> {
  let risposta: Response;
  try {
    risposta = await fetch(PERCORSO_COMANDI + encodeURIComponent(comando), {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(argomenti),
    });
  } catch (errore) {
    throw errore instanceof Error ? errore.message : String(errore);
  }
  if (risposta.status === 200) {
    const tipo = risposta.headers.get("Content-Type") ?? "";
    if (tipo.startsWith("application/octet-stream")) {
      return new Uint8Array(await risposta.arrayBuffer());
    }
    return risposta.json();
  }
  if (risposta.status === 422) throw (await risposta.json()) as ErroreComando;
  throw await risposta.text();
}

// Listens to a backend event; the function returned stops listening.
export function ascolta(evento: string, gestore: (dati: unknown) => void): () => void {
  let perNome = gestori.get(evento);
  if (!perNome) {
    perNome = new Set();
    gestori.set(evento, perNome);
  }
  // Each registration is its own entry, so the same function registered twice is removed once.
  const voce: Gestore = (dati) => gestore(dati);
  perNome.add(voce);
  return () => {
    perNome.delete(voce);
  };
}

async function avvisaShell(azione: string, corpo: unknown): Promise<boolean> {
  try {
    const risposta = await fetch(PERCORSO_CHIUSURA + azione, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(corpo),
    });
    return risposta.ok;
  } catch {
    return false;
  }
}

// A close request of the window as the shell reports it: whether an export is writing a file.
export interface RichiestaChiusura {
  esportazione: boolean;
}

// Takes over the window's close requests: the shell holds each one back and tells the page,
// which runs `gestore` (it closes the window through the `chiudi_finestra` command, or asks the
// user first) and acknowledges the request once `gestore` has done its part. A request that is
// not acknowledged within about two seconds closes the window anyway: a page that hangs, or
// whose `gestore` fails, never makes the window unclosable. Resolves with false when the shell
// refused the registration; its own close then goes ahead.
export async function intercettaChiusura(
  gestore: (richiesta: RichiestaChiusura) => void | Promise<void>,
): Promise<boolean> {
  ascolta(EVENTO_CHIUSURA, (dati) => {
    const richiesta = dati as { id?: unknown; esportazione?: unknown } | null;
    const id = richiesta?.id;
    Promise.resolve()
      .then(() => gestore({ esportazione: richiesta?.esportazione === true }))
      .then(
        () => avvisaShell("ricevuta", { id }),
        (errore) => console.error("chiusura della finestra:", errore),
      );
  });
  return avvisaShell("registra", {});
}
