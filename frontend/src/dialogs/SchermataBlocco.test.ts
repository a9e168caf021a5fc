import { screen } from "@testing-library/dom";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { riga, vistaRicevuta } from "../state/righeProva";

vi.mock("../bridge/ponte", () => import("../bridge/ponteRegistrato"));

type Ponte = typeof import("../bridge/ponteRegistrato");
let ponte: Ponte;
let blocco: typeof import("../state/vistaBlocco.svelte");
let vista: typeof import("../state/vistaDocumento.svelte");
let flushSync: () => void;
let biblioteca: typeof import("@testing-library/svelte");
let fireEvent: typeof import("@testing-library/svelte").fireEvent;

const selezione = { caselle_disattivate: ["iban"], privacy_massima: false, avviso: null };
const caselle = [
  { codice: "email", etichetta: "E-mail" },
  { codice: "iban", etichetta: "IBAN" },
  { codice: "nomi_file", etichetta: "Nomi" },
];

async function mostra() {
  const App = (await import("../App.svelte")).default;
  return biblioteca.render(App);
}

function apriCon(elenco: ReturnType<typeof riga>[], extra = {}) {
  ponte.rispondi("blocco_stato", { blocco: vistaRicevuta(elenco, extra), selezione, caselle });
  return blocco.apri("it");
}

const bottone = (nome: string) => screen.getByRole("button", { name: nome }) as HTMLButtonElement;

beforeEach(async () => {
  vi.resetModules();
  ponte = (await import("../bridge/ponte")) as unknown as Ponte;
  ponte.azzera();
  blocco = await import("../state/vistaBlocco.svelte");
  vista = await import("../state/vistaDocumento.svelte");
  (await import("../testi/lingua.svelte")).lingua.corrente = "it";
  ({ flushSync } = await import("svelte"));
  biblioteca = await import("@testing-library/svelte");
  fireEvent = biblioteca.fireEvent;
});

afterEach(() => {
  biblioteca.cleanup();
});

describe("the batch screen", () => {
  it("with no rows: the intro and the choose button only", async () => {
    await apriCon([]);
    await mostra();
    expect(screen.getByText(/^Scegli i PDF \(al massimo 200\)/)).toBeTruthy();
    expect(bottone("Scegli i documenti…").className).toContain("primario");
    expect(screen.queryByRole("button", { name: "Aggiungi altri…" })).toBeNull();
    expect(bottone("Prepara i documenti").disabled).toBe(true);
    expect(bottone("Esporta i documenti pronti…").disabled).toBe(true);
  });

  it("shows the summary, the counter and the rows; prepares while rows wait", async () => {
    await apriCon(
      [
        riga(1, "in_attesa"),
        riga(2, "pronto", { uscita: null }),
        riga(3, "fermo", { motivi: ["password"] }),
        riga(4, "errore", { errore: "pdf_corrotto" }),
      ],
      { nomi_cambiati: 1 },
    );
    await mostra();
    expect(screen.getByText("1 pronto · 1 da controllare · 1 errore · 1 da preparare")).toBeTruthy();
    expect(screen.getByText("4 di 200 · 1 nome di file ripulito dai dati personali")).toBeTruthy();
    expect(screen.getByText("PDF danneggiato: la struttura del file non è valida.")).toBeTruthy();
    // The same label stands on many rows: each is named with its row's file too.
    expect(bottone("Rivedi a mano atto-3.pdf")).toBeTruthy();
    expect(bottone("Controlla atto-2.pdf")).toBeTruthy();
    expect(bottone("Nuovo blocco").className).not.toContain("primario");
    const prepara = bottone("Prepara i documenti");
    expect(prepara.disabled).toBe(false);
    expect(prepara.className).toContain("primario");
    expect(bottone("Esporta i documenti pronti…").className).not.toContain("primario");

    const attesa = ponte.sospesa();
    ponte.rispondi("blocco_prepara", () => attesa.promessa);
    await fireEvent.click(prepara);
    expect(bottone("Ferma dopo questo documento")).toBeTruthy();
    expect(bottone("Controlla atto-2.pdf").disabled).toBe(true);
    ponte.rispondi("blocco_ferma", null);
    await fireEvent.click(bottone("Ferma dopo questo documento"));
    expect(ponte.nomi()).toContain("blocco_ferma");
    attesa.risolvi(vistaRicevuta([riga(1, "non_elaborato")]));
    await new Promise((r) => setTimeout(r, 0));
    flushSync();
    expect(screen.getByText("Non elaborato (fermato)")).toBeTruthy();
  });

  it("an unsaved box switches preparing and exporting off until saved", async () => {
    await apriCon([riga(1, "in_attesa"), riga(2, "pronto")]);
    await mostra();
    const email = screen.getByRole("checkbox", { name: "Indirizzo email" }) as HTMLInputElement;
    expect(email.checked).toBe(true);
    expect((screen.getByRole("checkbox", { name: "IBAN" }) as HTMLInputElement).checked).toBe(false);
    expect(screen.getByRole("checkbox", { name: "Oscura anche nei nomi dei file" })).toBeTruthy();
    expect(bottone("Salva la selezione").disabled).toBe(true);
    await fireEvent.click(email);
    expect(bottone("Salva la selezione").disabled).toBe(false);
    expect(bottone("Prepara i documenti").disabled).toBe(true);
    expect(bottone("Esporta i documenti pronti…").disabled).toBe(true);
    expect(screen.getByText(/^Caselle cambiate: salva la selezione/)).toBeTruthy();
    ponte.rispondi("blocco_salva_selezione", { blocco: vistaRicevuta([riga(1, "in_attesa"), riga(2, "pronto")]), selezione: { ...selezione, caselle_disattivate: ["iban", "email"] }, caselle });
    await fireEvent.click(bottone("Salva la selezione"));
    expect(ponte.argomentiDi("blocco_salva_selezione")).toEqual([{ caselleDisattivate: ["iban", "email"], privacyMassima: false }]);
    expect(bottone("Prepara i documenti").disabled).toBe(false);
  });

  it("the drawn-data prompt, then the confirmation with the selection and the export", async () => {
    await apriCon([riga(1, "fermo", { motivi: ["disegnata"] }), riga(2, "fermo", { motivi: ["disegnata"] }), riga(3, "pronto")]);
    await mostra();
    const prompt = screen.getByRole("alert");
    expect(prompt.textContent).toContain("2 documenti sono fermi solo perché");
    expect(document.activeElement).toBe(bottone("Li controllo io"));
    await fireEvent.click(bottone("Esporta comunque"));
    expect(screen.getByText(/^2 documenti con dati dalla parte disegnata verranno esportati/)).toBeTruthy();
    expect(bottone("Esporta i documenti pronti…").className).toContain("primario");

    ponte.rispondi("blocco_scegli_cartella", {
      pronti: 1,
      da_controllare: 2,
      selezione: { caselle_disattivate: ["iban", "email"], privacy_massima: true, avviso: null },
      ids_pronti: [3],
    });
    await fireEvent.click(bottone("Esporta i documenti pronti…"));
    await new Promise((r) => setTimeout(r, 0));
    const conferma = screen.getByRole("alertdialog", { name: "Esportare il blocco?" });
    expect(conferma.getAttribute("aria-describedby")).toBe("conferma-blocco-testo");
    expect(conferma.textContent).toContain(
      "Verrà esportato 1 documento pronto. 2 documenti da controllare restano fuori. I file vanno in una cartella nuova",
    );
    expect(conferma.textContent).toContain(
      "Selezione applicata: tipi esclusi: IBAN, Indirizzo email · privacy massima accesa",
    );
    ponte.rispondi("blocco_esporta", vistaRicevuta([riga(3, "esportato", { uscita: "atto-3-redatto.pdf" })], { sottocartella: "Velocarta 2024", rapporto: "salvato", nome_rapporto: "rapporto.csv" }));
    await fireEvent.click(bottone("Esporta"));
    await new Promise((r) => setTimeout(r, 0));
    flushSync();
    const [argomenti] = ponte.argomentiDi("blocco_esporta");
    expect(argomenti).toMatchObject({ ids: [3], idsAvviso: [1, 2], dpi: 200, suffisso: "-redatto", lingua: "it" });
    expect(argomenti.oraLocale).toMatch(/^\d{4}-\d\d-\d\d \d{4}$/);
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(screen.getByText("Salvati nella sottocartella «Velocarta 2024» della cartella scelta.")).toBeTruthy();
    expect(screen.getByText("Rapporto salvato: rapporto.csv (nella cartella dell'export).")).toBeTruthy();
    expect(screen.getByText("Esportato")).toBeTruthy();
    expect(screen.getByText(" → atto-3-redatto.pdf", { normalizer: (t) => t })).toBeTruthy();
  });

  // A keyboard user pressed the button, which the answer disables: the next step takes the focus.
  it.each([
    { righe: [riga(1, "pronto"), riga(2, "fermo", { motivi: ["ocr"] })], atteso: "Esporta i documenti pronti…" },
    { righe: [riga(1, "errore", { errore: "pdf_corrotto" }), riga(2, "fermo", { motivi: ["ocr"] })], atteso: "Rivedi a mano atto-2.pdf" },
    { righe: [riga(1, "errore", { errore: "pdf_corrotto" })], atteso: "Chiudi" },
  ])("after the preparation the focus goes to $atteso", async ({ righe, atteso }) => {
    await apriCon([riga(1, "in_attesa"), riga(2, "in_attesa")].slice(0, righe.length));
    await mostra();
    const prepara = bottone("Prepara i documenti");
    prepara.focus();
    ponte.rispondi("blocco_prepara", vistaRicevuta(righe));
    await fireEvent.click(prepara);
    await new Promise((r) => setTimeout(r, 0));
    flushSync();
    expect(prepara.disabled).toBe(true);
    expect(document.activeElement).toBe(bottone(atteso));
  });

  it("after the batch export the focus goes to the exported folder", async () => {
    await apriCon([riga(3, "pronto")]);
    await mostra();
    ponte.rispondi("blocco_scegli_cartella", { pronti: 1, da_controllare: 0, selezione, ids_pronti: [3] });
    const scegli = bottone("Esporta i documenti pronti…");
    scegli.focus();
    await fireEvent.click(scegli);
    await new Promise((r) => setTimeout(r, 0));
    ponte.rispondi("blocco_esporta", vistaRicevuta([riga(3, "esportato", { uscita: "atto-3-redatto.pdf" })], { sottocartella: "Velocarta 2024", rapporto: "salvato", nome_rapporto: "rapporto.csv" }));
    const esporta = bottone("Esporta");
    esporta.focus();
    await fireEvent.click(esporta);
    await new Promise((r) => setTimeout(r, 0));
    flushSync();
    await new Promise((r) => setTimeout(r, 0));
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(scegli.disabled).toBe(true);
    expect(document.activeElement?.textContent?.trim()).toBe("Mostra nella cartella");
  });

  it("the confirmation closes as the export starts, whose stop ends it and says what was written", async () => {
    await apriCon([riga(1, "pronto"), riga(2, "pronto"), riga(3, "pronto")]);
    await mostra();
    ponte.rispondi("blocco_scegli_cartella", { pronti: 3, da_controllare: 0, selezione, ids_pronti: [1, 2, 3] });
    bottone("Esporta i documenti pronti…").focus();
    await fireEvent.click(bottone("Esporta i documenti pronti…"));
    await new Promise((r) => setTimeout(r, 0));
    const esportazione = ponte.sospesa();
    ponte.rispondi("blocco_esporta", () => esportazione.promessa);
    ponte.rispondi("blocco_ferma", null);
    const esporta = bottone("Esporta");
    esporta.focus();
    await fireEvent.click(esporta);
    await new Promise((r) => setTimeout(r, 0));
    flushSync();
    // Nothing that reads as a cancel is left while the export runs: only its stop, focused.
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(screen.queryByRole("button", { name: "Annulla" })).toBeNull();
    const ferma = bottone("Ferma dopo questo documento");
    expect(document.activeElement).toBe(ferma);
    await fireEvent.click(ferma);
    expect(ponte.nomi()).toContain("blocco_ferma");
    esportazione.risolvi(
      vistaRicevuta([riga(1, "esportato", { uscita: "atto-1-redatto.pdf" }), riga(2, "pronto"), riga(3, "pronto")], {
        sottocartella: "Velocarta 2024",
        export_fermato: 1,
        rapporto: "salvato",
        nome_rapporto: "rapporto-velocarta.csv",
      }),
    );
    await new Promise((r) => setTimeout(r, 0));
    flushSync();
    expect(
      screen.getByText("Export fermato: 1 documento scritto nella sottocartella; gli altri restano pronti per un nuovo export."),
    ).toBeTruthy();
    expect(bottone("Esporta i documenti pronti…").disabled).toBe(false);
  });

  it("Escape over the confirmation hides the whole screen", async () => {
    await apriCon([riga(3, "pronto")]);
    blocco.vistaBlocco.riepilogo = { pronti: 0, da_controllare: 0, selezione, ids_pronti: [] };
    await mostra();
    expect(bottone("Esporta").disabled).toBe(true);
    await fireEvent.keyDown(document.activeElement ?? document.body, { key: "Escape" });
    expect(blocco.vistaBlocco.aperto).toBe(false);
    expect(blocco.vistaBlocco.riepilogo).toBeNull();
  });

  it("a report to save again offers the button; a failure shows in the screen's own line", async () => {
    await apriCon([riga(3, "esportato")], { rapporto: "non_salvato", sottocartella: "s" });
    await mostra();
    expect(screen.getByText("Il rapporto non si è salvato: gli esiti restano qui sotto.")).toBeTruthy();
    ponte.rifiuta("blocco_salva_rapporto", { category: "blocco", code: "blocco_nessun_export", message: "m" });
    await fireEvent.click(bottone("Salva di nuovo il rapporto"));
    expect(ponte.argomentiDi("blocco_salva_rapporto")).toEqual([{ lingua: "it" }]);
    expect(screen.getByRole("alert").textContent).toContain("Nessuna esportazione fatta");
    expect(vista.vistaDocumento.errorMessage).toBeNull();
    await fireEvent.click(bottone("Chiudi avviso"));
    expect(screen.queryByRole("alert")).toBeNull();
  });
});

describe("what an intake did not take in", () => {
  it("the dialog with an empty list shows its title, that nothing was there, and its button", async () => {
    blocco.vistaBlocco.ingressoNessuno = { non_trattati: [], residui: 0 };
    await mostra();
    const dialogo = screen.getByRole("dialog", { name: "Nessun documento da trattare" });
    expect(dialogo.querySelector("ul")).toBeNull();
    expect(dialogo.textContent).toContain("Non ho aperto niente: non c'era nessun PDF né foto da trattare.");
    expect(dialogo.textContent).not.toContain("Ecco cosa non ho trattato");
    expect(document.activeElement).toBe(bottone("Chiudi"));
    await fireEvent.keyDown(document.activeElement!, { key: "Escape" });
    expect(blocco.vistaBlocco.ingressoNessuno).toBeNull();
  });

  it("each item reads its origin and reason, with the detail filled in", async () => {
    blocco.vistaBlocco.ingressoNessuno = {
      non_trattati: [
        { origine: "cartella/b.pdf", motivo: "doppione", dettaglio: "a.pdf" },
        { origine: "nota", motivo: "tipo_non_supportato", dettaglio: null },
        { origine: "x.bin", motivo: "motivo_futuro", dettaglio: null },
      ],
      residui: 3,
    };
    await mostra();
    const voci = [...document.querySelectorAll(".non-trattati li")];
    expect(voci.map((v) => [v.getAttribute("data-motivo"), v.textContent])).toEqual([
      ["doppione", "cartella/b.pdf — doppione di a.pdf"],
      ["tipo_non_supportato", "nota — : tipo di file non trattato in questa versione"],
      ["motivo_futuro", "x.bin — motivo_futuro"],
    ]);
    expect(voci[0].querySelector(".origine")?.getAttribute("title")).toBe("cartella/b.pdf");
    expect(screen.getByText("3 file di sistema ignorati (.DS_Store, Thumbs.db…)")).toBeTruthy();
  });
});
