import { screen, within } from "@testing-library/dom";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../bridge/ponte", () => import("../bridge/ponteRegistrato"));

type Ponte = typeof import("../bridge/ponteRegistrato");
let ponte: Ponte;
let vista: typeof import("../state/vistaDocumento.svelte");
let modifiche: typeof import("../state/modifiche.svelte");
let biblioteca: typeof import("@testing-library/svelte");
let fireEvent: typeof import("@testing-library/svelte").fireEvent;

const fatto = () => new Promise((r) => setTimeout(r, 0));

let numero = 0;
function entita(extra: Record<string, unknown> = {}) {
  numero += 1;
  return {
    id: `e${numero}`,
    kind: "email",
    kind_label: "Email",
    kind_code: "email",
    page: 0,
    text: `a${numero}@example.ch`,
    needs_review: false,
    visible: true,
    reason: "forma",
    reason_code: "email_forma",
    reason_parts: [],
    reason_pieces: null,
    accepted: true,
    needs_confirmation: false,
    reviewed_by_user: false,
    normalized_value: `a${numero}@example.ch`,
    rects: [{ x0: 10, y0: 10, x1: 60, y1: 20 }],
    ...extra,
  };
}

const dubbio = (extra: Record<string, unknown> = {}) =>
  entita({ kind: "nome_persona", kind_code: "nome_persona", kind_label: "Nome", needs_confirmation: true, ...extra });

function statoCon(extra: Record<string, unknown> = {}) {
  const v = vista.vistaDocumento;
  return {
    entities: v.entities,
    redactions: v.redactions,
    filled_form_fields: 0,
    pages_not_analyzed: 0,
    pages_without_text: [],
    pages_ocr: [],
    pages_dense: [],
    type_boxes: v.typeBoxes,
    ...extra,
  };
}

async function mostra(entities: unknown[], extra: Record<string, unknown> = {}, pagine = 8) {
  vista.mettiDocumento({
    id: "d",
    file_name: "d.pdf",
    pages: Array.from({ length: pagine }, (_, index) => ({ index, width_pt: 595, height_pt: 842 })),
  });
  vista.applicaStatoRevisione({ ...statoCon(), entities, ...extra } as never);
  const Pannello = (await import("./PannelloRevisione.svelte")).default;
  return biblioteca.render(Pannello);
}

beforeEach(async () => {
  vi.resetModules();
  ponte = (await import("../bridge/ponte")) as unknown as Ponte;
  ponte.azzera();
  vista = await import("../state/vistaDocumento.svelte");
  modifiche = await import("../state/modifiche.svelte");
  (await import("../testi/lingua.svelte")).lingua.corrente = "it";
  biblioteca = await import("@testing-library/svelte");
  fireEvent = biblioteca.fireEvent;
  numero = 0;
});

afterEach(() => biblioteca.cleanup());

describe("the kind boxes", () => {
  const caselle = [
    { label: "Email", code: "email", total: 5, checked: 2, enabled: true },
    { label: "IBAN", code: "iban", total: 5, checked: 5, enabled: true },
    { label: "Telefono", code: "telefono", total: 5, checked: 3, enabled: false },
  ];

  it("show mixed, checked and unchecked, and a click sends the new state without changing the box", async () => {
    await mostra([entita()], { type_boxes: caselle });
    const [misto, pieno, spento] = ["Indirizzo email — 2 di 5", "IBAN — 5 di 5", "Telefono svizzero — 3 di 5"].map(
      (nome) => screen.getByRole("checkbox", { name: nome }) as HTMLInputElement,
    );
    expect([misto.indeterminate, misto.checked]).toEqual([true, false]);
    expect([pieno.indeterminate, pieno.checked]).toEqual([false, true]);
    expect([spento.indeterminate, spento.checked]).toEqual([false, false]);
    ponte.rifiuta("set_type_enabled", { category: "documento", code: "documento_sconosciuto", message: "m" });
    for (const casella of [misto, pieno, spento]) await fireEvent.click(casella);
    await fatto();
    expect(ponte.argomentiDi("set_type_enabled")).toEqual([
      { documentId: "d", kind: "Email", enabled: true },
      { documentId: "d", kind: "IBAN", enabled: false },
      { documentId: "d", kind: "Telefono", enabled: true },
    ]);
    // Refused: each box still shows what the backend last said.
    expect([misto.checked, pieno.checked, spento.checked]).toEqual([false, true, false]);
  });

  it("redraw from the answer", async () => {
    await mostra([entita()], { type_boxes: caselle.slice(0, 1) });
    ponte.rispondi("set_type_enabled", () =>
      statoCon({ type_boxes: [{ ...caselle[0], checked: 5 }], entities: [entita({ accepted: false })] }),
    );
    await fireEvent.click(screen.getByRole("checkbox", { name: "Indirizzo email — 2 di 5" }));
    await fatto();
    expect((screen.getByRole("checkbox", { name: "Indirizzo email — 5 di 5" }) as HTMLInputElement).checked).toBe(true);
    expect(screen.getByRole("heading", { level: 2 }).textContent?.trim()).toBe("Oscurate automaticamente (0 di 1)");
    expect(modifiche.modifiche.contatore).toBe(1);
  });
});

describe("the doubts", () => {
  it("names only: their own texts, places listed to four pages, and a hidden doubt shown nowhere", async () => {
    const sei = [0, 1, 2, 3, 4, 5].map((page) => dubbio({ text: "Rossi", normalized_value: "rossi", page }));
    const taciuto = dubbio({ accepted: false, reviewed_by_user: false, text: "Bianchi", normalized_value: "bianchi" });
    await mostra([...sei, taciuto]);
    const sezione = screen.getByRole("region", { name: "Nomi da controllare (1)" });
    expect(within(sezione).getByRole("button", { name: "Sono tutti nomi" })).toBeTruthy();
    const riga = within(sezione).getByRole("listitem");
    expect(riga.textContent?.replace(/\s+/g, " ").trim()).toContain(
      "Rossi (Nome di persona) — 6 volte, pagine 1, 2, 3, 4 e altre 2",
    );
    expect(document.body.textContent).not.toContain("Bianchi");
  });

  it("one group of another kind switches to the general texts; releasing sends false and redraws", async () => {
    const nome = dubbio({ text: "Rossi", normalized_value: "rossi" });
    const altro = dubbio({ kind: "nome_azienda", kind_code: "nome_azienda", text: "Muster AG", normalized_value: "muster ag", page: 2 });
    await mostra([nome, altro]);
    const sezione = screen.getByRole("region", { name: "Da controllare (2)" });
    expect(within(sezione).getByRole("button", { name: "Confermali tutti" })).toBeTruthy();
    ponte.rispondi("set_doubt_value_review", (a: Record<string, unknown>) =>
      statoCon({ entities: [nome, { ...altro, accepted: a.accepted, reviewed_by_user: true }] }),
    );
    // Each line's button is named with the value it acts on.
    await fireEvent.click(within(sezione).getByRole("button", { name: "Non oscurare Muster AG" }));
    await fatto();
    expect(ponte.argomentiDi("set_doubt_value_review")).toEqual([
      { documentId: "d", kind: "nome_azienda", value: "muster ag", accepted: false },
    ]);
    // The released group sorts after the open one and says what it is now.
    const righe = within(screen.getByRole("region", { name: "Da controllare (1)" })).getAllByRole("listitem");
    expect(righe[1].textContent).toContain("(non oscurato)");
    // The line moved, and its button, now offering the opposite, keeps the focus the click gave.
    expect(document.activeElement).toBe(within(righe[1]).getByRole("button", { name: "Oscura di nuovo Muster AG" }));
    expect(vista.vistaDocumento.currentPage).toBe(0);
  });
});

describe("the findings list", () => {
  it("folds equal values of one kind into a group whose box changes each member in turn", async () => {
    const a = entita({ text: "Muster@Example.ch", normalized_value: "muster@example.ch", accepted: false });
    const b = entita({ text: "muster@example.ch", normalized_value: "muster@example.ch", page: 3 });
    const solo = entita({ needs_review: true, visible: false });
    await mostra([a, b, solo]);
    const gruppo = screen.getByRole("checkbox", { name: "Tutte le occorrenze di «Muster@Example.ch»" }) as HTMLInputElement;
    expect(gruppo.indeterminate).toBe(true);
    // The finding to look at first comes first, with both badges.
    const elenco = document.querySelector(".elenco-entita") as HTMLElement;
    expect(elenco.firstElementChild?.textContent).toContain("da controllare");
    expect(elenco.firstElementChild?.textContent).toContain("non visibile nella pagina");
    const attesa = ponte.sospesa();
    ponte.rispondi("set_entity_review", () => attesa.promessa);
    // The box stands beside the disclosure, not inside its summary, and leaves it closed.
    const disclosure = gruppo.parentElement?.querySelector("details") as HTMLDetailsElement;
    expect(disclosure.querySelector("summary input")).toBeNull();
    await fireEvent.click(gruppo);
    expect(disclosure.open).toBe(false);
    expect(ponte.argomentiDi("set_entity_review")).toEqual([{ documentId: "d", entityId: a.id, accepted: true }]);
    attesa.risolvi(statoCon({ entities: [{ ...a, accepted: true }, b, solo] }));
    await fatto();
    // b was accepted already: nothing is sent for it.
    expect(ponte.argomentiDi("set_entity_review")).toHaveLength(1);
    expect(gruppo.checked).toBe(true);
  });

  it("a bulk change goes on past a failure, one command after another", async () => {
    const lista = [entita({ accepted: false }), entita({ accepted: false }), entita()];
    await mostra(lista);
    let primo = true;
    ponte.rispondi("set_entity_review", () => {
      if (primo) {
        primo = false;
        throw { category: "revisione", code: "entita_non_del_documento", message: "m" };
      }
      return statoCon();
    });
    await fireEvent.click(screen.getByRole("button", { name: "Seleziona tutto" }));
    await fatto();
    expect(ponte.argomentiDi("set_entity_review").map((a) => a.entityId)).toEqual(["e1", "e2"]);
    expect(vista.vistaDocumento.errorMessage).toBe("Questa proposta non appartiene al documento aperto.");
  });

  it("says why, with the pieces the value was written in; an unknown reason in the backend's words", async () => {
    await mostra([entita({ reason_pieces: 2 }), entita({ reason_code: "nuovo", reason: "motivo del backend" })]);
    const motivi = [...document.querySelectorAll(".motivo")].map((m) => m.textContent?.trim());
    expect(motivi).toEqual([
      "forma di indirizzo di posta valida (nessun checksum: la forma è l'unica prova) — scritto in 2 pezzi di testo separati",
      "motivo del backend",
    ]);
  });
});

describe("cover everywhere", () => {
  async function cerca(termine: string) {
    const campo = screen.getByRole("textbox", { name: "Oscura ovunque nel documento" });
    await fireEvent.input(campo, { target: { value: termine } });
    await fireEvent.submit(campo.closest("form") as HTMLFormElement);
    await fatto();
  }

  it("with no hit says so and marks no change; three hits make one line that removes all three", async () => {
    await mostra([]);
    ponte.rispondi("redact_everywhere", () => ({ found: 0, state: statoCon() }));
    await cerca("  Zorro ");
    expect(ponte.argomentiDi("redact_everywhere")).toEqual([{ documentId: "d", text: "Zorro" }]);
    expect(screen.getByRole("status").textContent).toBe("«Zorro» non trovato.");
    expect(vista.vistaDocumento.modificheNonEsportate).toBe(false);

    let coperture = [0, 1, 2].map((page) => ({ id: `o${page}`, page, x0: 1, y0: 1, x1: 9, y1: 9, origin: "ovunque" }));
    ponte.rispondi("redact_everywhere", () => ({ found: 3, state: statoCon({ redactions: coperture }) }));
    await cerca("Muster");
    expect(screen.getByRole("status").textContent).toBe("«Muster» trovato 3 volte.");
    const lista = screen.getByRole("region", { name: "Coperte a mano (1)" });
    expect(within(lista).getByRole("listitem").textContent).toContain("«Muster» trovato 3 volte.");
    ponte.rispondi("remove_redaction", (a: Record<string, unknown>) => (coperture = coperture.filter((c) => c.id !== a.redactionId)));
    ponte.rispondi("list_entities", () => statoCon());
    await fireEvent.click(
      within(lista).getByRole("button", { name: "Togli questa copertura «Muster» trovato 3 volte." }),
    );
    await fatto();
    expect(ponte.argomentiDi("remove_redaction").map((a) => a.redactionId)).toEqual(["o0", "o1", "o2"]);
    expect(screen.getByRole("region", { name: "Coperte a mano (0)" })).toBeTruthy();
    expect(screen.queryByRole("status")).toBeNull();
  });

  it("undone, it leaves the panel as it was before: heading, kind boxes, list and message", async () => {
    const email = entita();
    const caselle = [{ label: "Email", code: "email", total: 1, checked: 1, enabled: true }];
    await mostra([email], { type_boxes: caselle });
    const titolo = () => document.querySelector(".titolo-pannello")?.textContent?.trim();
    expect(titolo()).toBe("Oscurate automaticamente (1 di 1)");

    // The backend as it stands: the searched findings are kept while one of their coverings
    // stays, and go with the last.
    let cercate = [1, 2, 3, 4, 5].map((page) =>
      entita({ kind: "regola_utente", kind_code: "cercato_da_te", kind_label: "Cercato da te", text: "Mustermann", page }),
    );
    let coperture = cercate.map((e) => ({ id: `c-${e.id}`, page: e.page, x0: 1, y0: 1, x1: 9, y1: 9, origin: "ovunque" }));
    const stato = () =>
      statoCon({
        entities: [email, ...cercate],
        redactions: coperture,
        type_boxes:
          cercate.length === 0
            ? caselle
            : [
                ...caselle,
                {
                  label: "Cercato da te",
                  code: "cercato_da_te",
                  total: cercate.length,
                  checked: cercate.filter((e) => e.accepted).length,
                  enabled: true,
                },
              ],
      });
    ponte.rispondi("redact_everywhere", () => ({ found: 5, state: stato() }));
    await cerca("Mustermann");
    expect(titolo()).toBe("Oscurate automaticamente (6 di 6)");
    expect(screen.getByRole("status").textContent).toBe("«Mustermann» trovato 5 volte.");
    expect(screen.getByText("Cercato da te — 5 di 5")).toBeTruthy();

    ponte.rispondi("remove_redaction", (a: Record<string, unknown>) => {
      coperture = coperture.filter((c) => c.id !== a.redactionId);
      cercate = cercate.map((e) => (`c-${e.id}` === a.redactionId ? { ...e, accepted: false } : e));
      if (coperture.length === 0) cercate = [];
      return coperture;
    });
    ponte.rispondi("list_entities", () => stato());
    await (await import("../state/coperture")).annullaUltima();
    await fatto();
    expect(ponte.argomentiDi("remove_redaction")).toHaveLength(5);
    expect(titolo()).toBe("Oscurate automaticamente (1 di 1)");
    expect(screen.queryByText(/Cercato da te/)).toBeNull();
    expect(screen.queryByRole("status")).toBeNull();
    expect(screen.getByRole("region", { name: "Coperte a mano (0)" })).toBeTruthy();
  });

  it("a refused term shows its message under the form, not in the error bar", async () => {
    await mostra([]);
    ponte.rifiuta("redact_everywhere", {
      category: "parametro",
      code: "termine_troppo_corto",
      message: "troppo corto",
      params: { min: "3" },
    });
    await cerca("x");
    expect(screen.getByRole("status").textContent).toBe("Il termine deve avere almeno 3 caratteri, spazi esclusi.");
    expect(vista.vistaDocumento.errorMessage).toBeNull();
  });
});

describe("the reading status", () => {
  it("a document without text anywhere says it was not read, and lists no pages", async () => {
    await mostra([], { pages_without_text: [1, 2] }, 2);
    expect(document.body.textContent).toContain("Nessuna pagina ha testo leggibile");
    expect(document.body.textContent).not.toContain("senza testo leggibile");
    expect(document.body.textContent).not.toContain("Nessuna entità trovata");
  });

  it("some pages without text are listed; a fully read document without findings says so", async () => {
    await mostra([], { pages_without_text: [2, 5] }, 6);
    expect(document.body.textContent).toContain("2 pagine senza testo leggibile (2, 5)");
    biblioteca.cleanup();
    await mostra([]);
    expect(document.body.textContent).toContain("Nessuna entità trovata in questo documento.");
  });

  it("while the analysis runs shows only the heading and the progress line", async () => {
    await mostra([entita()], { type_boxes: [{ label: "Email", code: "email", total: 1, checked: 1, enabled: true }] });
    vista.vistaDocumento.isDetecting = true;
    biblioteca.cleanup();
    const Pannello = (await import("./PannelloRevisione.svelte")).default;
    biblioteca.render(Pannello);
    expect(screen.getByRole("status").textContent).toBe("Ricerca in corso…");
    expect(screen.queryAllByRole("checkbox")).toEqual([]);
  });
});
