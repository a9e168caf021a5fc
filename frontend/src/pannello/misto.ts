// A check box's mixed state, which has no attribute of its own: set as a property.
export function misto(casella: HTMLInputElement, valore: boolean) {
  casella.indeterminate = valore;
  return {
    update(nuovo: boolean) {
      casella.indeterminate = nuovo;
    },
  };
}

// A click on a decision's box changes nothing by itself: the box shows what the backend answers.
export function senzaCambiare(evento: Event): void {
  evento.preventDefault();
  evento.stopPropagation();
}
