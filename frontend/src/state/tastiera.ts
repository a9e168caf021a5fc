// The document screen's keyboard: one listener for the whole page. The page view may take a key
// first (Escape and Enter of a text choice); nothing here acts while a modal dialog is open.
import { modaleAperta } from "../dialogs/pilaModale.svelte";
import { annullaUltima, removeRedaction, setModo, setZoom, zoomMeno, zoomPiu } from "./coperture";
import { vistaDocumento } from "./vistaDocumento.svelte";

type Precedenza = (evento: KeyboardEvent) => boolean;

let precedenza: Precedenza | null = null;

// The page view's own handler: it answers true when it took the key. The function returned
// removes it.
export function prendiPrima(gestore: Precedenza): () => void {
  precedenza = gestore;
  return () => {
    if (precedenza === gestore) precedenza = null;
  };
}

export function inUnCampo(evento: KeyboardEvent): boolean {
  const bersaglio = evento.target;
  return (
    bersaglio instanceof HTMLInputElement ||
    bersaglio instanceof HTMLSelectElement ||
    bersaglio instanceof HTMLTextAreaElement
  );
}

export function tastoDocumento(evento: KeyboardEvent): void {
  if (modaleAperta()) return;
  if (precedenza?.(evento)) return;
  const v = vistaDocumento;
  const campo = inUnCampo(evento);
  if ((evento.key === "Delete" || evento.key === "Backspace") && v.selectedRedactionId !== null) {
    if (!campo) {
      evento.preventDefault();
      void removeRedaction(v.selectedRedactionId);
    }
    return;
  }
  if (!v.document) return;
  if ((evento.ctrlKey || evento.metaKey) && !evento.altKey) {
    const tasto = evento.key;
    if (tasto === "=" || tasto === "+") {
      evento.preventDefault();
      zoomPiu();
    } else if (tasto === "-" || tasto === "_") {
      evento.preventDefault();
      zoomMeno();
    } else if (tasto === "0") {
      evento.preventDefault();
      setZoom(1);
    } else if ((tasto === "z" || tasto === "Z") && !evento.shiftKey && !campo) {
      // In a field the key stays the field's own undo of its text.
      evento.preventDefault();
      void annullaUltima();
    }
    return;
  }
  if (evento.ctrlKey || evento.metaKey || evento.altKey || campo) return;
  switch (evento.key) {
    case "Escape":
    case "v":
    case "V":
      setModo("seleziona");
      break;
    case "r":
    case "R":
      setModo("area");
      break;
    case "t":
    case "T":
      setModo("testo");
      break;
  }
}
