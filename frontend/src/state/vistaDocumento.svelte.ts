// The document screen's state: one instance for the window. Large lists that are only ever
// replaced sit in raw state. The actions here are the frame's; each screen's own actions live
// in the modules beside it (aperture.ts for the openings).
import { invoca } from "../bridge/ponte";
import { messaggioErrore } from "../testi/testi";
import type {
  DenseKind,
  DocumentSummary,
  EntityView,
  ExportReport,
  PrevoloEsito,
  RedactionView,
  ReviewState,
  TypeBox,
} from "./tipi";

export type Modo = "seleziona" | "area" | "testo";

export interface RicercaOvunque {
  testo: string;
  ids: string[];
  volte: number;
}

export interface EsportatoPrima {
  file_name: string;
  directory: string;
}

export interface StatoPrevolo {
  stato: "inattivo" | "in-corso" | "fatto" | "errore";
  report: PrevoloEsito | null;
}

export const CHIAVE_SUGGERIMENTO = "velocarta.suggerimento_copri_a_mano";

function suggerimentoGiaVisto(): boolean {
  try {
    return localStorage.getItem(CHIAVE_SUGGERIMENTO) === "1";
  } catch {
    return false;
  }
}

class VistaDocumento {
  document = $state.raw<DocumentSummary | null>(null);
  currentPage = $state(0);
  redactions = $state.raw<RedactionView[]>([]);
  selectedRedactionId = $state<string | null>(null);
  modo = $state<Modo>("seleziona");
  zoom = $state(1);
  annulla = $state.raw<string[][]>([]);
  ricercheOvunque = $state.raw<RicercaOvunque[]>([]);
  suggerimentoVisto = $state(suggerimentoGiaVisto());
  dpi = $state(200);
  entities = $state.raw<EntityView[]>([]);
  filledFormFields = $state(0);
  pagesNotAnalyzed = $state(0);
  pagesWithoutText = $state.raw<number[]>([]);
  pagesOcr = $state.raw<number[]>([]);
  pagesOcrIncomplete = $state.raw<number[]>([]);
  pagesDrawnData = $state.raw<number[]>([]);
  pagesDrawnUnread = $state.raw<number[]>([]);
  pagesDense = $state.raw<DenseKind[]>([]);
  nerError = $state<"caricamento" | "lettura" | null>(null);
  detectionFailed = $state(false);
  typeBoxes = $state.raw<TypeBox[]>([]);
  privacyMassima = $state(false);
  isRedactingEverywhere = $state(false);
  redactEverywhereMessage = $state<string | null>(null);
  redactEverywhereSource = $state.raw<unknown>(null);
  preflight = $state.raw<StatoPrevolo>({ stato: "inattivo", report: null });
  isOpening = $state(false);
  isExporting = $state(false);
  isDetecting = $state(false);
  errorMessage = $state<string | null>(null);
  errorSource = $state.raw<unknown>(null);
  passwordPrompt = $state<string | null>(null);
  passwordSource = $state.raw<unknown>(null);
  exportReport = $state.raw<ExportReport | null>(null);
  // The last export a page loaded anew after a crash was told of (its answer went to the page
  // that died), named under the restart notice until another export or document comes.
  esportatoPrima = $state.raw<EsportatoPrima | null>(null);
  modificheNonEsportate = $state(false);
  confermaPendente = $state.raw<(() => void) | null>(null);
  // What undoes the waiting action when it will not run (the user stays, or it is dropped).
  rinunciaPendente = $state.raw<(() => void) | null>(null);
}

export const vistaDocumento = new VistaDocumento();

// What belongs to the document on the screen: emptied when it closes, replaced when another
// one comes. The export resolution and the hint flag are the user's and stay.
function azzeraDocumento(documento: DocumentSummary | null): void {
  const v = vistaDocumento;
  v.document = documento;
  v.currentPage = 0;
  v.redactions = [];
  v.entities = [];
  v.pagesWithoutText = [];
  v.pagesOcr = [];
  v.pagesOcrIncomplete = [];
  v.pagesDrawnData = [];
  v.pagesDrawnUnread = [];
  v.pagesDense = [];
  v.filledFormFields = 0;
  v.pagesNotAnalyzed = 0;
  v.nerError = null;
  v.detectionFailed = false;
  v.typeBoxes = [];
  v.modificheNonEsportate = false;
  const rinuncia = v.rinunciaPendente;
  v.confermaPendente = null;
  v.rinunciaPendente = null;
  rinuncia?.();
  v.privacyMassima = documento?.privacy_massima ?? false;
  v.isRedactingEverywhere = false;
  v.redactEverywhereMessage = null;
  v.redactEverywhereSource = null;
  v.selectedRedactionId = null;
  v.modo = "seleziona";
  v.zoom = 1;
  v.annulla = [];
  v.ricercheOvunque = [];
  v.exportReport = null;
  v.esportatoPrima = null;
  v.preflight = { stato: "inattivo", report: null };
  v.isExporting = false;
}

export function mettiDocumento(documento: DocumentSummary): void {
  azzeraDocumento(documento);
  vistaDocumento.isOpening = false;
  dismissPasswordPrompt();
}

export function togliDocumento(): void {
  azzeraDocumento(null);
}

export function applicaStatoRevisione(stato: ReviewState): void {
  const v = vistaDocumento;
  v.entities = stato.entities;
  v.redactions = stato.redactions;
  v.filledFormFields = stato.filled_form_fields;
  v.pagesNotAnalyzed = stato.pages_not_analyzed;
  v.pagesWithoutText = stato.pages_without_text;
  v.pagesOcr = stato.pages_ocr;
  v.pagesOcrIncomplete = stato.pages_ocr_incomplete ?? [];
  v.pagesDrawnData = stato.pages_drawn_data ?? [];
  v.pagesDrawnUnread = stato.pages_drawn_unread ?? [];
  v.pagesDense = stato.pages_dense ?? [];
  v.nerError = stato.ner_error ?? null;
  v.typeBoxes = stato.type_boxes;
}

export function documentoAperto(id: string): boolean {
  return vistaDocumento.document?.id === id;
}

// Every document-screen action runs its command through this: the outcome is dropped when the
// document it was for has left the screen meanwhile.
export async function soloSeAperto<T>(
  id: string,
  chiamata: () => Promise<T>,
  successo: (risposta: T) => void,
  fallimento: (errore: unknown) => void,
): Promise<void> {
  let risposta: T;
  try {
    risposta = await chiamata();
  } catch (errore) {
    if (documentoAperto(id)) fallimento(errore);
    return;
  }
  if (documentoAperto(id)) successo(risposta);
}

export function mostraErrore(fallimento: unknown): void {
  vistaDocumento.errorMessage = messaggioErrore(fallimento);
  vistaDocumento.errorSource = fallimento;
}

export function chiudiErrore(): void {
  vistaDocumento.errorMessage = null;
  vistaDocumento.errorSource = null;
}

// The error bar's text follows the language: the failure is rendered again at every look.
export function testoBarraErrore(): string | null {
  const v = vistaDocumento;
  if (v.errorSource !== null && v.errorSource !== undefined) return messaggioErrore(v.errorSource);
  return v.errorMessage;
}

export function apriPassword(fallimento: unknown): void {
  vistaDocumento.passwordPrompt = messaggioErrore(fallimento);
  vistaDocumento.passwordSource = fallimento;
}

export function dismissPasswordPrompt(): void {
  vistaDocumento.passwordPrompt = null;
  vistaDocumento.passwordSource = null;
}

export function dismissPreflight(): void {
  vistaDocumento.preflight = { stato: "inattivo", report: null };
}

// The backend keeps a document that waits for its password until told to forget it; the
// answer is not waited for and a failure changes nothing.
export function annullaPassword(): void {
  dismissPasswordPrompt();
  invoca("annulla_password").catch(() => {});
}
