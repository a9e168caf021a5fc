// The guide and the about dialog are opened from the toolbar, the empty state and the footer;
// each dialog reads its flag and clears it when it closes.
export const dialoghi = $state({ guida: false, info: false });

export function apriGuida(): void {
  dialoghi.guida = true;
}

export function apriInfo(): void {
  dialoghi.info = true;
}
