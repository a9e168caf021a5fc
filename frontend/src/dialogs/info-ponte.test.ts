import { screen } from "@testing-library/dom";
import { render } from "@testing-library/svelte";
import { afterEach, expect, it, vi } from "vitest";

import { lingua } from "../testi/lingua.svelte";
import DialogoInfo from "./DialogoInfo.svelte";

afterEach(() => {
  vi.unstubAllGlobals();
});

// Through the real bridge: the notices arrive as the backend writes them, a JSON string with
// escaped line feeds, quotes and backslashes and raw UTF-8, and reach the page unchanged.
it("the notices survive the JSON round trip to the dialog", async () => {
  lingua.corrente = "it";
  const licenze = 'Velocarta\n\nStadt Köln «Genève» — “x” \\ \t€\n\u2028fine\n';
  const corpo = new TextEncoder().encode(
    JSON.stringify({ version: "0.1.0", pdfium: "chromium/7834", licenze }),
  );
  vi.stubGlobal("fetch", async () =>
    new Response(corpo, { status: 200, headers: { "Content-Type": "application/json" } }),
  );
  render(DialogoInfo);
  const pre = await vi.waitFor(() => {
    const trovato = document.querySelector("pre");
    if (!trovato) throw new Error("not yet");
    return trovato;
  });
  expect(pre.textContent).toBe(licenze);
  expect(screen.getByText("chromium/7834")).toBeTruthy();
});
