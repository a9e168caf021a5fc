import { screen, within } from "@testing-library/dom";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("./bridge/ponte", () => import("./bridge/ponteRegistrato"));

type Ponte = typeof import("./bridge/ponteRegistrato");
let ponte: Ponte;
let vista: typeof import("./state/vistaDocumento.svelte");
let modifiche: typeof import("./state/modifiche.svelte");
let ingresso: typeof import("./state/vistaIngresso.svelte");
let blocco: typeof import("./state/vistaBlocco.svelte");
let lingua: typeof import("./testi/lingua.svelte");
let flushSync: () => void;
// Testing Library's render and events come fresh with each reset, so they drive the same Svelte
// runtime as the components under test.
let biblioteca: typeof import("@testing-library/svelte");
let fireEvent: typeof import("@testing-library/svelte").fireEvent;

const documento = (extra: object = {}) => ({
  id: "d",
  file_name: "Verfügung 2024-117 mit einem sehr langen Namen.pdf",
  pages: [
    { index: 0, width_pt: 595, height_pt: 842 },
    { index: 1, width_pt: 595, height_pt: 842 },
  ],
  ...extra,
});

const fatto = () => new Promise((r) => setTimeout(r, 0));

async function mostra() {
  const App = (await import("./App.svelte")).default;
  return biblioteca.render(App);
}

beforeEach(async () => {
  vi.resetModules();
  ponte = (await import("./bridge/ponte")) as unknown as Ponte;
  ponte.azzera();
  vista = await import("./state/vistaDocumento.svelte");
  modifiche = await import("./state/modifiche.svelte");
  ingresso = await import("./state/vistaIngresso.svelte");
  blocco = await import("./state/vistaBlocco.svelte");
  lingua = await import("./testi/lingua.svelte");
  lingua.lingua.corrente = "it";
  ({ flushSync } = await import("svelte"));
  biblioteca = await import("@testing-library/svelte");
  fireEvent = biblioteca.fireEvent;
});

afterEach(() => {
  biblioteca.cleanup();
  localStorage.clear();
});

describe("the start screen", () => {
  it("shows the empty state; the open button calls the intake and shows its failure", async () => {
    await mostra();
    expect(screen.getByText("Nessun documento aperto")).toBeTruthy();
    expect(screen.getByText("Nessun documento aperto.")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Chiudi documento" })).toHaveProperty("disabled", true);
    await fireEvent.click(screen.getByRole("button", { name: "Apri PDF…" }));
    await fatto();
    expect(ponte.chiamate).toEqual([{ comando: "apri_ingresso", argomenti: { lingua: "it" } }]);
    expect(screen.getByRole("alert").textContent).toContain("Errore sconosciuto.");
  });

  it("with unexported changes the open button asks first; «Torna al documento» shows no file dialog", async () => {
    vista.vistaDocumento.document = documento();
    modifiche.segnaModifica();
    await mostra();
    await fireEvent.click(screen.getByRole("button", { name: "Apri PDF…" }));
    const dialogo = screen.getByRole("alertdialog", { name: "Ci sono modifiche non esportate" });
    await fireEvent.click(within(dialogo).getByRole("button", { name: "Torna al documento" }));
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(ponte.nomi().filter((n) => n !== "render_page")).toEqual([]);
  });

  it("the running notice shows while an intake runs, and «Ferma» stops it", async () => {
    await mostra();
    ingresso.vistaIngresso.inCorso = true;
    flushSync();
    await fireEvent.click(screen.getByRole("button", { name: "Ferma" }));
    expect(screen.getByRole("status").textContent).toContain("Sto aprendo i file…");
    expect(ponte.nomi()).toEqual(["ingresso_ferma"]);
  });

  it("the drop zone names the batch while the batch screen is open, above its dialog", async () => {
    const { container } = await mostra();
    ingresso.vistaIngresso.trascinando = true;
    flushSync();
    expect(screen.getByText("Rilascia qui PDF, foto, cartelle o file ZIP")).toBeTruthy();
    blocco.vistaBlocco.aperto = true;
    flushSync();
    expect(screen.getByText("Rilascia qui per aggiungerli al blocco")).toBeTruthy();
    const strati = [...container.children].map((e) => e.className);
    expect(strati.at(-1)).toBe("zona-rilascio");
  });
});

describe("the document screen", () => {
  it("names the file with its pages and shows both notices above the export note", async () => {
    vista.vistaDocumento.document = documento({ firmato: true, troncato: true });
    await mostra();
    expect(screen.getByText("Documento · 2 pagine")).toBeTruthy();
    expect(screen.getByTitle(documento().file_name)).toBeTruthy();
    const avvisi = [...document.querySelectorAll(".avvisi-documento p")].map((p) => p.textContent);
    expect(avvisi).toEqual([
      "Questo PDF ha una firma digitale: l'export la rimuove.",
      "Il PDF sembra incompleto o danneggiato: controlla il risultato.",
      "L'export trasforma ogni pagina in un'immagine: il testo del PDF esportato non sarà selezionabile.",
    ]);
  });

  const report = (misura_valida: boolean, zone_segnalate: number) => ({
    misura_valida,
    zone_segnalate,
    pagine: 2,
    pagine_fallite: 0,
    zone: [],
  });
  it.each([
    { report: report(false, 3), titolo: null, perche: "a measure that is not valid" },
    { report: report(true, 0), titolo: null, perche: "no zone" },
    { report: report(true, 1), titolo: "Questo PDF contiene un'area coperta con del testo leggibile sotto", perche: "one zone" },
    { report: report(true, 3), titolo: "Questo PDF contiene 3 aree coperte con del testo leggibile sotto", perche: "three zones" },
  ])("the preflight banner with $perche", async ({ report, titolo }) => {
    vista.vistaDocumento.document = documento();
    vista.vistaDocumento.preflight = { stato: "fatto", report };
    await mostra();
    const banner = document.querySelector(".banner-prevolo");
    expect(banner?.querySelector(".banner-titolo")?.textContent ?? null).toBe(titolo);
    if (banner) {
      await fireEvent.click(within(banner as HTMLElement).getByRole("button", { name: "Chiudi avviso" }));
      expect(document.querySelector(".banner-prevolo")).toBeNull();
    }
  });

  it("the progress line follows the open document's record only", async () => {
    const { registra } = await import("./state/avanzamentiDocumento.svelte");
    vista.vistaDocumento.document = documento();
    vista.vistaDocumento.isDetecting = true;
    await mostra();
    expect(screen.getByText("Ricerca in corso…")).toBeTruthy();
    registra({ id_documento: "altro", fase: "ocr", pagina: 1, pagine: 4 });
    flushSync();
    expect(screen.getByText("Ricerca in corso…")).toBeTruthy();
    registra({ id_documento: "d", fase: "ocr", pagina: 7, pagine: 5 });
    flushSync();
    expect(screen.getByText("Lettura della scansione: 5 di 5 pagine")).toBeTruthy();
  });

  it("the batch notice offers the way back while the document's row is not exported", async () => {
    vista.vistaDocumento.document = documento();
    const riga = (stato: string) => ({ id: 1, nome: "a.pdf", stato, motivi: [], errore: null, id_documento: "d", firmato: false, uscita: null, origine: "a.pdf", da_foto: false });
    blocco.vistaBlocco.blocco = { righe: [riga("fermo")], non_trattati: [], residui: 0 } as never;
    await mostra();
    expect(screen.getByText("Documento del gruppo: controlla le pagine, poi premi Esporta.")).toBeTruthy();
    await fireEvent.click(screen.getByRole("button", { name: "Torna al gruppo" }));
    expect(ponte.chiamate.filter((c) => c.comando !== "render_page")).toEqual([{ comando: "blocco_stato", argomenti: { lingua: "it" } }]);
    blocco.vistaBlocco.blocco = { righe: [riga("esportato_a_mano")], non_trattati: [], residui: 0 } as never;
    flushSync();
    expect(screen.queryByText("Torna al gruppo")).toBeNull();
  });
});

describe("the language", () => {
  it("a choice redraws the texts, the error bar included, and is stored", async () => {
    vista.mostraErrore({ category: "sessione", code: "documento_sconosciuto", message: "m" });
    await mostra();
    expect(screen.getByRole("alert").textContent).toContain("Il documento non è aperto.");
    await fireEvent.change(screen.getByRole("combobox", { name: "Lingua" }), { target: { value: "fr" } });
    expect(screen.getByRole("alert").textContent).toContain("Le document n'est pas ouvert.");
    expect(screen.getByRole("button", { name: "Ouvrir un PDF…" })).toBeTruthy();
    expect(localStorage.getItem("velocarta.lingua")).toBe("fr");
    await fireEvent.click(screen.getByRole("button", { name: "Fermer l'avis" }));
    expect(screen.queryByRole("alert")).toBeNull();
  });
});

describe("the password dialog", () => {
  it("a wrong password keeps the dialog with its text and the typed password", async () => {
    ponte.rifiuta("open_document_with_password", {
      category: "password",
      code: "password_errata",
      message: "password errata",
    });
    vista.apriPassword({ category: "password", code: "password_richiesta", message: "m" });
    await mostra();
    const dialogo = screen.getByRole("dialog", { name: "Password del PDF" });
    const campo = within(dialogo).getByLabelText("Password") as HTMLInputElement;
    const apri = within(dialogo).getByRole("button", { name: "Apri" });
    expect(document.activeElement).toBe(campo);
    expect(apri).toHaveProperty("disabled", true);
    await fireEvent.submit(campo.form!);
    expect(ponte.chiamate).toEqual([]);
    await fireEvent.input(campo, { target: { value: "segreta" } });
    await fireEvent.click(apri);
    await fatto();
    expect(ponte.argomentiDi("open_document_with_password")).toEqual([{ password: "segreta" }]);
    expect(within(dialogo).getByRole("alert").textContent).toBe(
      "Password errata: il documento non si è aperto.",
    );
    expect(campo.value).toBe("segreta");
  });

  it("Escape cancels it and tells the backend to forget the document", async () => {
    ponte.rispondi("annulla_password", null);
    vista.apriPassword({ category: "password", code: "password_richiesta", message: "m" });
    await mostra();
    await fireEvent.keyDown(document.activeElement!, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(ponte.nomi()).toEqual(["annulla_password"]);
  });

  it("while opening, the buttons are disabled and Escape does nothing", async () => {
    vista.apriPassword({ category: "password", code: "password_richiesta", message: "m" });
    vista.vistaDocumento.isOpening = true;
    await mostra();
    const dialogo = screen.getByRole("dialog");
    expect(within(dialogo).getByRole("button", { name: "Annulla" })).toHaveProperty("disabled", true);
    expect(within(dialogo).getByRole("button", { name: "Apertura…" })).toHaveProperty("disabled", true);
    await fireEvent.keyDown(document.activeElement!, { key: "Escape" });
    expect(screen.getByRole("dialog")).toBeTruthy();
    expect(ponte.chiamate).toEqual([]);
  });
});

describe("closing the document", () => {
  // The close button is disabled once the document is gone: the focus goes to the start
  // screen's first control, also when the unsaved-changes dialog stood in between.
  it.each([{ modificato: false }, { modificato: true }])(
    "gives the focus to the open button (changed: $modificato)",
    async ({ modificato }) => {
      vista.vistaDocumento.document = documento();
      if (modificato) modifiche.segnaModifica();
      ponte.rispondi("close_document", null);
      await mostra();
      const chiudi = screen.getByRole("button", { name: "Chiudi documento" }) as HTMLButtonElement;
      chiudi.focus();
      await fireEvent.click(chiudi);
      if (modificato) {
        const procedi = within(screen.getByRole("alertdialog")).getByRole("button", { name: "Chiudi senza esportare" });
        procedi.focus();
        await fireEvent.click(procedi);
      }
      await fatto();
      flushSync();
      await fatto();
      expect(ponte.argomentiDi("close_document")).toEqual([{ documentId: "d" }]);
      expect(chiudi.disabled).toBe(true);
      expect(document.activeElement).toBe(screen.getByRole("button", { name: "Apri PDF…" }));
    },
  );
});

describe("the modal frame", () => {
  it("Tab and Escape act on the top dialog only, and the focus goes back", async () => {
    ponte.rispondi("annulla_password", null);
    await mostra();
    const opener = screen.getByRole("button", { name: "Come funziona" });
    opener.focus();
    vista.vistaDocumento.confermaPendente = () => {};
    flushSync();
    const sotto = screen.getByRole("alertdialog");
    const torna = within(sotto).getByRole("button", { name: "Torna al documento" });
    expect(document.activeElement).toBe(torna);
    // The ring is drawn whatever the last input was, until the control loses the focus.
    expect(torna.hasAttribute("data-focus-mostrato")).toBe(true);

    vista.apriPassword({ category: "password", code: "password_richiesta", message: "m" });
    flushSync();
    const sopra = screen.getByRole("dialog", { name: "Password del PDF" });
    const campo = within(sopra).getByLabelText("Password");
    const annulla = within(sopra).getByRole("button", { name: "Annulla" });
    expect(document.activeElement).toBe(campo);
    await fireEvent.keyDown(campo, { key: "Tab", shiftKey: true });
    expect(document.activeElement).toBe(annulla);
    await fireEvent.keyDown(annulla, { key: "Tab" });
    expect(document.activeElement).toBe(campo);
    expect(torna.hasAttribute("data-focus-mostrato")).toBe(false);
    torna.focus();
    await fireEvent.keyDown(torna, { key: "Tab" });
    expect(document.activeElement).toBe(campo);

    await fireEvent.keyDown(campo, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByRole("alertdialog")).toBeTruthy();
    expect(document.activeElement).toBe(torna);

    await fireEvent.keyDown(torna, { key: "Escape" });
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(document.activeElement).toBe(opener);
  });

  // This WebKitGTK sends a real Shift+Tab as the key "Unidentified" with the code "Tab".
  it("takes the Tab key by its code too, and reaches a disclosure's summary", async () => {
    const { apriModale } = await import("./dialogs/pilaModale.svelte");
    await mostra();
    const finestra = document.createElement("div");
    finestra.innerHTML =
      "<button>primo</button><details><summary>Dettagli</summary><button>dentro</button></details>";
    document.body.append(finestra);
    const chiudi = apriModale(finestra);
    const [primo] = finestra.querySelectorAll("button");
    const riassunto = finestra.querySelector("summary") as HTMLElement;
    expect(document.activeElement).toBe(primo);
    await fireEvent.keyDown(primo, { key: "Unidentified", code: "Tab", shiftKey: true });
    expect(document.activeElement).toBe(riassunto);
    await fireEvent.keyDown(riassunto, { key: "Unidentified", code: "Tab" });
    expect(document.activeElement).toBe(primo);
    chiudi();
    finestra.remove();
  });

  it("a dialog with nothing focusable swallows Tab", async () => {
    const { apriModale } = await import("./dialogs/pilaModale.svelte");
    await mostra();
    const vuoto = document.createElement("div");
    document.body.append(vuoto);
    const chiudi = apriModale(vuoto);
    const premuto = new KeyboardEvent("keydown", { key: "Tab", bubbles: true, cancelable: true });
    document.body.dispatchEvent(premuto);
    expect(premuto.defaultPrevented).toBe(true);
    chiudi();
    vuoto.remove();
  });
});
