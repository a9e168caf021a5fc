// What the review panel shows, computed from `vistaDocumento` alone: the reading status, the
// doubt groups, the findings list with its groups, the kind boxes, the hand-made coverings and
// the texts of their lines.
import { etichettaTipo, messaggioErrore, testo, testoPlurale } from "../testi/testi";
import { eManuale } from "./geometria";
import type { EntityView, RedactionView, TypeBox } from "./tipi";
import type { RicercaOvunque } from "./vistaDocumento.svelte";

export type StatoLettura = "fallita" | "non-letto" | "parziale" | "ocr" | "letto";

export interface DatiLettura {
  detectionFailed: boolean;
  pagesWithoutText: readonly number[];
  pagesNotAnalyzed: number;
  pagesOcr: readonly number[];
  pagine: number;
}

export function statoLettura(d: DatiLettura): StatoLettura {
  if (d.detectionFailed) return "fallita";
  if (d.pagesWithoutText.length > 0 && d.pagesWithoutText.length >= d.pagine) return "non-letto";
  if (d.pagesWithoutText.length > 0 || d.pagesNotAnalyzed > 0) return "parziale";
  if (d.pagesOcr.length > 0) return "ocr";
  return "letto";
}

export function elenco(pagine: readonly number[]): string {
  return pagine.join(", ");
}

export interface GruppoDubbi {
  tipo: string;
  tipoEtichetta: string;
  valore: string;
  testo: string;
  occorrenze: number;
  pagine: number[];
  oscurato: boolean;
  controllato: boolean;
  membri: EntityView[];
}

// Doubtful findings the user can act on: covered, or already decided. The others stay hidden.
export function gruppiDubbi(entita: readonly EntityView[]): GruppoDubbi[] {
  const perChiave = new Map<string, { gruppo: GruppoDubbi; ordine: number }>();
  for (const e of entita) {
    if (!e.needs_confirmation || !(e.accepted || e.reviewed_by_user)) continue;
    const chiave = JSON.stringify([e.kind, e.normalized_value]);
    let voce = perChiave.get(chiave);
    if (!voce) {
      voce = {
        ordine: perChiave.size,
        gruppo: {
          tipo: e.kind,
          tipoEtichetta: etichettaTipo(e.kind_code, e.kind_label),
          valore: e.normalized_value,
          testo: e.text,
          occorrenze: 0,
          pagine: [],
          oscurato: false,
          controllato: true,
          membri: [],
        },
      };
      perChiave.set(chiave, voce);
    }
    const g = voce.gruppo;
    g.membri.push(e);
    g.occorrenze += 1;
    if (!g.pagine.includes(e.page)) g.pagine.push(e.page);
    g.oscurato ||= e.accepted;
    g.controllato &&= e.reviewed_by_user;
  }
  const voci = [...perChiave.values()];
  for (const { gruppo } of voci) gruppo.pagine.sort((a, b) => a - b);
  voci.sort(
    (a, b) =>
      Number(a.gruppo.controllato) - Number(b.gruppo.controllato) ||
      a.gruppo.pagine[0] - b.gruppo.pagine[0] ||
      a.ordine - b.ordine,
  );
  return voci.map((v) => v.gruppo);
}

export function soloNomi(gruppi: readonly GruppoDubbi[]): boolean {
  return gruppi.every((g) => g.tipo === "nome_persona");
}

const PAGINE_ELENCATE = 4;

// "3 volte, pagine 1, 2, 3, 4 e altre 2": pages counted from 1.
export function rigaDove(g: GruppoDubbi): string {
  const numeri = g.pagine.map((p) => p + 1);
  const elencate =
    numeri.length > PAGINE_ELENCATE
      ? testo("dub.e_altre", {
          elenco: elenco(numeri.slice(0, PAGINE_ELENCATE)),
          n: numeri.length - PAGINE_ELENCATE,
        })
      : elenco(numeri);
  return testo("dub.riga_dove", {
    volte: testoPlurale("dub.volte", g.occorrenze),
    dove: testoPlurale("dub.dove", numeri.length, { elenco: elencate }),
  });
}

export type StatoCasella = "spuntata" | "mista" | "vuota";

export function statoCasella(c: TypeBox): StatoCasella {
  if (!c.enabled) return "vuota";
  if (c.checked === c.total) return "spuntata";
  if (c.checked > 0 && c.checked < c.total) return "mista";
  return "vuota";
}

// A checked box switches the kind off; an unchecked or mixed one switches it on.
export function valoreAlClic(c: TypeBox): boolean {
  return statoCasella(c) !== "spuntata";
}

export type RigaEntita =
  | { tipo: "voce"; entita: EntityView }
  | { tipo: "gruppo"; chiave: string; membri: EntityView[] };

// The findings list: certain findings only, those to look at first on top, equal values of one
// kind folded into one group line.
export function righeEntita(entita: readonly EntityView[]): RigaEntita[] {
  const certe = entita.filter((e) => !e.needs_confirmation);
  const ordinate = [...certe.filter((e) => e.needs_review), ...certe.filter((e) => !e.needs_review)];
  const gruppi = new Map<string, EntityView[]>();
  for (const e of ordinate) {
    const chiave = JSON.stringify([e.kind_code || e.kind_label, e.normalized_value || e.text]);
    const membri = gruppi.get(chiave);
    if (membri) membri.push(e);
    else gruppi.set(chiave, [e]);
  }
  return [...gruppi].map(([chiave, membri]) =>
    membri.length === 1 ? { tipo: "voce", entita: membri[0] } : { tipo: "gruppo", chiave, membri },
  );
}

export function statoGruppo(membri: readonly EntityView[]): StatoCasella {
  const accettati = membri.filter((e) => e.accepted).length;
  if (accettati === membri.length) return "spuntata";
  return accettati > 0 ? "mista" : "vuota";
}

// One line per kind, over every finding, in order of first appearance.
export function conteggiPerTipo(entita: readonly EntityView[]): { tipo: string; n: number }[] {
  const conteggi = new Map<string, { tipo: string; n: number }>();
  for (const e of entita) {
    const chiave = e.kind_code || e.kind_label;
    const voce = conteggi.get(chiave);
    if (voce) voce.n += 1;
    else conteggi.set(chiave, { tipo: etichettaTipo(e.kind_code, e.kind_label), n: 1 });
  }
  return [...conteggi.values()];
}

export type RigaCopertura =
  | { tipo: "copertura"; copertura: RedactionView }
  | { tipo: "ricerca"; ricerca: RicercaOvunque; copertura: RedactionView; ids: string[] };

// The hand-made coverings in list order; those of one cover-everywhere search as one line, at the
// place of the first of them still there.
export function righeCoperture(
  coperture: readonly RedactionView[],
  ricerche: readonly RicercaOvunque[],
): RigaCopertura[] {
  const righe: RigaCopertura[] = [];
  const viste = new Set<RicercaOvunque>();
  for (const c of coperture) {
    if (!eManuale(c)) continue;
    const ricerca = ricerche.find((r) => r.ids.includes(c.id));
    if (!ricerca) {
      righe.push({ tipo: "copertura", copertura: c });
      continue;
    }
    if (viste.has(ricerca)) continue;
    viste.add(ricerca);
    const presenti = new Set(coperture.map((r) => r.id));
    righe.push({ tipo: "ricerca", ricerca, copertura: c, ids: ricerca.ids.filter((id) => presenti.has(id)) });
  }
  return righe;
}

export function testoRigaCopertura(riga: RigaCopertura): string {
  if (riga.tipo === "ricerca") {
    return testoPlurale("ovunque.trovato", riga.ricerca.volte, { testo: riga.ricerca.testo });
  }
  const c = riga.copertura;
  if (c.origin === "manuale_testo") return testo("lista.voce_testo");
  if (c.origin === "ovunque") return testo("lista.voce_ovunque");
  return testo("lista.voce_area", { w: Math.round(c.x1 - c.x0), h: Math.round(c.y1 - c.y0) });
}

export type EsitoOvunque = { found: number; testo: string } | { errore: unknown };

export function messaggioOvunque(esito: EsitoOvunque): string {
  if ("errore" in esito) return messaggioErrore(esito.errore);
  if (esito.found === 0) return testo("ovunque.non_trovato", { testo: esito.testo });
  return testoPlurale("ovunque.trovato", esito.found, { testo: esito.testo });
}
