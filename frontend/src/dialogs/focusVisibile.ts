// After a native dialog the focus must be seen even when the mouse was used before: the
// browser's own rule keeps the ring hidden then, and in this WebKitGTK the `focusVisible`
// option of focus() did not show it (the export report's close button after the save dialog).
// An attribute draws the ring instead, until the control loses the focus.

export const ATTRIBUTO_FOCUS_MOSTRATO = "data-focus-mostrato";

function togliSegno(this: HTMLElement): void {
  this.removeAttribute(ATTRIBUTO_FOCUS_MOSTRATO);
}

// Focuses `elemento` and draws its ring whatever the last input was.
export function mettiFocusVisibile(elemento: HTMLElement): void {
  elemento.setAttribute(ATTRIBUTO_FOCUS_MOSTRATO, "");
  elemento.addEventListener("blur", togliSegno, { once: true });
  elemento.focus({ focusVisible: true } as FocusOptions);
  if (document.activeElement !== elemento) togliSegno.call(elemento);
}

