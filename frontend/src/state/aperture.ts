// How a document reaches the screen and leaves it: the system's hand-over, the password, a
// batch row opened for review, and closing. Answers that arrive once another document is on the
// screen are dropped. A document that another one replaces on the screen is closed in the
// backend as the close button closes it, so its session and a photo's work folder do not stay
// behind; a batch row's document stays open for its row.
import { invoca } from "../bridge/ponte";
import { eErroreComando } from "../testi/testi";
import { chiediConferma } from "./modifiche.svelte";
import type { ConsegnaRevisione, DocumentSummary, PrevoloEsito, ReviewState } from "./tipi";
import { vistaBlocco } from "./vistaBlocco.svelte";
import {
  applicaStatoRevisione,
  apriPassword,
  chiudiErrore,
  dismissPasswordPrompt,
  documentoAperto,
  mettiDocumento,
  mostraErrore,
  soloSeAperto,
  togliDocumento,
  vistaDocumento,
} from "./vistaDocumento.svelte";

export function eFallimentoPassword(fallimento: unknown): boolean {
  return eErroreComando(fallimento) && fallimento.category === "password";
}

export function avviaPrevolo(id: string): void {
  vistaDocumento.preflight = { stato: "in-corso", report: null };
  void soloSeAperto(
    id,
    () => invoca("preflight_document", { documentId: id }) as Promise<PrevoloEsito>,
    (report) => {
      vistaDocumento.preflight = { stato: "fatto", report };
    },
    () => {
      vistaDocumento.preflight = { stato: "errore", report: null };
    },
  );
}

function delBlocco(id: string): boolean {
  return vistaBlocco.blocco?.righe.some((riga) => riga.id_documento === id) ?? false;
}

// Closes a document the backend holds open without waiting for it; a failure changes nothing on
// the screen, where the document is no longer shown.
export function chiudiInDisparte(id: string): void {
  if (documentoAperto(id) || delBlocco(id)) return;
  invoca("close_document", { documentId: id }).catch(() => {});
}

// The document on the screen gives way to `documento`.
function sostituisci(documento: DocumentSummary): void {
  const precedente = vistaDocumento.document;
  mettiDocumento(documento);
  if (precedente && precedente.id !== documento.id) chiudiInDisparte(precedente.id);
}

// Puts the document on the screen, analyses it, then runs the preflight.
export async function caricaDocumento(documento: DocumentSummary): Promise<void> {
  sostituisci(documento);
  vistaDocumento.isDetecting = true;
  vistaDocumento.detectionFailed = false;
  const id = documento.id;
  let stato: ReviewState;
  try {
    stato = (await invoca("detect_entities", { documentId: id })) as ReviewState;
  } catch (fallimento) {
    if (!documentoAperto(id)) return;
    vistaDocumento.isDetecting = false;
    vistaDocumento.detectionFailed = true;
    mostraErrore(fallimento);
    avviaPrevolo(id);
    return;
  }
  if (!documentoAperto(id)) return;
  applicaStatoRevisione(stato);
  vistaDocumento.detectionFailed = false;
  vistaDocumento.isDetecting = false;
  avviaPrevolo(id);
}

export function apriDaRiassunto(documento: DocumentSummary): void {
  chiudiErrore();
  dismissPasswordPrompt();
  void caricaDocumento(documento);
}

// A batch row's document, already analysed by the batch: shown at once, no new analysis.
export function apriRevisione(consegna: ConsegnaRevisione): void {
  if (consegna.serve_password || !consegna.riassunto || !consegna.stato) {
    apriPassword({
      category: "password",
      code: "password_richiesta",
      params: {},
      message: "Questo PDF e' protetto da una password.",
    });
    return;
  }
  sostituisci(consegna.riassunto);
  applicaStatoRevisione(consegna.stato);
  vistaDocumento.detectionFailed = consegna.rilevazione_fallita;
  vistaDocumento.privacyMassima = consegna.privacy_massima;
  vistaDocumento.isDetecting = false;
  chiudiErrore();
  avviaPrevolo(consegna.riassunto.id);
}

// The document leaves the screen even when the backend failed to close it.
export async function closeDocument(): Promise<void> {
  const documento = vistaDocumento.document;
  if (!documento) return;
  let fallita = false;
  let fallimento: unknown;
  try {
    await invoca("close_document", { documentId: documento.id });
  } catch (errore) {
    fallita = true;
    fallimento = errore;
  }
  if (!documentoAperto(documento.id)) return;
  togliDocumento();
  if (fallita) mostraErrore(fallimento);
}

export async function apriDaSistema(): Promise<void> {
  vistaDocumento.isOpening = true;
  chiudiErrore();
  dismissPasswordPrompt();
  let documento: DocumentSummary | null;
  try {
    documento = (await invoca("apri_da_sistema")) as DocumentSummary | null;
  } catch (fallimento) {
    vistaDocumento.isOpening = false;
    if (eFallimentoPassword(fallimento)) apriPassword(fallimento);
    else mostraErrore(fallimento);
    return;
  }
  if (documento === null || documento === undefined) {
    vistaDocumento.isOpening = false;
    return;
  }
  await caricaDocumento(documento);
}

// At start and on every "apri-da-sistema": a file handed over by the system opens, after the
// unsaved-changes question when there is something to lose.
export async function richiestaApertura(): Promise<void> {
  let inAttesa: unknown;
  try {
    inAttesa = await invoca("apertura_sistema_in_attesa");
  } catch {
    return;
  }
  if (inAttesa === true) chiediConferma(() => void apriDaSistema());
}

export async function submitPassword(password: string): Promise<void> {
  vistaDocumento.isOpening = true;
  chiudiErrore();
  let documento: DocumentSummary;
  try {
    documento = (await invoca("open_document_with_password", { password })) as DocumentSummary;
  } catch (fallimento) {
    vistaDocumento.isOpening = false;
    if (eFallimentoPassword(fallimento)) {
      apriPassword(fallimento);
    } else {
      dismissPasswordPrompt();
      mostraErrore(fallimento);
    }
    return;
  }
  await caricaDocumento(documento);
}
