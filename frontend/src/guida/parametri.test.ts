import { afterEach, describe, expect, it } from "vitest";

import { lingua } from "../testi/lingua.svelte";
import { parametriGuida } from "./parametri";

afterEach(() => {
  lingua.corrente = "de";
});

describe("the guide's quoted labels", () => {
  it.each([
    {
      codice: "it" as const,
      attesi: {
        oscurate: "Oscurate automaticamente",
        redazioni: "Coperte a mano",
        copri_tutte: "Copri tutte e N nel documento",
        esempio_casella: "IBAN — 1 di 1",
        apri: "Apri PDF…",
        modo_area: "Copri area",
      },
    },
    {
      codice: "de" as const,
      attesi: {
        oscurate: "Automatisch geschwärzt",
        redazioni: "Von Hand abgedeckt",
        copri_tutte: "Alle N im Dokument abdecken",
        esempio_casella: "IBAN — 1 von 1",
      },
    },
  ])("read the live texts in $codice, counts and their parentheses left out", ({ codice, attesi }) => {
    lingua.corrente = codice;
    expect(parametriGuida()).toMatchObject(attesi);
  });
});
