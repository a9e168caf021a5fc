// The work a page that died had started and the backend carries on: a file dialog and the
// intake after it, the batch's folder dialog, a batch preparation or export, the export of the
// open document, dropped files. The page loaded anew shows it running from its first screen and
// goes on with its answer through the very step the page that asked would have run, the answer
// standing in for the command's. The backend keeps an answer until the page says it has it, so
// one this page dies with goes to the page after it.
import { invoca, lavoroRicevuto } from "../bridge/ponte";
import { focusDopo, primoControllo, prossimaAzioneBlocco } from "../dialogs/focusSeguente";
import { lingua } from "../testi/lingua.svelte";
import { riprendiExport } from "./esportazione.svelte";
import type { EsitoIngresso } from "./tipi";
import {
  esporta,
  iniziaEsportazione,
  prepara,
  scegliFile,
  type Chiamata,
} from "./vistaBlocco.svelte";
import { vistaDocumento } from "./vistaDocumento.svelte";
import { applicaTrascinato, prendi } from "./vistaIngresso.svelte";

export interface LavoroRipreso {
  numero: number;
  // The key the page says it has the answer by.
  lavoro: string;
  comando: string;
  // The document it works on, or null.
  documento: string | null;
  in_corso: boolean;
  // Once ended: its answer (null for a cancelled dialog), or its error record.
  risposta: unknown;
  errore: unknown;
}

const PAUSA_ATTESA_MS = 500;

function attendi(ms: number): Promise<void> {
  return new Promise((fatto) => setTimeout(fatto, ms));
}

// An answer sent the moment the page died may have been shown by it already: the document it
// opened is then on the screen, and is not opened again.
function nonMostrato(risposta: Chiamata): Chiamata {
  return async () => {
    const esito = (await risposta()) as EsitoIngresso | null;
    const id = esito?.esito === "singolo" ? esito.documento?.id : undefined;
    return id !== undefined && id === vistaDocumento.document?.id ? null : esito;
  };
}

// The batch's busy steps leave the focus on its next step, as its buttons do.
async function passoBlocco(passo: () => Promise<void>): Promise<void> {
  await passo();
  await focusDopo(prossimaAzioneBlocco);
}

// An opening disables the control that had the focus while the document loads.
async function apertura(risposta: Chiamata): Promise<void> {
  await prendi(nonMostrato(risposta));
  await focusDopo(() => [primoControllo()]);
}

// The control that would have had the focus when the step's dialog opens, had the page not died:
// the dialog gives it back there.
function conFocusSu(risposta: Chiamata, controllo: () => HTMLElement | null | undefined): Chiamata {
  return async () => {
    const esito = await risposta();
    controllo()?.focus();
    return esito;
  };
}

function bottoneEsportaBlocco(): HTMLElement | null {
  return document.querySelector<HTMLElement>('.modale-blocco [data-azione-blocco="esporta"]');
}

type Passo = (risposta: Chiamata, lavoro: LavoroRipreso) => Promise<void>;

const PASSI: Readonly<Record<string, Passo>> = {
  apri_ingresso: apertura,
  blocco_aggiungi_file: (risposta) => prendi(risposta),
  // Dropped files: no step of the page ran them, their outcome comes as the drop's event would.
  ingresso_trascinato: (risposta) => prendi(nonMostrato(risposta), applicaTrascinato),
  blocco_scegli_file: (risposta) => scegliFile(lingua.corrente, risposta),
  blocco_scegli_cartella: (risposta) => iniziaEsportazione(conFocusSu(risposta, bottoneEsportaBlocco)),
  blocco_prepara: (risposta) => passoBlocco(() => prepara(risposta)),
  blocco_esporta: (risposta) => passoBlocco(() => esporta(risposta)),
  export_document: (risposta, lavoro) => riprendiExport(lavoro.documento, risposta),
};

// The document the restored page's export work is for, while it runs or its answer waits.
export function exportInRipresa(lavori: readonly LavoroRipreso[], documento: string): boolean {
  return lavori.some((l) => l.comando === "export_document" && l.documento === documento);
}

// The backend's list of it; none when it cannot be asked.
export async function leggiLavori(): Promise<LavoroRipreso[]> {
  try {
    const lavori = await invoca("ripresa_lavori");
    return Array.isArray(lavori) ? (lavori as LavoroRipreso[]) : [];
  } catch {
    return [];
  }
}

interface Attesa {
  risolvi: (risposta: unknown) => void;
  rifiuta: (fallimento: unknown) => void;
}

// The page has the answer: the backend keeps it no longer.
function concludi(lavoro: LavoroRipreso, attesa: Attesa): void {
  if (typeof lavoro.lavoro === "string") lavoroRicevuto(lavoro.lavoro);
  if (lavoro.errore !== null && lavoro.errore !== undefined) attesa.rifiuta(lavoro.errore);
  else attesa.risolvi(lavoro.risposta ?? null);
}

// Starts the step of every piece of work (what ended already goes on at once), then asks for
// the end of what still runs until none does. Work that is gone from the list without an
// answer ended without one: its step takes it as a cancelled dialog.
export async function seguiLavori(lavori: readonly LavoroRipreso[]): Promise<void> {
  const attese = new Map<number, Attesa>();
  const passi: Promise<void>[] = [];
  for (const lavoro of lavori) {
    const passo = PASSI[lavoro.comando];
    if (!passo) continue;
    const risposta = new Promise<unknown>((risolvi, rifiuta) => {
      const attesa = { risolvi, rifiuta };
      if (lavoro.in_corso) attese.set(lavoro.numero, attesa);
      else concludi(lavoro, attesa);
    });
    passi.push(passo(() => risposta, lavoro));
  }
  while (attese.size > 0) {
    await attendi(PAUSA_ATTESA_MS);
    let ora: LavoroRipreso[];
    try {
      ora = (await invoca("ripresa_lavori")) as LavoroRipreso[];
    } catch {
      continue;
    }
    for (const [numero, attesa] of attese) {
      const lavoro = ora.find((l) => l.numero === numero);
      if (lavoro?.in_corso) continue;
      attese.delete(numero);
      if (lavoro) concludi(lavoro, attesa);
      else attesa.risolvi(null);
    }
  }
  await Promise.all(passi);
}
