import { describe, expect, it } from "vitest";

import {
  byteDellaRisposta,
  dpiVista,
  estendiTrascinamento,
  immagineDaRgb,
  iniziaTrascinamento,
  nuoviIdAnnullabili,
  parolaNelPunto,
  percentualeZoom,
  posizioneInPagina,
  puntoInPunti,
  puntoNelRiquadro,
  rettangoloDelTrascinamento,
  riquadriSelezione,
  zoomPrecedente,
  zoomSuccessivo,
} from "./geometria";
import type { RedactionView } from "./tipi";

const a4 = { index: 0, width_pt: 595, height_pt: 842 };
// The page box on screen: 595 × 842 pixels at (100, 50), so one pixel is one point.
const riquadro = { left: 100, top: 50, width: 595, height: 842 };

// Points as the backend would store them, free of the last float digit.
const arrotonda = (r: object | null) =>
  r && Object.fromEntries(Object.entries(r).map(([k, n]) => [k, Math.round((n as number) * 1e6) / 1e6]));

describe("zoom", () => {
  it.each([
    [0.5, 150],
    [1, 150],
    [1.25, 150],
    [1.5, 225],
    [2, 225],
    [3, 300],
    [4, 300],
  ])("zoom %s renders at %s dpi", (zoom, dpi) => {
    expect(dpiVista(zoom)).toBe(dpi);
  });

  it("steps through the levels and stays at either end", () => {
    expect([zoomSuccessivo(1), zoomSuccessivo(2), zoomSuccessivo(4)]).toEqual([1.25, 3, 4]);
    expect([zoomPrecedente(1), zoomPrecedente(1.5), zoomPrecedente(0.5)]).toEqual([0.75, 1.25, 0.5]);
    // A zoom between levels, or one a rounding step off a level, goes to the next level.
    expect([zoomSuccessivo(1.1), zoomSuccessivo(1.25 - 1e-12), zoomPrecedente(1.25 + 1e-12)]).toEqual([
      1.25, 1.5, 1,
    ]);
    expect([percentualeZoom(1.25), percentualeZoom(0.5), percentualeZoom(0.75)]).toEqual(["125%", "50%", "75%"]);
  });
});

describe("boxes between points and the screen", () => {
  it("places a box as percentages of the page, whatever the render resolution", () => {
    expect(posizioneInPagina({ x0: 59.5, y0: 421, x1: 119, y1: 842 }, a4)).toEqual({
      left: "10%",
      top: "50%",
      width: "10%",
      height: "50%",
    });
  });

  it("converts the pointer to points through the page box, and not without a box", () => {
    const meta = { left: 0, top: 0, width: 297.5, height: 421 };
    expect(puntoInPunti(148.75, 210.5, meta, a4)).toEqual({ x: 297.5, y: 421 });
    expect(puntoInPunti(10, 10, { left: 0, top: 0, width: 0, height: 0 }, a4)).toBeNull();
  });
});

describe("drawing an area", () => {
  const trascina = (da: [number, number], a: [number, number]) =>
    estendiTrascinamento(
      iniziaTrascinamento(puntoNelRiquadro(da[0], da[1], riquadro)),
      puntoNelRiquadro(a[0], a[1], riquadro),
    );

  it("a drag from either corner gives the same covering, in points", () => {
    const avanti = arrotonda(rettangoloDelTrascinamento(trascina([110, 60], [210, 160]), riquadro, a4));
    const indietro = arrotonda(rettangoloDelTrascinamento(trascina([210, 160], [110, 60]), riquadro, a4));
    expect(avanti).toEqual({ x0: 10, y0: 10, x1: 110, y1: 110 });
    expect(indietro).toEqual(avanti);
  });

  it.each([
    ["2 × 40", [110, 60], [112, 100]],
    ["40 × 2", [110, 60], [150, 62]],
    ["a click", [110, 60], [110, 60]],
  ] as const)("a rectangle of %s pixels adds nothing", (_, da, a) => {
    expect(rettangoloDelTrascinamento(trascina([...da], [...a]), riquadro, a4)).toBeNull();
  });

  it("a drag that leaves the page ends at its edge", () => {
    const r = arrotonda(rettangoloDelTrascinamento(trascina([600, 800], [2000, -300]), riquadro, a4));
    expect(r).toEqual({ x0: 500, y0: 0, x1: 595, y1: 750 });
  });

  it("at another zoom the same drag on screen is scaled back to points", () => {
    const doppio = { left: 0, top: 0, width: 1190, height: 1684 };
    const t = estendiTrascinamento(iniziaTrascinamento({ x: 20, y: 20 }), { x: 220, y: 120 });
    expect(arrotonda(rettangoloDelTrascinamento(t, doppio, a4))).toEqual({ x0: 10, y0: 10, x1: 110, y1: 60 });
  });
});

describe("choosing words", () => {
  const parola = (x0: number, y0: number, x1: number, y1: number) => ({ x0, y0, x1, y1 });

  it("the word under the point is the smallest holding it, edges included", () => {
    const parole = [parola(0, 0, 100, 20), parola(10, 5, 30, 15), parola(10, 5, 30, 15)];
    expect(parolaNelPunto(parole, { x: 20, y: 10 })).toBe(1);
    expect(parolaNelPunto(parole, { x: 100, y: 20 })).toBe(0);
    expect(parolaNelPunto(parole, { x: 101, y: 10 })).toBe(-1);
  });

  it("words make one box per line they sit on", () => {
    const tre = [
      parola(300, 100, 340, 112),
      parola(344, 101, 400, 112),
      parola(72, 116, 130, 128),
      parola(72, 132, 90, 144),
      parola(94, 132, 160, 145),
    ];
    expect(riquadriSelezione(tre)).toEqual([
      { x0: 300, y0: 100, x1: 400, y1: 112 },
      { x0: 72, y0: 116, x1: 130, y1: 128 },
      { x0: 72, y0: 132, x1: 160, y1: 145 },
    ]);
  });

  it("a word overlapping half the height or less, or of no height, starts a new box", () => {
    expect(riquadriSelezione([parola(0, 0, 10, 10), parola(12, 5, 20, 15)])).toHaveLength(2);
    expect(riquadriSelezione([parola(0, 0, 10, 10), parola(12, 4, 20, 14)])).toHaveLength(1);
    expect(riquadriSelezione([parola(0, 5, 10, 5), parola(12, 5, 20, 5)])).toHaveLength(2);
  });
});

describe("the page pixels", () => {
  const intestazione = (w: number, h: number) => [w, 0, 0, 0, h, 0, 0, 0];

  it("widens RGB triplets to opaque RGBA", () => {
    const img = immagineDaRgb(Uint8Array.from([...intestazione(2, 1), 1, 2, 3, 4, 5, 6]));
    expect([img.width, img.height]).toEqual([2, 1]);
    expect([...img.rgba]).toEqual([1, 2, 3, 255, 4, 5, 6, 255]);
  });

  it("leaves pixels without bytes transparent, counts a cut component as 0 and ignores extra bytes", () => {
    const corta = immagineDaRgb(Uint8Array.from([...intestazione(3, 1), 9, 9, 9, 7]));
    expect([...corta.rgba]).toEqual([9, 9, 9, 255, 7, 0, 0, 255, 0, 0, 0, 0]);
    const lunga = immagineDaRgb(Uint8Array.from([...intestazione(1, 1), 1, 2, 3, 4, 5, 6]));
    expect([...lunga.rgba]).toEqual([1, 2, 3, 255]);
  });

  it("gives every pixel its own triplet, whether the bytes start on a word boundary or not", () => {
    // 7 × 3 pixels: five groups of four and one left over, and a last triplet cut short.
    const corpo = Array.from({ length: 7 * 3 * 3 - 2 }, (_, i) => (i * 37 + 11) % 256);
    const atteso: number[] = [];
    for (let p = 0; p < 21; p++) {
      const s = p * 3;
      atteso.push(corpo[s], corpo[s + 1] ?? 0, corpo[s + 2] ?? 0, s < corpo.length ? 255 : 0);
    }
    const allineati = Uint8Array.from([...intestazione(7, 3), ...corpo]);
    const spostati = Uint8Array.from([0, ...intestazione(7, 3), ...corpo]).subarray(1);
    expect([...immagineDaRgb(allineati).rgba]).toEqual(atteso);
    expect([...immagineDaRgb(spostati).rgba]).toEqual(atteso);
  });

  it("reads a width of more than one byte, little-endian", () => {
    const larga = immagineDaRgb(Uint8Array.from([0x2c, 0x01, 0, 0, 1, 0, 0, 0]));
    expect([larga.width, larga.height, larga.rgba.length]).toEqual([300, 1, 1200]);
  });

  it("takes raw bytes, a typed view and a list of numbers; anything else names its form", () => {
    const sotto = Uint8Array.from([7, 1, 2, 3]).subarray(1);
    expect([...(byteDellaRisposta(sotto) as Uint8Array)]).toEqual([1, 2, 3]);
    const vista = new DataView(Uint8Array.from([5, 6, 7]).buffer, 1);
    expect([...(byteDellaRisposta(vista) as Uint8Array)]).toEqual([6, 7]);
    expect([...(byteDellaRisposta([1, 2]) as Uint8Array)]).toEqual([1, 2]);
    expect(byteDellaRisposta("AAEC")).toEqual({ forma: "string" });
    expect(byteDellaRisposta({ data: [] })).toEqual({ forma: "Object" });
    expect(byteDellaRisposta(null)).toEqual({ forma: "null" });
  });
});

describe("undo groups", () => {
  const copertura = (id: string, origin?: RedactionView["origin"]): RedactionView => ({
    id,
    page: 0,
    x0: 0,
    y0: 0,
    x1: 1,
    y1: 1,
    origin,
  });

  it("holds only what the addition made, never an automatic covering", () => {
    const prima = [copertura("a", "manuale_area")];
    const dopo = [
      copertura("a", "manuale_area"),
      copertura("auto", "automatica"),
      copertura("t", "manuale_testo"),
      copertura("senza"),
      copertura("o", "ovunque"),
    ];
    expect(nuoviIdAnnullabili(prima, dopo)).toEqual(["t", "senza", "o"]);
  });
});
