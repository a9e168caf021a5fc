import { untrack } from "svelte";

import { mettiFocusVisibile } from "./focusVisibile";

// The stack of open modal dialogs. The top one takes the keyboard first: Escape runs its cancel
// action, Tab and Shift+Tab cycle through its focusable elements. Closing a dialog gives the
// focus back to the element that had it before, or to the dialog now on top.
//
// A native file dialog takes the focus away from the page while its command runs, and the
// control that asked for it is often disabled meanwhile, which leaves the focus on the page's
// body: the control that had the focus last stands in for it then.

interface Voce {
  elemento: HTMLElement;
  annulla: () => (() => void) | undefined;
  precedente: HTMLElement | null;
}

let voci = $state.raw<Voce[]>([]);

const FOCALIZZABILI = [
  "a[href]",
  // A disclosure's own summary takes the focus, as its details' toggle (checked below).
  "summary",
  "button:not([disabled])",
  "input:not([disabled])",
  "select:not([disabled])",
  "textarea:not([disabled])",
  "[tabindex]",
].join(",");

// Only the first summary of a details element is its toggle.
function riassuntoDiDettagli(elemento: HTMLElement): boolean {
  const padre = elemento.parentElement;
  return padre instanceof HTMLDetailsElement && padre.querySelector(":scope > summary") === elemento;
}

function visibile(elemento: HTMLElement): boolean {
  if (typeof elemento.checkVisibility === "function") {
    return elemento.checkVisibility({ visibilityProperty: true });
  }
  // Without layout (a DOM without rendering) the styles are all there is to go by.
  for (let e: HTMLElement | null = elemento; e; e = e.parentElement) {
    if (e.hidden) return false;
    const padre = e.parentElement;
    if (padre instanceof HTMLDetailsElement && !padre.open && !riassuntoDiDettagli(e)) return false;
    const stile = getComputedStyle(e);
    if (stile.display === "none" || stile.visibility === "hidden") return false;
  }
  return true;
}

export function elementiFocalizzabili(contenitore: HTMLElement): HTMLElement[] {
  return [...contenitore.querySelectorAll<HTMLElement>(FOCALIZZABILI)].filter(
    (e) =>
      e.getAttribute("tabindex") !== "-1" &&
      (e.tagName !== "SUMMARY" || riassuntoDiDettagli(e)) &&
      visibile(e),
  );
}

function elementoIniziale(contenitore: HTMLElement): HTMLElement | undefined {
  const segnato = contenitore.querySelector<HTMLElement>("[data-focus-iniziale]");
  if (segnato && visibile(segnato)) return segnato;
  return elementiFocalizzabili(contenitore)[0];
}

let ultimoFocus: WeakRef<HTMLElement> | null = null;

function suFocus(evento: FocusEvent): void {
  if (evento.target instanceof HTMLElement && evento.target !== document.body) {
    ultimoFocus = new WeakRef(evento.target);
  }
}

// From the page's start: the control that opens the first dialog has the focus before it.
if (typeof document !== "undefined") document.addEventListener("focusin", suFocus, true);

// The element that has the focus, or, when the focus fell back to the page's body, the one
// that had it last, while it is still on the page.
export function elementoConFocus(): HTMLElement | null {
  const attivo = document.activeElement;
  if (attivo instanceof HTMLElement && attivo !== document.body) return attivo;
  const ultimo = ultimoFocus?.deref();
  return ultimo?.isConnected ? ultimo : null;
}

// Runs a command that shows a native dialog, then gives the focus back to the control that had
// it last, unless the answer moved it elsewhere (into a dialog it opened).
export async function dopoDialogoNativo<T>(comando: () => Promise<T>): Promise<T> {
  try {
    return await comando();
  } finally {
    // A task later, once the caller has taken the answer and the page shows it: the control is
    // enabled again, or a dialog the answer opened has the focus.
    setTimeout(() => {
      const attivo = document.activeElement;
      if (!attivo || attivo === document.body) {
        const ultimo = elementoConFocus();
        if (ultimo) mettiFocusVisibile(ultimo);
      }
    }, 0);
  }
}

// Keys by their meaning, and by the physical key as well: this WebKitGTK reports a Shift+Tab
// with the key "Unidentified" (GTK's ISO_Left_Tab) and the code "Tab".
function eTab(evento: KeyboardEvent): boolean {
  return evento.key === "Tab" || evento.code === "Tab";
}

export function modaleAperta(): boolean {
  return voci.length > 0;
}

function inCima(): Voce | undefined {
  return voci[voci.length - 1];
}

// The control the dialog on top gives the focus to first; none without a dialog.
export function controlloInizialeInCima(): HTMLElement | undefined {
  const cima = inCima();
  return cima ? elementoIniziale(cima.elemento) : undefined;
}

function suTasto(evento: KeyboardEvent): void {
  const cima = inCima();
  if (!cima) return;
  if (evento.key === "Escape") {
    const annulla = cima.annulla();
    if (!annulla) return;
    evento.preventDefault();
    evento.stopImmediatePropagation();
    annulla();
    return;
  }
  if (!eTab(evento)) return;
  const elementi = elementiFocalizzabili(cima.elemento);
  if (elementi.length === 0) {
    evento.preventDefault();
    return;
  }
  const primo = elementi[0];
  const ultimo = elementi[elementi.length - 1];
  const attivo = document.activeElement;
  let prossimo: HTMLElement | undefined;
  if (!attivo || !cima.elemento.contains(attivo)) prossimo = evento.shiftKey ? ultimo : primo;
  else if (evento.shiftKey && attivo === primo) prossimo = ultimo;
  else if (!evento.shiftKey && attivo === ultimo) prossimo = primo;
  if (prossimo) {
    evento.preventDefault();
    prossimo.focus();
  }
}

let ascoltando = false;

// Puts a dialog on top and moves the focus into it; the function returned takes it off again.
// `annulla` answers the dialog's cancel action at the moment Escape is pressed, if it has one.
export function apriModale(
  elemento: HTMLElement,
  annulla: () => (() => void) | undefined = () => undefined,
): () => void {
  if (!ascoltando) {
    // Capture phase: the dialog on top sees the key before any handler of the page.
    document.addEventListener("keydown", suTasto, true);
    ascoltando = true;
  }
  const voce: Voce = { elemento, annulla, precedente: elementoConFocus() };
  // Called from a dialog's effect: reading the stack there must not make the effect depend on it.
  untrack(() => {
    voci = [...voci, voce];
  });
  // Shown as keyboard focus also when a click opened the dialog: the focus has moved to a place
  // the user has not chosen, and after a native file dialog nothing else would show it.
  const iniziale = elementoIniziale(elemento);
  if (iniziale) mettiFocusVisibile(iniziale);
  return () => {
    if (!untrack(() => voci.includes(voce))) return;
    untrack(() => {
      voci = voci.filter((v) => v !== voce);
    });
    const precedente = voce.precedente;
    if (precedente?.isConnected) {
      // Remembered also when it cannot take the focus now (disabled while the action it
      // started runs): the dialog that action opens gives the focus back to it.
      ultimoFocus = new WeakRef(precedente);
      precedente.focus();
      return;
    }
    const cima = inCima();
    const ritorno = cima ? elementoIniziale(cima.elemento) : undefined;
    if (ritorno) mettiFocusVisibile(ritorno);
  };
}
