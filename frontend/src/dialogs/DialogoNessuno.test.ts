import { screen } from "@testing-library/dom";
import { cleanup, render } from "@testing-library/svelte";
import { afterEach, beforeEach, describe, expect, it } from "vitest";

import { vistaBlocco } from "../state/vistaBlocco.svelte";
import { lingua } from "../testi/lingua.svelte";
import DialogoNessuno from "./DialogoNessuno.svelte";

beforeEach(() => {
  lingua.corrente = "it";
});

afterEach(() => {
  cleanup();
  vistaBlocco.ingressoNessuno = null;
});

const descrizione = () => {
  const dialogo = screen.getByRole("dialog");
  return document.getElementById(dialogo.getAttribute("aria-describedby") ?? "")?.textContent?.trim();
};

describe("the dialog of an intake that took nothing in", () => {
  it("announces the list of what it left out, and why", () => {
    vistaBlocco.ingressoNessuno = {
      non_trattati: [{ origine: "note.txt", motivo: "tipo_non_riconosciuto", dettaglio: null }],
      residui: 0,
    };
    render(DialogoNessuno);
    expect(descrizione()).toBe("Non ho aperto niente. Ecco cosa non ho trattato e perché:");
    expect(screen.getAllByRole("listitem").map((voce) => voce.textContent?.trim())).toEqual([
      "note.txt — tipo di file non riconosciuto",
    ]);
  });

  it.each([
    ["it", "Non ho aperto niente: non c'era nessun PDF né foto da trattare."],
    ["de", "Ich habe nichts geöffnet: Es war kein PDF und kein Foto zu bearbeiten."],
    ["fr", "Je n'ai rien ouvert\u00a0: il n'y avait aucun PDF ni aucune photo à traiter."],
    ["en", "I opened nothing: there was no PDF and no photo to handle."],
  ] as const)("with nothing left out (an empty archive) says in %s that nothing was there", (codice, atteso) => {
    lingua.corrente = codice;
    vistaBlocco.ingressoNessuno = { non_trattati: [], residui: 0 };
    render(DialogoNessuno);
    expect(descrizione()).toBe(atteso);
    expect(screen.queryByRole("list")).toBeNull();
  });

  it("with only system files skipped, counts them below that sentence", () => {
    vistaBlocco.ingressoNessuno = { non_trattati: [], residui: 1 };
    render(DialogoNessuno);
    expect(descrizione()).toBe("Non ho aperto niente: non c'era nessun PDF né foto da trattare.");
    expect(screen.getByText("1 file di sistema ignorato (.DS_Store, Thumbs.db…)")).toBeTruthy();
  });
});
