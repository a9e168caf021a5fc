import { describe, expect, it } from "vitest";

import { pezziGuida } from "./marcatura";

describe("guide markup", () => {
  const casi = [
    {
      perche: "two badges in one text, in the order written",
      testo: "[1] Apri. [2] Controlla.",
      atteso: [
        { tipo: "segno", numero: "1", grassetto: false },
        { tipo: "testo", testo: " Apri. ", grassetto: false },
        { tipo: "segno", numero: "2", grassetto: false },
        { tipo: "testo", testo: " Controlla.", grassetto: false },
      ],
    },
    {
      perche: "bold runs lose their asterisks, badges inside them stay badges",
      testo: "**[3] Esporta** con «Esporta…»",
      atteso: [
        { tipo: "segno", numero: "3", grassetto: true },
        { tipo: "testo", testo: " Esporta", grassetto: true },
        { tipo: "testo", testo: " con «Esporta…»", grassetto: false },
      ],
    },
    {
      perche: "unclosed asterisks and brackets that are no single digit stay text",
      testo: "**a [12] b [x]",
      atteso: [{ tipo: "testo", testo: "**a [12] b [x]", grassetto: false }],
    },
  ];
  it.each(casi)("$perche", ({ testo, atteso }) => {
    expect(pezziGuida(testo)).toEqual(atteso);
  });
});
