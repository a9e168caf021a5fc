// The guide quotes the buttons through their live interface texts, so it reads exactly as the
// window does in the current language.
import { testo } from "../testi/testi";

// "Oscurate automaticamente (0 di 0)" is quoted as "Oscurate automaticamente".
function senzaParentesi(scritto: string): string {
  return scritto.replace(/\s*\([^()]*\)\s*$/, "");
}

const ETICHETTE: Record<string, string> = {
  apri: "barra.apri",
  chiudi_doc: "barra.chiudi_documento",
  prec: "app.precedente",
  succ: "app.successiva",
  esporta: "barra.esporta",
  dpi: "barra.dpi",
  ricerca: "pan.ricerca",
  da_controllare: "dub.titolo",
  cosa_oscurare: "pan.cosa_oscurare",
  privacy: "pan.privacy",
  ovunque: "pan.ovunque_label",
  oscura: "pan.ovunque_oscura",
  non_oscurare: "dub.non_oscurare",
  non_nome: "dub.non_nome",
  oscura_di_nuovo: "dub.oscura_di_nuovo",
  conferma: "dub.conferma",
  conferma_nomi: "dub.conferma_nomi",
  seleziona: "pan.seleziona_tutto",
  deseleziona: "pan.deseleziona_tutto",
  modo_seleziona: "modo.seleziona",
  modo_area: "modo.area",
  modo_testo: "modo.testo",
  vai: "lista.vai",
  togli: "lista.togli",
  copri_questa: "modo.copri_questa",
  adatta: "modo.zoom_adatta",
  suffisso: "export.suffisso",
  torna: "conf.torna",
  esporta_comunque: "conf.esporta_comunque",
  verifica: "rep.verifica",
  scansioni: "guida.scansioni.titolo",
  gruppo_apri: "blocco.apri",
  gruppo_scegli: "blocco.scegli",
  gruppo_prepara: "blocco.prepara",
  gruppo_esporta: "blocco.esporta",
  gruppo_rivedi: "blocco.rivedi",
  gruppo_controlla: "blocco.controlla",
  gruppo_torna: "gruppo.torna",
  stato_pronto: "blocco.stato.pronto",
  stato_fermo: "blocco.stato.fermo",
};

// Read through `testo`, so a caller inside a reactive context follows the language.
export function parametriGuida(): Record<string, string> {
  const parametri: Record<string, string> = {};
  for (const [nome, chiave] of Object.entries(ETICHETTE)) parametri[nome] = testo(chiave);
  parametri.oscurate = senzaParentesi(testo("pan.titolo", { n: 0, tot: 0 }));
  parametri.redazioni = senzaParentesi(testo("lista.titolo", { n: 0 }));
  parametri.copri_tutte = testo("modo.copri_tutte", { n: "N" });
  parametri.esempio_casella = testo("pan.casella", { tipo: "IBAN", n: 1, tot: 1 });
  return parametri;
}
