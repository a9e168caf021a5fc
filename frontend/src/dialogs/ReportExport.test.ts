import { screen, within } from "@testing-library/dom";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { reportProva, verifica } from "../state/reportProva";

vi.mock("../bridge/ponte", () => import("../bridge/ponteRegistrato"));

type Ponte = typeof import("../bridge/ponteRegistrato");
let ponte: Ponte;
let vista: typeof import("../state/vistaDocumento.svelte");
let flushSync: () => void;
let biblioteca: typeof import("@testing-library/svelte");
let fireEvent: typeof import("@testing-library/svelte").fireEvent;

const report = reportProva;

const bottone = (nome: string) => screen.getByRole("button", { name: nome }) as HTMLButtonElement;
const fatto = () => new Promise((r) => setTimeout(r, 0));

beforeEach(async () => {
  vi.resetModules();
  ponte = (await import("../bridge/ponte")) as unknown as Ponte;
  ponte.azzera();
  ponte.rispondi("render_page", () => new Promise(() => {}));
  ponte.rispondi("page_words", () => new Promise(() => {}));
  vista = await import("../state/vistaDocumento.svelte");
  (await import("../testi/lingua.svelte")).lingua.corrente = "it";
  ({ flushSync } = await import("svelte"));
  biblioteca = await import("@testing-library/svelte");
  fireEvent = biblioteca.fireEvent;
  const App = (await import("../App.svelte")).default;
  biblioteca.render(App);
});

afterEach(() => {
  biblioteca.cleanup();
});

function apri() {
  vista.mettiDocumento({ id: "d", file_name: "atto.pdf", pages: [{ index: 0, width_pt: 595, height_pt: 842 }] });
  flushSync();
}

describe("the export button", () => {
  it("is off without a document and during the analysis; reads its running state", () => {
    expect(bottone("Esporta…").disabled).toBe(true);
    apri();
    vista.vistaDocumento.isDetecting = true;
    flushSync();
    expect(bottone("Esporta…").disabled).toBe(true);
    vista.vistaDocumento.isDetecting = false;
    vista.vistaDocumento.isExporting = true;
    flushSync();
    expect(bottone("Export in corso…").disabled).toBe(true);
  });

  it("asks first, returning the focus to itself, and exports when told to", async () => {
    apri();
    vista.vistaDocumento.pagesOcr = [1];
    flushSync();
    const esporta = bottone("Esporta…");
    esporta.focus();
    await fireEvent.click(esporta);
    const dialogo = screen.getByRole("alertdialog");
    expect(within(dialogo).getByRole("heading").textContent).toBe("Pagine lette con il riconoscimento del testo");
    // Its paragraphs are the dialog's description, read out with its title.
    const descrizione = document.getElementById(dialogo.getAttribute("aria-describedby") ?? "");
    expect(descrizione?.textContent).toContain("La pagina 1 è una scansione");
    expect(document.activeElement).toBe(bottone("Torna al documento"));
    await fireEvent.keyDown(document.activeElement!, { key: "Escape" });
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(document.activeElement).toBe(esporta);
    expect(ponte.nomi()).not.toContain("export_document");

    ponte.rispondi("export_document", report());
    await fireEvent.click(esporta);
    await fireEvent.click(bottone("Esporta comunque"));
    await fatto();
    flushSync();
    expect(ponte.argomentiDi("export_document")).toEqual([{ documentId: "d", dpi: 200, suffisso: "-redatto", lingua: "it" }]);
    expect(screen.getByRole("dialog", { name: "Report dell'export" })).toBeTruthy();
  });

  // The native save dialog takes the focus from the page, and the button is disabled while the
  // export runs: the page's body is left with it.
  it("after the save dialog the focus is back on the button, or in the report that opened", async () => {
    apri();
    const esporta = bottone("Esporta…");
    const rispondi = ponte.sospesa();
    ponte.rispondi("export_document", () => rispondi.promessa);
    esporta.focus();
    await fireEvent.click(esporta);
    esporta.blur();
    rispondi.risolvi(null);
    await fatto();
    await fatto();
    expect(document.activeElement).toBe(esporta);

    ponte.rispondi("export_document", report());
    await fireEvent.click(esporta);
    esporta.blur();
    await fatto();
    await fatto();
    const chiudi = within(screen.getByRole("dialog", { name: "Report dell'export" })).getByRole("button", {
      name: "Chiudi",
    });
    expect(document.activeElement).toBe(chiudi);
    await fireEvent.keyDown(chiudi, { key: "Escape" });
    expect(document.activeElement).toBe(esporta);
  });

  it("the resolution is chosen in the side column", async () => {
    apri();
    const scelta = screen.getByRole("combobox", { name: "DPI export" }) as HTMLSelectElement;
    expect(scelta.value).toBe("200");
    await fireEvent.change(scelta, { target: { value: "300" } });
    expect(vista.vistaDocumento.dpi).toBe(300);
  });
});

describe("the report", () => {
  it("a passed check: the summary, the details folded, every flag marked good", () => {
    apri();
    vista.vistaDocumento.exportReport = report({ nome_ripulito: true });
    flushSync();
    const dialogo = screen.getByRole("dialog", { name: "Report dell'export" });
    expect(within(dialogo).getByRole("heading", { level: 2 }).textContent).toBe("PDF esportato");
    const [riepilogo] = dialogo.querySelectorAll(".export-summary");
    expect([...riepilogo.children].map((e) => e.textContent)).toEqual([
      "File", "atto-redatto.pdf", "Salvato in", "/home/u/Atti", "Pagine", "1", "Dimensione", "1.0 MB",
    ]);
    expect(dialogo.textContent).toContain("Il nome del file conteneva dati personali: li ho sostituiti.");
    expect(dialogo.querySelector("details")?.open).toBe(false);
    expect(dialogo.textContent).toContain("3 redazioni richieste, 2 dipinte");
    const voci = [...dialogo.querySelectorAll(".verifica li")].map((e) => e.textContent?.trim());
    expect(voci).toHaveLength(10);
    // Each check's result is said in words too, for those who do not see the mark.
    expect(voci[0]).toBe("✓ Informazioni documento: assente");
    expect(voci[9]).toBe("✓ Struttura vietata: assente");
  });

  it("a failed check: its own title, the details open, the bad flags marked", () => {
    apri();
    vista.vistaDocumento.exportReport = report({ directory: "", verification: verifica(true) });
    flushSync();
    const dialogo = screen.getByRole("dialog", { name: "Report dell'export" });
    expect(within(dialogo).getByRole("heading", { level: 2 }).textContent).toBe("Verifica strutturale fallita");
    expect(dialogo.querySelector("details")?.open).toBe(true);
    expect(dialogo.textContent).not.toContain("Salvato in");
    expect(dialogo.querySelector('[data-voce="has_annotations"] .segno-ko')?.textContent).toBe("✗");
    expect(dialogo.querySelector('[data-voce="has_annotations"]')?.textContent?.trim()).toBe(
      "✗ Annotazioni: presente",
    );
    expect(dialogo.querySelector('[data-voce="has_forms"] .segno-ok')?.textContent).toBe("✓");
  });

  it("a failed reveal shows inside the dialog; the backdrop closes it", async () => {
    apri();
    vista.vistaDocumento.exportReport = report();
    flushSync();
    ponte.rifiuta("mostra_export", { category: "export", code: "mostra_non_trovato", message: "m" });
    await fireEvent.click(bottone("Mostra nella cartella"));
    await fatto();
    expect(ponte.argomentiDi("mostra_export")).toEqual([{ documentId: "d" }]);
    expect(screen.getByRole("alert").textContent).toBe(
      "Il file esportato non c'è più nella cartella: è stato spostato o eliminato.",
    );
    expect(vista.vistaDocumento.errorMessage).toBeNull();
    await fireEvent.click(screen.getByRole("dialog", { name: "Report dell'export" }));
    expect(vista.vistaDocumento.exportReport).not.toBeNull();
    await fireEvent.click(document.querySelector(".sfondo-modale")!);
    expect(vista.vistaDocumento.exportReport).toBeNull();
  });
});
