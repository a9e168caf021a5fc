import { untrack } from "svelte";

// The stack of open modal dialogs. The top one takes the keyboard first: Escape runs its cancel
// action, Tab and Shift+Tab cycle through its focusable elements. Closing a dialog gives the
// focus back to the element that had it before, or to the dialog now on top.

interface Voce {
  elemento: HTMLElement;
  annulla: () => (() => void) | undefined;
  precedente: Element | null;
}

let voci = $state.raw<Voce[]>([]);

const FOCALIZZABILI = [
  "a[href]",
  "button:not([disabled])",
  "input:not([disabled])",
  "select:not([disabled])",
  "textarea:not([disabled])",
  "[tabindex]",
].join(",");

function visibile(elemento: HTMLElement): boolean {
  if (typeof elemento.checkVisibility === "function") {
    return elemento.checkVisibility({ visibilityProperty: true });
  }
  // Without layout (a DOM without rendering) the styles are all there is to go by.
  for (let e: HTMLElement | null = elemento; e; e = e.parentElement) {
    if (e.hidden) return false;
    const stile = getComputedStyle(e);
    if (stile.display === "none" || stile.visibility === "hidden") return false;
  }
  return true;
}

export function elementiFocalizzabili(contenitore: HTMLElement): HTMLElement[] {
  return [...contenitore.querySelectorAll<HTMLElement>(FOCALIZZABILI)].filter(
    (e) => e.getAttribute("tabindex") !== "-1" && visibile(e),
  );
}

function elementoIniziale(contenitore: HTMLElement): HTMLElement | undefined {
  const segnato = contenitore.querySelector<HTMLElement>("[data-focus-iniziale]");
  if (segnato && visibile(segnato)) return segnato;
  return elementiFocalizzabili(contenitore)[0];
}

export function modaleAperta(): boolean {
  return voci.length > 0;
}

function inCima(): Voce | undefined {
  return voci[voci.length - 1];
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
  if (evento.key !== "Tab") return;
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
  const voce: Voce = { elemento, annulla, precedente: document.activeElement };
  // Called from a dialog's effect: reading the stack there must not make the effect depend on it.
  untrack(() => {
    voci = [...voci, voce];
  });
  elementoIniziale(elemento)?.focus();
  return () => {
    if (!untrack(() => voci.includes(voce))) return;
    untrack(() => {
      voci = voci.filter((v) => v !== voce);
    });
    const precedente = voce.precedente;
    if (precedente instanceof HTMLElement && precedente.isConnected && precedente !== document.body) {
      precedente.focus();
      return;
    }
    const cima = inCima();
    if (cima) elementoIniziale(cima.elemento)?.focus();
  };
}
