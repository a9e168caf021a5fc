import { describe, expect, it } from "vitest";

import { it as italiano } from "../testi/it";
import { CAPITOLI, chiaveCapitolo, type Capitolo } from "./capitoli";
import { parametriGuida } from "./parametri";

const CORNICE = [
  "guida.apri",
  "guida.invito",
  "guida.titolo",
  "guida.indice",
  "guida.chiudi",
  "guida.avanti",
  "guida.indietro",
];

function chiaviDi(capitolo: Capitolo): string[] {
  const nomi = ["titolo"];
  for (const blocco of capitolo.blocchi) {
    if (blocco.tipo === "paragrafo" || blocco.tipo === "sottotitolo") nomi.push(blocco.chiave);
    else if (blocco.tipo === "elenco") {
      for (const voce of blocco.voci) nomi.push(voce.chiave, ...(voce.sotto ?? []));
    } else nomi.push(...blocco.intestazioni, ...blocco.righe.flat());
  }
  return nomi.map((nome) => chiaveCapitolo(capitolo, nome));
}

describe("the guide's chapters and their texts", () => {
  const usate = [...CORNICE, ...CAPITOLI.flatMap(chiaviDi)];
  const scritte = Object.keys(italiano).filter((chiave) => chiave.startsWith("guida."));

  it("name exactly the guide texts of the tables, each once", () => {
    expect(new Set(usate).size).toBe(usate.length);
    expect([...usate].sort()).toEqual([...scritte].sort());
  });

  it("use no placeholder the guide does not fill", () => {
    const nomi = new Set(Object.keys(parametriGuida()));
    for (const chiave of scritte) {
      const testo = italiano[chiave as keyof typeof italiano];
      for (const [, nome] of testo.matchAll(/\{([A-Za-z0-9_]+)\}/g)) {
        expect(nomi.has(nome), `${chiave}: {${nome}}`).toBe(true);
      }
    }
  });
});
