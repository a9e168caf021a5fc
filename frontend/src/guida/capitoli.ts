// The guide's chapters in reading order. Each names its texts by the last part of their key,
// under "guida.<id>.".

export type IdIllustrazione =
  | "breve"
  | "aprire"
  | "trova"
  | "pannello"
  | "mano"
  | "scansioni"
  | "esportare"
  | "lingua";

export interface VoceElenco {
  chiave: string;
  sotto?: string[];
}

export type Blocco =
  | { tipo: "paragrafo"; chiave: string }
  | { tipo: "sottotitolo"; chiave: string }
  | { tipo: "elenco"; voci: VoceElenco[] }
  | { tipo: "tabella"; intestazioni: [string, string]; righe: [string, string][] };

export interface Capitolo {
  id: string;
  illustrazione?: IdIllustrazione;
  blocchi: Blocco[];
}

const p = (chiave: string): Blocco => ({ tipo: "paragrafo", chiave });
const h = (chiave: string): Blocco => ({ tipo: "sottotitolo", chiave });
const elenco = (...voci: (string | VoceElenco)[]): Blocco => ({
  tipo: "elenco",
  voci: voci.map((v) => (typeof v === "string" ? { chiave: v } : v)),
});

export const CAPITOLI: readonly Capitolo[] = [
  {
    id: "breve",
    illustrazione: "breve",
    blocchi: [p("intro"), p("locale"), elenco("p1", "p2", "p3", "p4", "p5")],
  },
  {
    id: "aprire",
    illustrazione: "aprire",
    blocchi: [elenco("a1", "a2", "a3", "a4"), p("a5"), h("avvisi"), elenco("v1", "v2", "v3")],
  },
  {
    id: "trova",
    illustrazione: "trova",
    blocchi: [
      p("intro"),
      {
        tipo: "tabella",
        intestazioni: ["th1", "th2"],
        righe: [1, 2, 3, 4, 5].map((n) => [`g${n}`, `d${n}`] as [string, string]),
      },
      p("nomi"),
      p("gia"),
      p("nota"),
    ],
  },
  {
    id: "pannello",
    illustrazione: "pannello",
    blocchi: [
      h("h1"),
      p("p1"),
      elenco("u1", "u2", "u3"),
      h("h2"),
      p("p2"),
      elenco("u4", "u5"),
      p("p3"),
      h("h3"),
      p("p4"),
      elenco("u6", "u7"),
      p("p5"),
      h("h4"),
      p("p6"),
      h("h5"),
      p("p7"),
    ],
  },
  {
    id: "mano",
    illustrazione: "mano",
    blocchi: [p("intro"), elenco("m1", "m2", "m3", "m4", "m5")],
  },
  {
    id: "scansioni",
    illustrazione: "scansioni",
    blocchi: [p("p1"), p("p2"), p("p3"), elenco("u1", "u2", "u3", "u4")],
  },
  {
    id: "esportare",
    illustrazione: "esportare",
    blocchi: [
      elenco(
        { chiave: "s1", sotto: ["s1a", "s1b", "s1c"] },
        "s2",
        { chiave: "s3", sotto: ["s3a", "s3b"] },
      ),
      p("copia"),
      h("h_report"),
      p("r0"),
      elenco("r1", "r2", "r3", "r4"),
      p("r5"),
    ],
  },
  {
    id: "piu",
    blocchi: [p("intro"), elenco("g1", "g2", "g3", "g4", "g5"), p("fine")],
  },
  { id: "lingua", illustrazione: "lingua", blocchi: [p("p1")] },
  {
    id: "faq",
    blocchi: [1, 2, 3, 4, 5].flatMap((n) => [h(`q${n}`), p(`a${n}`)]),
  },
];

export function chiaveCapitolo(capitolo: Capitolo, nome: string): string {
  return `guida.${capitolo.id}.${nome}`;
}
