// The page view's arithmetic, free of the DOM: render resolution and zoom steps, boxes between
// PDF points and the page on screen, the drawn rectangle, the chosen words and their line boxes,
// the page pixels, and which coverings an addition made.
import type { PageSize, RedactionView, Rettangolo } from "./tipi";

export const LIVELLI_ZOOM = [0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4] as const;
const TOLLERANZA_ZOOM = 1e-9;
// The smallest rectangle worth covering, in screen pixels each way.
export const LATO_MINIMO = 3;

// The render resolution for a zoom: a sharper image only once the page is drawn larger.
export function dpiVista(zoom: number): number {
  if (zoom <= 1.25) return 150;
  if (zoom <= 2) return 225;
  return 300;
}

export function zoomSuccessivo(zoom: number): number {
  return LIVELLI_ZOOM.find((livello) => livello > zoom + TOLLERANZA_ZOOM) ?? zoom;
}

export function zoomPrecedente(zoom: number): number {
  return [...LIVELLI_ZOOM].reverse().find((livello) => livello < zoom - TOLLERANZA_ZOOM) ?? zoom;
}

export function percentualeZoom(zoom: number): string {
  return `${Math.round(zoom * 100)}%`;
}

export interface Posizione {
  left: string;
  top: string;
  width: string;
  height: string;
}

// A box in points as percentages of the page on screen, whatever its size.
export function posizioneInPagina(r: Rettangolo, pagina: PageSize): Posizione {
  const percento = (valore: number, lato: number) => `${(valore / lato) * 100}%`;
  return {
    left: percento(r.x0, pagina.width_pt),
    top: percento(r.y0, pagina.height_pt),
    width: percento(r.x1 - r.x0, pagina.width_pt),
    height: percento(r.y1 - r.y0, pagina.height_pt),
  };
}

// The page box on screen, as `getBoundingClientRect` gives it.
export interface Riquadro {
  left: number;
  top: number;
  width: number;
  height: number;
}

export interface Punto {
  x: number;
  y: number;
}

// A pointer position in points on the page; none while the page box has no size.
export function puntoInPunti(
  clientX: number,
  clientY: number,
  riquadro: Riquadro,
  pagina: PageSize,
): Punto | null {
  if (riquadro.width <= 0 || riquadro.height <= 0) return null;
  return {
    x: ((clientX - riquadro.left) / riquadro.width) * pagina.width_pt,
    y: ((clientY - riquadro.top) / riquadro.height) * pagina.height_pt,
  };
}

// A pointer position in pixels relative to the page box, held inside it.
export function puntoNelRiquadro(clientX: number, clientY: number, riquadro: Riquadro): Punto {
  const entro = (valore: number, lato: number) => Math.min(Math.max(valore, 0), Math.max(lato, 0));
  return { x: entro(clientX - riquadro.left, riquadro.width), y: entro(clientY - riquadro.top, riquadro.height) };
}

// The rectangle being drawn, in pixels relative to the page box.
export interface Trascinamento {
  inizio: Punto;
  left: number;
  top: number;
  width: number;
  height: number;
}

export function iniziaTrascinamento(inizio: Punto): Trascinamento {
  return { inizio, left: inizio.x, top: inizio.y, width: 0, height: 0 };
}

export function estendiTrascinamento(t: Trascinamento, punto: Punto): Trascinamento {
  return {
    inizio: t.inizio,
    left: Math.min(t.inizio.x, punto.x),
    top: Math.min(t.inizio.y, punto.y),
    width: Math.abs(punto.x - t.inizio.x),
    height: Math.abs(punto.y - t.inizio.y),
  };
}

// The covering a finished drag asks for, in points; none for a rectangle too small to mean it.
export function rettangoloDelTrascinamento(
  t: Trascinamento,
  riquadro: Riquadro,
  pagina: PageSize,
): Rettangolo | null {
  if (riquadro.width <= 0 || riquadro.height <= 0) return null;
  if (t.width < LATO_MINIMO || t.height < LATO_MINIMO) return null;
  const x = (pixel: number) => (pixel / riquadro.width) * pagina.width_pt;
  const y = (pixel: number) => (pixel / riquadro.height) * pagina.height_pt;
  return { x0: x(t.left), y0: y(t.top), x1: x(t.left + t.width), y1: y(t.top + t.height) };
}

// The words a choice runs over: one reading of each line. A text page compared with OCR lists a
// line twice, its text layer and OCR's reading mixed left to right; a drag across both would run
// from a word of one to a word of the other, over the whole line, in OCR's spelling too.
export function unaLettura<P extends { second_reading?: boolean }>(parole: readonly P[]): P[] {
  return parole.filter((p) => !p.second_reading);
}

// The smallest word whose box holds the point, edges included; the first wins a tie.
export function parolaNelPunto(parole: readonly Rettangolo[], punto: Punto): number {
  let scelta = -1;
  let areaScelta = Infinity;
  parole.forEach((p, indice) => {
    if (punto.x < p.x0 || punto.x > p.x1 || punto.y < p.y0 || punto.y > p.y1) return;
    const area = (p.x1 - p.x0) * (p.y1 - p.y0);
    if (area < areaScelta) {
      scelta = indice;
      areaScelta = area;
    }
  });
  return scelta;
}

export interface SelezioneTesto {
  ancora: number;
  corrente: number;
  trascina: boolean;
}

export function paroleScelte<P>(parole: readonly P[], selezione: SelezioneTesto | null): P[] {
  if (!selezione) return [];
  const da = Math.min(selezione.ancora, selezione.corrente);
  const a = Math.max(selezione.ancora, selezione.corrente);
  return parole.slice(da, a + 1);
}

export function testoScelto(parole: readonly { text: string }[]): string {
  return parole.map((p) => p.text).join(" ");
}

// One box per line of chosen words: a word joins the box before it when they overlap
// vertically by more than half the smaller height.
export function riquadriSelezione(parole: readonly Rettangolo[]): Rettangolo[] {
  const riquadri: Rettangolo[] = [];
  for (const p of parole) {
    const ultimo = riquadri[riquadri.length - 1];
    if (ultimo) {
      const sovrapposizione = Math.min(ultimo.y1, p.y1) - Math.max(ultimo.y0, p.y0);
      const altezzaMinore = Math.min(ultimo.y1 - ultimo.y0, p.y1 - p.y0);
      if (altezzaMinore > 0 && sovrapposizione > altezzaMinore / 2) {
        riquadri[riquadri.length - 1] = {
          x0: Math.min(ultimo.x0, p.x0),
          y0: Math.min(ultimo.y0, p.y0),
          x1: Math.max(ultimo.x1, p.x1),
          y1: Math.max(ultimo.y1, p.y1),
        };
        continue;
      }
    }
    riquadri.push({ x0: p.x0, y0: p.y0, x1: p.x1, y1: p.y1 });
  }
  return riquadri;
}

export interface ImmaginePagina {
  width: number;
  height: number;
  rgba: Uint8ClampedArray<ArrayBuffer>;
}

// The bytes of a render answer, whatever form the bridge handed them in; none for any other
// value, with its type described.
export function byteDellaRisposta(risposta: unknown): Uint8Array | { forma: string } {
  if (risposta instanceof Uint8Array) return risposta;
  if (risposta instanceof ArrayBuffer) return new Uint8Array(risposta);
  if (ArrayBuffer.isView(risposta)) {
    return new Uint8Array(risposta.buffer, risposta.byteOffset, risposta.byteLength);
  }
  if (Array.isArray(risposta) && risposta.every((v) => typeof v === "number")) {
    return Uint8Array.from(risposta);
  }
  return { forma: descriviForma(risposta) };
}

function descriviForma(valore: unknown): string {
  if (valore === null) return "null";
  if (Array.isArray(valore)) return "array";
  if (typeof valore === "object") return valore.constructor?.name ?? "object";
  return typeof valore;
}

const PICCOLO_ENDIAN = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;

// The page raster: width and height as little-endian u32, then RGB triplets row by row. Each
// triplet becomes an opaque pixel; pixels the bytes do not reach stay transparent, and a
// component missing at the very end counts as 0.
export function immagineDaRgb(byte: Uint8Array): ImmaginePagina {
  const vista = new DataView(byte.buffer, byte.byteOffset, byte.byteLength);
  const width = byte.byteLength >= 4 ? vista.getUint32(0, true) : 0;
  const height = byte.byteLength >= 8 ? vista.getUint32(4, true) : 0;
  const pixel = width * height;
  const rgba = new Uint8ClampedArray(pixel * 4);
  const dati = byte.subarray(Math.min(8, byte.byteLength));
  const completi = Math.min(pixel, Math.floor(dati.length / 3));
  let i = 0;
  if (PICCOLO_ENDIAN) {
    // Word by word: a 300 dpi page has nine million pixels. Where the triplets start on a word
    // boundary, three words of them make four pixels.
    const uscita = new Uint32Array(rgba.buffer, 0, pixel);
    if (dati.byteOffset % 4 === 0) {
      const entrata = new Uint32Array(dati.buffer, dati.byteOffset, Math.floor(dati.length / 4));
      const gruppi = Math.floor(completi / 4);
      for (let g = 0, w = 0; g < gruppi; g++, w += 3, i += 4) {
        const w0 = entrata[w];
        const w1 = entrata[w + 1];
        const w2 = entrata[w + 2];
        uscita[i] = 0xff000000 | (w0 & 0xffffff);
        uscita[i + 1] = 0xff000000 | (w0 >>> 24) | ((w1 & 0xffff) << 8);
        uscita[i + 2] = 0xff000000 | (w1 >>> 16) | ((w2 & 0xff) << 16);
        uscita[i + 3] = 0xff000000 | (w2 >>> 8);
      }
    }
    for (let s = i * 3; i < completi; i++, s += 3) {
      uscita[i] = 0xff000000 | (dati[s + 2] << 16) | (dati[s + 1] << 8) | dati[s];
    }
  }
  for (; i < Math.min(pixel, Math.ceil(dati.length / 3)); i++) {
    const s = i * 3;
    const d = i * 4;
    rgba[d] = dati[s];
    rgba[d + 1] = s + 1 < dati.length ? dati[s + 1] : 0;
    rgba[d + 2] = s + 2 < dati.length ? dati[s + 2] : 0;
    rgba[d + 3] = 255;
  }
  return { width, height, rgba };
}

export function eManuale(copertura: RedactionView): boolean {
  return copertura.origin !== "automatica";
}

// The coverings an addition made that undo may take back: new in the list after, made by hand
// or by a search, in the order of the list after.
export function nuoviIdAnnullabili(
  prima: readonly RedactionView[],
  dopo: readonly RedactionView[],
): string[] {
  const vecchi = new Set(prima.map((r) => r.id));
  return dopo.filter((r) => !vecchi.has(r.id) && eManuale(r)).map((r) => r.id);
}
