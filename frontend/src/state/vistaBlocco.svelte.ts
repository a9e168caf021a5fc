// The batch screen's state and its actions. Every batch command answers the batch as the backend
// has it, which replaces what the screen holds; the screen never changes a row by itself.
import { invoca } from "../bridge/ponte";
import { focusDopo } from "../dialogs/focusSeguente";
import { dopoDialogoNativo } from "../dialogs/pilaModale.svelte";
import { eErroreComando } from "../testi/testi";
import { apriRevisione } from "./aperture";
import { chiediConferma } from "./modifiche.svelte";
import type { Lingua } from "../testi/lingua.svelte";
import {
  chiaveCodici,
  conteggi,
  identitaBlocco,
  righeDisegnate,
  stesseSelezioni,
} from "./righeBlocco";
import type {
  Casella,
  ConsegnaRevisione,
  EsitoIngresso,
  RiepilogoExport,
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

export type SceltaDisegnate = "controllo" | "comunque" | null;

class VistaBlocco {
  aperto = $state(false);
  blocco = $state.raw<VistaBloccoRicevuta | null>(null);
  selezione = $state.raw<Selezione | null>(null);
  caselle = $state.raw<Casella[]>([]);
  bozza = $state.raw<Bozza | null>(null);
  selezioneCambiata = $state(false);
  occupato = $state(false);
  riepilogo = $state.raw<RiepilogoExport | null>(null);
  errore = $state.raw<unknown>(null);
  esportaComunque = $state(false);
  ingressoNessuno = $state.raw<IngressoNessuno | null>(null);
  // The drawn-data prompt's answer, kept here so hiding the screen does not forget it, and the
  // drawn-data rows it was given for.
  sceltaDisegnate = $state<SceltaDisegnate>(null);
  chiaveDisegnate = "";
}

export const vistaBlocco = new VistaBlocco();

// Every new batch view comes through here: a change of the drawn-data rows asks the user again.
function mettiBlocco(blocco: VistaBloccoRicevuta | null): void {
  vistaBlocco.blocco = blocco;
  const chiave = righeDisegnate(blocco?.righe ?? [])
    .map((r) => r.id)
    .join(",");
  if (chiave !== vistaBlocco.chiaveDisegnate) {
    vistaBlocco.chiaveDisegnate = chiave;
    vistaBlocco.sceltaDisegnate = null;
    vistaBlocco.esportaComunque = false;
  }
}

function mettiStato(stato: StatoBlocco): void {
  mettiBlocco(stato.blocco);
  vistaBlocco.selezione = stato.selezione;
  vistaBlocco.caselle = stato.caselle;
}

export function occupato(): boolean {
  return vistaBlocco.occupato || (vistaBlocco.blocco?.in_corso ?? false);
}

export function righe(): RigaBlocco[] {
  return vistaBlocco.blocco?.righe ?? [];
}

export function valoriModificati(): Bozza {
  if (vistaBlocco.bozza) return vistaBlocco.bozza;
  const salvata = vistaBlocco.selezione;
  return {
    disattivate: salvata ? [...salvata.caselle_disattivate] : [],
    privacyMassima: salvata?.privacy_massima ?? false,
  };
}

export function modificaDiversa(): boolean {
  const salvata = vistaBlocco.selezione;
  if (!salvata) return false;
  const modificati = valoriModificati();
  return (
    modificati.privacyMassima !== salvata.privacy_massima ||
    chiaveCodici(modificati.disattivate) !== chiaveCodici(salvata.caselle_disattivate)
  );
}

function eSelezioneCambiata(fallimento: unknown): boolean {
  return eErroreComando(fallimento) && fallimento.code === "blocco_selezione_cambiata";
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
    identitaBlocco(vistaBlocco.blocco) === identitaBlocco(stato.blocco) &&
    stesseSelezioni(vistaBlocco.selezione, stato.selezione);
  mettiStato(stato);
  if (!resta) vistaBlocco.bozza = null;
}

// The batch as a page loaded anew after a crash finds it, its screen shown when it was.
export function riprendiBlocco(stato: StatoBlocco, aperto: boolean): void {
  vistaBlocco.aperto = aperto;
  vistaBlocco.errore = null;
  vistaBlocco.bozza = null;
  mettiStato(stato);
}

// The batch with its ready rows checked against their documents again, which may wait for a
// long export: taken only when nothing has changed the batch on the screen meanwhile.
export async function ricontrollaBlocco(): Promise<void> {
  const prima = vistaBlocco.blocco;
  let stato: StatoBlocco;
  try {
    stato = (await invoca("blocco_stato")) as StatoBlocco;
  } catch {
    return;
  }
  if (vistaBlocco.blocco === prima && !occupato()) mettiStato(stato);
}

// The batch as the backend has it, after a step it refused because the selection changed.
export async function riallinea(): Promise<void> {
  let stato: StatoBlocco;
  try {
    stato = (await invoca("blocco_stato")) as StatoBlocco;
  } catch (fallimento) {
    vistaBlocco.errore = fallimento;
    return;
  }
  mettiStato(stato);
  vistaBlocco.selezioneCambiata = false;
  vistaBlocco.bozza = null;
  vistaBlocco.riepilogo = null;
}

export function nascondi(): void {
  vistaBlocco.aperto = false;
  vistaBlocco.riepilogo = null;
}

// A command that answers what a batch step answers: the step's own, or, on a page loaded anew,
// the answer of the one a page that died had started.
export type Chiamata = () => Promise<unknown>;

export async function scegliFile(
  linguaScelta: Lingua,
  chiamata: Chiamata = () => invoca("blocco_scegli_file", { lingua: linguaScelta }),
): Promise<void> {
  vistaBlocco.errore = null;
  let esito: EsitoIngresso | null;
  try {
    esito = (await dopoDialogoNativo(chiamata)) as EsitoIngresso | null;
  } catch (fallimento) {
    vistaBlocco.errore = fallimento;
    return;
  }
  if (esito === null || esito === undefined) return;
  if (esito.esito === "blocco" && esito.blocco) {
    mettiBlocco(esito.blocco);
    vistaBlocco.selezioneCambiata = false;
    vistaBlocco.bozza = null;
    vistaBlocco.riepilogo = null;
    vistaBlocco.esportaComunque = false;
    return;
  }
  vistaBlocco.ingressoNessuno = {
    non_trattati: esito.non_trattati ?? [],
    residui: esito.residui ?? 0,
  };
}

export function impostaBozza(bozza: Bozza): void {
  vistaBlocco.bozza = bozza;
}

export function scartaBozza(): void {
  vistaBlocco.bozza = null;
}

// Ticking a box takes its code off the disabled ones; unticking puts it there.
export function cambiaCasella(codice: string, spuntata: boolean): void {
  const modificati = valoriModificati();
  const senza = modificati.disattivate.filter((c) => c !== codice);
  impostaBozza({
    disattivate: spuntata ? senza : [...senza, codice],
    privacyMassima: modificati.privacyMassima,
  });
}

export function cambiaPrivacy(): void {
  const modificati = valoriModificati();
  impostaBozza({
    disattivate: modificati.disattivate,
    privacyMassima: !modificati.privacyMassima,
  });
}

export async function salvaSelezione(disattivate: string[], privacyMassima: boolean): Promise<void> {
  const preparato = righe().some(
    (r) => r.stato !== "in_attesa" && r.stato !== "esportato" && r.stato !== "esportato_a_mano",
  );
  const congelata = vistaBlocco.blocco?.selezione_congelata ?? null;
  const congelataDiversa =
    congelata !== null &&
    (congelata.privacy_massima !== privacyMassima ||
      chiaveCodici(congelata.caselle_disattivate) !== chiaveCodici(disattivate));
  vistaBlocco.errore = null;
  let stato: StatoBlocco;
  try {
    stato = (await invoca("blocco_salva_selezione", {
      caselleDisattivate: disattivate,
      privacyMassima,
    })) as StatoBlocco;
  } catch (fallimento) {
    vistaBlocco.errore = fallimento;
    return;
  }
  const uguale = stesseSelezioni(vistaBlocco.selezione, stato.selezione);
  mettiStato(stato);
  vistaBlocco.selezioneCambiata = preparato && congelataDiversa;
  if (!uguale) vistaBlocco.bozza = null;
  vistaBlocco.riepilogo = null;
}

// The batch a busy step answered; none when its work ended without an answer, and the batch is
// then read as it is.
async function mettiEsitoPasso(blocco: VistaBloccoRicevuta | null | undefined): Promise<void> {
  if (blocco) mettiBlocco(blocco);
  else await riallinea();
}

// The call lasts until the preparation stops; rows come in through "blocco-riga" meanwhile.
export async function prepara(chiamata: Chiamata = () => invoca("blocco_prepara")): Promise<void> {
  vistaBlocco.occupato = true;
  vistaBlocco.errore = null;
  vistaBlocco.selezioneCambiata = false;
  vistaBlocco.riepilogo = null;
  try {
    await mettiEsitoPasso((await chiamata()) as VistaBloccoRicevuta | null);
  } catch (fallimento) {
    vistaBlocco.errore = fallimento;
  } finally {
    vistaBlocco.occupato = false;
  }
}

export async function ferma(): Promise<void> {
  try {
    await invoca("blocco_ferma");
  } catch (fallimento) {
    vistaBlocco.errore = fallimento;
  }
}

// The row's document goes on the document screen, once the user agreed to leave the open one;
// the batch screen hides meanwhile.
export async function rivedi(id: number): Promise<void> {
  vistaBlocco.errore = null;
  let consegna: ConsegnaRevisione;
  try {
    consegna = (await invoca("blocco_rivedi", { id })) as ConsegnaRevisione;
  } catch (fallimento) {
    vistaBlocco.errore = fallimento;
    return;
  }
  chiediConferma(() => {
    nascondi();
    apriRevisione(consegna);
  });
}

export async function iniziaEsportazione(
  chiamata: Chiamata = () => invoca("blocco_scegli_cartella"),
): Promise<void> {
  vistaBlocco.errore = null;
  let riepilogo: RiepilogoExport | null;
  try {
    riepilogo = (await dopoDialogoNativo(chiamata)) as RiepilogoExport | null;
  } catch (fallimento) {
    if (eSelezioneCambiata(fallimento)) await riallinea();
    vistaBlocco.errore = fallimento;
    return;
  }
  if (riepilogo === null || riepilogo === undefined) return;
  vistaBlocco.riepilogo = riepilogo;
}

export function annullaConferma(): void {
  vistaBlocco.riepilogo = null;
}

export async function confermaEsportazione(
  dpi: number,
  suffisso: string,
  linguaScelta: Lingua,
  ora: string,
): Promise<void> {
  const riepilogo = vistaBlocco.riepilogo;
  if (!riepilogo) return;
  const idsAvviso = vistaBlocco.esportaComunque ? righeDisegnate(righe()).map((r) => r.id) : [];
  await esporta(() =>
    invoca("blocco_esporta", {
      ids: riepilogo.ids_pronti,
      idsAvviso,
      dpi,
      suffisso,
      lingua: linguaScelta,
      oraLocale: ora,
    }),
  );
}

// The screen is busy until the export answers the batch. The confirmation closes as the export
// starts: nothing that reads as a cancel stays on the screen while it runs, and the screen's
// stop ends it after the current document.
export async function esporta(chiamata: Chiamata): Promise<void> {
  vistaBlocco.occupato = true;
  vistaBlocco.errore = null;
  vistaBlocco.riepilogo = null;
  // The confirmation's button is gone: the stop takes the focus, as the preparation's does.
  void focusDopo(() => [document.querySelector<HTMLElement>('.modale-blocco [data-azione-blocco="ferma"]')]);
  let blocco: VistaBloccoRicevuta | null;
  try {
    blocco = (await chiamata()) as VistaBloccoRicevuta | null;
  } catch (fallimento) {
    if (eSelezioneCambiata(fallimento)) await riallinea();
    vistaBlocco.occupato = false;
    vistaBlocco.errore = fallimento;
    return;
  }
  await mettiEsitoPasso(blocco);
  vistaBlocco.occupato = false;
  vistaBlocco.esportaComunque = false;
}

export async function salvaRapporto(linguaScelta: Lingua): Promise<void> {
  vistaBlocco.errore = null;
  try {
    mettiBlocco(
      (await invoca("blocco_salva_rapporto", { lingua: linguaScelta })) as VistaBloccoRicevuta,
    );
  } catch (fallimento) {
    vistaBlocco.errore = fallimento;
  }
}

export async function mostraCartella(): Promise<void> {
  vistaBlocco.errore = null;
  try {
    await invoca("blocco_mostra_cartella");
  } catch (fallimento) {
    vistaBlocco.errore = fallimento;
  }
}

export function aggiornaRiga(riga: RigaBlocco): void {
  const blocco = vistaBlocco.blocco;
  if (!blocco) return;
  const posto = blocco.righe.findIndex((r) => r.id === riga.id);
  if (posto < 0) return;
  const nuove = [...blocco.righe];
  nuove[posto] = riga;
  mettiBlocco({ ...blocco, righe: nuove });
}

export function scegliEsportaComunque(comunque: boolean): void {
  vistaBlocco.sceltaDisegnate = comunque ? "comunque" : "controllo";
  vistaBlocco.esportaComunque = comunque;
}

// The prompt is asked once every row is prepared and nothing runs.
export function mostraDomandaDisegnate(): boolean {
  const elenco = righe();
  return (
    conteggi(elenco).inAttesa === 0 &&
    !occupato() &&
    righeDisegnate(elenco).length > 0 &&
    vistaBlocco.sceltaDisegnate === null
  );
}

export function chiudiErrore(): void {
  vistaBlocco.errore = null;
}

export function chiudiNessuno(): void {
  vistaBlocco.ingressoNessuno = null;
}
