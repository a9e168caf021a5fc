// The review panel's actions: every decision goes to the backend, whose answer replaces what
// the panel shows; nothing is decided locally.
import { invoca } from "../bridge/ponte";
import { messaggioErrore } from "../testi/testi";
import { nuoviIdAnnullabili } from "./geometria";
import { segnaModifica } from "./modifiche.svelte";
import { messaggioOvunque, type EsitoOvunque } from "./pannello";
import type { EntityView, ReviewState } from "./tipi";
import { mostraErrore, soloSeAperto, vistaDocumento } from "./vistaDocumento.svelte";
import { dimenticaRicercheTolte, removeRedaction } from "./coperture";

function revisione(comando: string, argomenti: Record<string, unknown>): Promise<void> {
  const documento = vistaDocumento.document;
  if (!documento) return Promise.resolve();
  return soloSeAperto(
    documento.id,
    () => invoca(comando, { documentId: documento.id, ...argomenti }) as Promise<ReviewState>,
    (stato) => {
      segnaModifica();
      vistaDocumento.entities = stato.entities;
      vistaDocumento.redactions = stato.redactions;
      vistaDocumento.typeBoxes = stato.type_boxes;
    },
    mostraErrore,
  );
}

export function setEntityReview(entityId: string, accepted: boolean): Promise<void> {
  return revisione("set_entity_review", { entityId, accepted });
}

export function setDoubtValueReview(kind: string, value: string, accepted: boolean): Promise<void> {
  return revisione("set_doubt_value_review", { kind, value, accepted });
}

export function confirmAllDoubts(): Promise<void> {
  return revisione("confirm_all_doubts", {});
}

export function setTypeEnabled(label: string, enabled: boolean): Promise<void> {
  return revisione("set_type_enabled", { kind: label, enabled });
}

export function setPrivacyMassima(enabled: boolean): Promise<void> {
  const documento = vistaDocumento.document;
  if (!documento) return Promise.resolve();
  return soloSeAperto(
    documento.id,
    () => invoca("set_privacy_massima", { documentId: documento.id, enabled }) as Promise<boolean>,
    (valore) => {
      if (valore !== vistaDocumento.privacyMassima) segnaModifica();
      vistaDocumento.privacyMassima = valore;
    },
    mostraErrore,
  );
}

// Decided at the click, sent strictly one after another; a failure does not stop the rest.
export async function impostaEntita(entita: readonly EntityView[], accepted: boolean): Promise<void> {
  const da = entita.filter((e) => e.accepted !== accepted).map((e) => e.id);
  for (const id of da) await setEntityReview(id, accepted);
}

export async function togliCoperture(ids: readonly string[]): Promise<void> {
  for (const id of [...ids]) await removeRedaction(id);
  dimenticaRicercheTolte();
}

interface RispostaOvunque {
  found: number;
  state: ReviewState;
}

// Its outcome shows under the form, never in the error bar.
export function redactEverywhere(text: string): Promise<void> {
  const documento = vistaDocumento.document;
  if (!documento) return Promise.resolve();
  const v = vistaDocumento;
  v.isRedactingEverywhere = true;
  v.redactEverywhereMessage = null;
  v.redactEverywhereSource = null;
  return soloSeAperto(
    documento.id,
    () =>
      invoca("redact_everywhere", { documentId: documento.id, text }) as Promise<RispostaOvunque>,
    ({ found, state }) => {
      const gruppo = nuoviIdAnnullabili(v.redactions, state.redactions);
      if (found > 0) segnaModifica();
      v.entities = state.entities;
      v.redactions = state.redactions;
      v.pagesDense = state.pages_dense ?? [];
      v.typeBoxes = state.type_boxes;
      v.isRedactingEverywhere = false;
      const esito: EsitoOvunque = { found, testo: text };
      v.redactEverywhereSource = esito;
      v.redactEverywhereMessage = messaggioOvunque(esito);
      if (gruppo.length > 0) {
        v.annulla = [...v.annulla, gruppo];
        v.ricercheOvunque = [...v.ricercheOvunque, { testo: text, ids: gruppo, volte: found }];
      }
    },
    (fallimento) => {
      v.isRedactingEverywhere = false;
      v.redactEverywhereMessage = messaggioErrore(fallimento);
      v.redactEverywhereSource = { errore: fallimento } satisfies EsitoOvunque;
    },
  );
}

// The form's message follows the language: computed again from the outcome at every look.
export function testoEsitoOvunque(): string | null {
  const fonte = vistaDocumento.redactEverywhereSource as EsitoOvunque | null;
  if (fonte) return messaggioOvunque(fonte);
  return vistaDocumento.redactEverywhereMessage;
}
