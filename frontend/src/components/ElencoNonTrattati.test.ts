import { screen } from "@testing-library/dom";
import { fireEvent, render } from "@testing-library/svelte";
import { flushSync } from "svelte";
import { beforeEach, describe, expect, it } from "vitest";

import { lingua } from "../testi/lingua.svelte";
import type { VoceNonTrattata } from "../state/tipi";
import ElencoNonTrattati from "./ElencoNonTrattati.svelte";

const voci = (quante: number, prefisso = "Cartella/f"): VoceNonTrattata[] =>
  Array.from({ length: quante }, (_, i) => ({
    origine: `${prefisso}${i}.txt`,
    motivo: "tipo_non_riconosciuto",
    dettaglio: null,
  }));

const elementi = () => screen.queryAllByRole("listitem");

beforeEach(() => {
  lingua.corrente = "it";
});

describe("the list of items not taken in", () => {
  it("shows a short list whole, with nothing more to open", () => {
    render(ElencoNonTrattati, { voci: voci(3), residui: 2 });
    expect(elementi().map((e) => e.textContent?.trim())).toEqual([
      "Cartella/f0.txt — tipo di file non riconosciuto",
      "Cartella/f1.txt — tipo di file non riconosciuto",
      "Cartella/f2.txt — tipo di file non riconosciuto",
    ]);
    expect(screen.queryByRole("button", { name: "Mostra altre" })).toBeNull();
    expect(screen.getByText("2 file di sistema ignorati (.DS_Store, Thumbs.db…)")).toBeTruthy();
  });

  it("of 50,000 items renders the first ones and counts the rest, then opens more on request", async () => {
    const { rerender } = render(ElencoNonTrattati, { voci: voci(50_000), residui: 0 });
    expect(elementi()).toHaveLength(200);
    expect(elementi()[199].textContent).toContain("Cartella/f199.txt");
    expect(screen.getByText(/… e ancora 49800 voci non mostrate qui/)).toBeTruthy();

    await fireEvent.click(screen.getByRole("button", { name: "Mostra altre" }));
    expect(elementi()).toHaveLength(1200);
    expect(screen.getByText(/… e ancora 48800 voci non mostrate qui/)).toBeTruthy();

    // A new intake's list starts again from its first items.
    await rerender({ voci: voci(201, "Altra/g"), residui: 0 });
    flushSync();
    expect(elementi()).toHaveLength(200);
    expect(screen.getByText(/… e ancora 1 voce non mostrata qui/)).toBeTruthy();
  });
});
