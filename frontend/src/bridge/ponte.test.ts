import { afterEach, describe, expect, it, vi } from "vitest";

import { EVENTO_CHIUSURA, ascolta, invoca } from "./ponte";

interface Chiamata {
  url: string;
  corpo: unknown;
}

// A fetch standing in for the shell: records each request and answers with `risposta`.
function shell(risposta: () => Response | Promise<Response>): Chiamata[] {
  const chiamate: Chiamata[] = [];
  vi.stubGlobal("fetch", async (url: string, init: RequestInit) => {
    chiamate.push({ url, corpo: JSON.parse(String(init.body)) });
    return risposta();
  });
  return chiamate;
}

function json(stato: number, valore: unknown): Response {
  return new Response(JSON.stringify(valore), {
    status: stato,
    headers: { "Content-Type": "application/json" },
  });
}

function testo(stato: number, valore: string): Response {
  return new Response(valore, { status: stato, headers: { "Content-Type": "text/plain" } });
}

function evento(nome: string, dati: unknown) {
  window.__velocarta!.evento(nome, JSON.stringify(dati));
}

afterEach(() => {
  vi.unstubAllGlobals();
});

describe("invoca", () => {
  it.each([
    ["answered", () => json(200, { esito: "singolo" })],
    ["failed", () => json(422, { category: "ingresso", code: "ingresso_in_corso", message: "" })],
  ])("says the page has the answer of a piece of work the backend keeps for it: %s", async (_caso, risposta) => {
    const chiamate = shell(risposta);
    await invoca("apri_ingresso", { lingua: "de" }).catch(() => {});
    await invoca("apri_ingresso", { lingua: "de" }).catch(() => {});
    await vi.waitFor(() => expect(chiamate).toHaveLength(4));
    // Each piece of work goes with a key of its own, and the receipt names it.
    const inviata = chiamate[0].corpo as { lingua: string; lavoro: string };
    expect(inviata.lingua).toBe("de");
    expect(typeof inviata.lavoro).toBe("string");
    expect(chiamate[1]).toEqual({ url: "/__ipc/lavoro_ricevuto", corpo: { lavoro: inviata.lavoro } });
    const seconda = chiamate[2].corpo as { lavoro: string };
    expect(seconda.lavoro).not.toBe(inviata.lavoro);
    expect(chiamate[3]).toEqual({ url: "/__ipc/lavoro_ricevuto", corpo: { lavoro: seconda.lavoro } });
    // Other commands are neither named nor acknowledged.
    await invoca("close_document", { documentId: "abc" }).catch(() => {});
    await new Promise((fatto) => setTimeout(fatto, 0));
    expect(chiamate.slice(4)).toEqual([{ url: "/__ipc/close_document", corpo: { documentId: "abc" } }]);
  });

  it("posts the arguments as one JSON object to the command's path, leaving out absent keys", async () => {
    const chiamate = shell(() => json(200, true));
    await invoca("close_document", { documentId: "abc", password: undefined });
    expect(chiamate).toEqual([{ url: "/__ipc/close_document", corpo: { documentId: "abc" } }]);
  });

  const errore = { category: "sessione", code: "documento_sconosciuto", message: "documento non aperto" };
  it.each([
    { perche: "a JSON answer", risposta: () => json(200, { pagine: 3 }), esito: { pagine: 3 } },
    { perche: "JSON null", risposta: () => json(200, null), esito: null },
    {
      perche: "raw bytes",
      risposta: () =>
        new Response(new Uint8Array([1, 2, 250]), {
          status: 200,
          headers: { "Content-Type": "application/octet-stream" },
        }),
      esito: new Uint8Array([1, 2, 250]),
    },
  ])("resolves with $perche", async ({ risposta, esito }) => {
    shell(risposta);
    await expect(invoca("qualsiasi")).resolves.toEqual(esito);
  });

  it.each([
    { perche: "the command's error record", risposta: () => json(422, errore), esito: errore },
    {
      perche: "the shell's text for a name that is no command",
      risposta: () => testo(404, "Command nessuno not found"),
      esito: "Command nessuno not found",
    },
    {
      perche: "the shell's text for a request it cannot read",
      risposta: () => testo(400, "invalid request body: not JSON"),
      esito: "invalid request body: not JSON",
    },
  ])("rejects with $perche", async ({ risposta, esito }) => {
    shell(risposta);
    await expect(invoca("qualsiasi")).rejects.toEqual(esito);
  });

  it("rejects with a text when the request does not reach the shell", async () => {
    vi.stubGlobal("fetch", async () => {
      throw new TypeError("Load failed");
    });
    await expect(invoca("info_app")).rejects.toBe("Load failed");
  });
});

describe("ascolta", () => {
  it("hands each listener the parsed payload until it stops listening", () => {
    const ricevuti: unknown[] = [];
    const smetti = ascolta("ingresso-trascinamento", (dati) => ricevuti.push(dati));
    evento("ingresso-trascinamento", "dentro");
    evento("altro-evento", "ignorato");
    smetti();
    evento("ingresso-trascinamento", "fuori");
    expect(ricevuti).toEqual(["dentro"]);
  });

  it("keeps delivering to the other listeners when one throws", () => {
    const ricevuti: unknown[] = [];
    const errori = vi.spyOn(console, "error").mockImplementation(() => {});
    const smettiPrimo = ascolta("avanzamento", () => {
      throw new Error("guasto");
    });
    const smettiSecondo = ascolta("avanzamento", (dati) => ricevuti.push(dati));
    evento("avanzamento", { pagina: 1 });
    smettiPrimo();
    smettiSecondo();
    errori.mockRestore();
    expect(ricevuti).toEqual([{ pagina: 1 }]);
  });
});

describe("intercettaChiusura", () => {
  // Each case takes a fresh copy of the module, so no handler of an earlier case still listens.
  async function ponteNuovo() {
    vi.resetModules();
    return import("./ponte");
  }
  const finito = () => new Promise((fatto) => setTimeout(fatto, 0));

  it("registers with the shell, then acknowledges each close request its handler took", async () => {
    const { intercettaChiusura } = await ponteNuovo();
    const chiamate = shell(() => json(200, null));
    const gestiti: string[] = [];
    await expect(intercettaChiusura(() => void gestiti.push("gestito"))).resolves.toBe(true);
    evento(EVENTO_CHIUSURA, { id: 7 });
    await finito();
    expect(gestiti).toEqual(["gestito"]);
    expect(chiamate).toEqual([
      { url: "/__shell/chiusura/registra", corpo: {} },
      { url: "/__shell/chiusura/ricevuta", corpo: { id: 7 } },
    ]);
  });

  it("leaves a request unacknowledged when its handler fails, so the shell closes the window", async () => {
    const { intercettaChiusura } = await ponteNuovo();
    const errori = vi.spyOn(console, "error").mockImplementation(() => {});
    const chiamate = shell(() => json(200, null));
    await intercettaChiusura(() => Promise.reject("Command chiudi_finestra not found"));
    evento(EVENTO_CHIUSURA, { id: 8 });
    await finito();
    errori.mockRestore();
    expect(chiamate).toEqual([{ url: "/__shell/chiusura/registra", corpo: {} }]);
  });

  it("says so when the shell refuses the registration", async () => {
    const { intercettaChiusura } = await ponteNuovo();
    shell(() => testo(403, "not the main view"));
    await expect(intercettaChiusura(() => {})).resolves.toBe(false);
  });
});
