// The batch screen's state. The frame uses whether the screen is shown, the batch view with its
// rows and the row updates; the batch screen adds its own actions beside these.
import { invoca } from "../bridge/ponte";
import type { Lingua } from "../testi/lingua.svelte";
import type {
  Casella,
  RigaBlocco,
  Selezione,
  StatoBlocco,
  VistaBloccoRicevuta,
  VoceNonTrattata,
} from "./tipi";

export interface Bozza {
  disattivate: string[];
  privacyMassima: boolean;
}

export interface IngressoNessuno {
  non_trattati: VoceNonTrattata[];
  residui: number;
}

class VistaBlocco {
  aperto = $state(false);
  blocco = $state.raw<VistaBloccoRicevuta | null>(null);
  selezione = $state.raw<Selezione | null>(null);
  caselle = $state.raw<Casella[]>([]);
  bozza = $state.raw<Bozza | null>(null);
  selezioneCambiata = $state(false);
  occupato = $state(false);
  riepilogo = $state.raw<unknown>(null);
  errore = $state.raw<unknown>(null);
  esportaComunque = $state(false);
  ingressoNessuno = $state.raw<IngressoNessuno | null>(null);
}

export const vistaBlocco = new VistaBlocco();

function identita(blocco: VistaBloccoRicevuta | null): string {
  return blocco ? blocco.righe.map((riga) => riga.id).join(",") : "";
}

function stesseSelezioni(a: Selezione | null, b: Selezione | null): boolean {
  if (!a || !b) return a === b;
  const ordinate = (s: Selezione) => [...s.caselle_disattivate].sort().join(",");
  return a.privacy_massima === b.privacy_massima && ordinate(a) === ordinate(b);
}

// Shows the screen and asks the backend for the batch as it is now.
export async function apri(linguaScelta?: Lingua): Promise<void> {
  vistaBlocco.aperto = true;
  vistaBlocco.errore = null;
  let stato: StatoBlocco;
  try {
    stato = (await invoca("blocco_stato", { lingua: linguaScelta })) as StatoBlocco;
  } catch (fallimento) {
    vistaBlocco.errore = fallimento;
    return;
  }
  const resta =
    identita(vistaBlocco.blocco) === identita(stato.blocco) &&
    stesseSelezioni(vistaBlocco.selezione, stato.selezione);
  vistaBlocco.blocco = stato.blocco;
  vistaBlocco.selezione = stato.selezione;
  vistaBlocco.caselle = stato.caselle;
  if (!resta) vistaBlocco.bozza = null;
}

export function nascondi(): void {
  vistaBlocco.aperto = false;
  vistaBlocco.riepilogo = null;
}

export function scartaBozza(): void {
  vistaBlocco.bozza = null;
}

export function aggiornaRiga(riga: RigaBlocco): void {
  const blocco = vistaBlocco.blocco;
  if (!blocco) return;
  const posto = blocco.righe.findIndex((r) => r.id === riga.id);
  if (posto < 0) return;
  const righe = [...blocco.righe];
  righe[posto] = riga;
  vistaBlocco.blocco = { ...blocco, righe };
}

export function chiudiNessuno(): void {
  vistaBlocco.ingressoNessuno = null;
}
