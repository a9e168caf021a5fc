// The inline markup of guide texts: a run between double asterisks is bold, one digit in square
// brackets is a numbered badge pointing at the marker of the same number in the illustration.

export type Pezzo =
  | { tipo: "testo"; testo: string; grassetto: boolean }
  | { tipo: "segno"; numero: string; grassetto: boolean };

const GRASSETTO = /\*\*(.+?)\*\*/gs;
const SEGNO = /\[(\d)\]/;

function aggiungi(pezzi: Pezzo[], brano: string, grassetto: boolean): void {
  // With one capture group, split gives text and digits in turn: text at even places.
  brano.split(SEGNO).forEach((parte, posto) => {
    if (posto % 2 === 1) pezzi.push({ tipo: "segno", numero: parte, grassetto });
    else if (parte !== "") pezzi.push({ tipo: "testo", testo: parte, grassetto });
  });
}

export function pezziGuida(testo: string): Pezzo[] {
  const pezzi: Pezzo[] = [];
  let dopo = 0;
  for (const trovato of testo.matchAll(GRASSETTO)) {
    aggiungi(pezzi, testo.slice(dopo, trovato.index), false);
    aggiungi(pezzi, trovato[1], true);
    dopo = trovato.index + trovato[0].length;
  }
  aggiungi(pezzi, testo.slice(dopo), false);
  return pezzi;
}
