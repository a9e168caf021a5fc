import { afterEach, describe, expect, it } from "vitest";

import { focusDopo, focusPerso } from "./focusSeguente";

function bottoni(...nomi: string[]): HTMLButtonElement[] {
  return nomi.map((nome) => {
    const b = document.createElement("button");
    b.textContent = nome;
    document.body.append(b);
    return b;
  });
}

afterEach(() => {
  document.body.replaceChildren();
});

describe("the focus after a piece of work", () => {
  it("goes from a disabled control to the first candidate that can take it, with its ring when asked", async () => {
    const [premuto, spento, staccato, prossimo] = bottoni("premuto", "spento", "staccato", "prossimo");
    premuto.focus();
    premuto.disabled = true;
    spento.disabled = true;
    staccato.remove();
    expect(focusPerso()).toBe(true);
    await focusDopo(() => [null, spento, staccato, prossimo], { visibile: true });
    expect(document.activeElement).toBe(prossimo);
    expect(prossimo.hasAttribute("data-focus-mostrato")).toBe(true);
  });

  it("stays where the user moved it meanwhile", async () => {
    const [altrove, prossimo] = bottoni("altrove", "prossimo");
    altrove.focus();
    expect(focusPerso()).toBe(false);
    await focusDopo(() => [prossimo]);
    expect(document.activeElement).toBe(altrove);
  });
});
