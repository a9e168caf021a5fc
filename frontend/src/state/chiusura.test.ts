import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../bridge/ponte", () => import("../bridge/ponteRegistrato"));

type Ponte = typeof import("../bridge/ponteRegistrato");
let ponte: Ponte;
let vista: typeof import("./vistaDocumento.svelte");
let modifiche: typeof import("./modifiche.svelte");

beforeEach(async () => {
  vi.resetModules();
  ponte = (await import("../bridge/ponte")) as unknown as Ponte;
  ponte.azzera();
  vista = await import("./vistaDocumento.svelte");
  modifiche = await import("./modifiche.svelte");
  const { intercettaChiusura } = await import("../bridge/ponte");
  await intercettaChiusura((await import("./chiusura.svelte")).gestisciChiusura);
});

describe("a close request", () => {
  it("without unexported changes closes the window at once", async () => {
    ponte.rispondi("chiudi_finestra", null);
    expect(await ponte.chiediChiusura()).toBe(true);
    expect(ponte.nomi()).toEqual(["chiudi_finestra"]);
  });

  it("with changes shows the dialog; «Torna al documento» keeps the window, «Chiudi» closes it", async () => {
    ponte.rispondi("chiudi_finestra", null);
    modifiche.segnaModifica();
    expect(await ponte.chiediChiusura()).toBe(true);
    expect(ponte.nomi()).toEqual([]);
    expect(vista.vistaDocumento.confermaPendente).not.toBeNull();
    modifiche.confermaAnnulla();
    expect(ponte.nomi()).toEqual([]);
    await ponte.chiediChiusura();
    modifiche.confermaProcedi();
    expect(ponte.nomi()).toEqual(["chiudi_finestra"]);
  });

  it("while an export writes, asks first; «Zurück zum Export» keeps the window, the other closes it", async () => {
    const chiusura = await import("./chiusura.svelte");
    ponte.rispondi("chiudi_finestra", null);
    for (const modificato of [false, true]) {
      if (modificato) modifiche.segnaModifica();
      expect(await ponte.chiediChiusura(true)).toBe(true);
      expect(ponte.nomi()).toEqual([]);
      expect(chiusura.chiusuraDuranteExport.aperta).toBe(true);
      expect(vista.vistaDocumento.confermaPendente).toBeNull();
      chiusura.tornaAllExport();
      expect(chiusura.chiusuraDuranteExport.aperta).toBe(false);
    }
    await ponte.chiediChiusura(true);
    chiusura.chiudiInterrompendo();
    expect(ponte.nomi()).toEqual(["chiudi_finestra"]);
    expect(chiusura.chiusuraDuranteExport.aperta).toBe(false);
  });

  it("keeps the window open, silently, when the command fails", async () => {
    ponte.rifiuta("chiudi_finestra", { category: "finestra", code: "finestra_non_chiusa", message: "m" });
    expect(await ponte.chiediChiusura()).toBe(true);
    expect(vista.vistaDocumento.errorMessage).toBeNull();
  });

  it("leaves it to the shell when the program has no such command", async () => {
    expect(await ponte.chiediChiusura()).toBe(false);
  });
});
