// @vitest-environment node
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterEach, beforeEach, describe, expect, it } from "vitest";

import { componentiWeb, radicePacchetto } from "./licenzeWeb";

let base: string;

function pacchetto(radice: string, dati: object, file: Record<string, string>): void {
  mkdirSync(radice, { recursive: true });
  writeFileSync(path.join(radice, "package.json"), JSON.stringify(dati));
  for (const [nome, testo] of Object.entries(file)) {
    mkdirSync(path.dirname(path.join(radice, nome)), { recursive: true });
    writeFileSync(path.join(radice, nome), testo);
  }
}

beforeEach(() => {
  base = mkdtempSync(path.join(tmpdir(), `licenze-web-${process.pid}-`));
});

afterEach(() => {
  rmSync(base, { recursive: true, force: true });
});

describe("the licence notices of the bundle", () => {
  it.each([
    { file: "/p/node_modules/svelte/src/index.js", radice: "/p/node_modules/svelte" },
    { file: "/p/node_modules/@fs/mono/files/a.woff2", radice: "/p/node_modules/@fs/mono" },
    { file: "/p/node_modules/a/node_modules/b/x.js", radice: "/p/node_modules/a/node_modules/b" },
    { file: "/p/src/App.svelte", radice: null },
    { file: "/p/node_modules/@scope", radice: null },
  ])("$file belongs to $radice", ({ file, radice }) => {
    expect(radicePacchetto(file.split("/").join(path.sep))).toBe(radice?.split("/").join(path.sep) ?? null);
  });

  it("takes each package once, with its own licence files; fonts by their family", () => {
    const moduli = path.join(base, "frontend", "node_modules");
    pacchetto(
      path.join(moduli, "lib"),
      { name: "lib", version: "1.2.3", license: "MIT" },
      { "LICENSE.md": "Copyright Ü\r\nMIT text\r\n", "a.js": "", "b.js": "" },
    );
    pacchetto(
      path.join(moduli, "@font", "mono"),
      { name: "@font/mono", version: "5.0.0", license: { type: "OFL-1.1" } },
      { LICENSE: "OFL", "metadata.json": JSON.stringify({ family: "Mono Sans" }), "f/m.woff2": "" },
    );
    const componenti = componentiWeb(
      [
        path.join(moduli, "lib", "a.js"),
        path.join(moduli, "lib", "b.js"),
        path.join(moduli, "@font", "mono", "f", "m.woff2"),
        path.join(base, "frontend", "src", "App.svelte"),
      ],
      base,
    );
    expect(componenti).toEqual([
      {
        gruppo: "caratteri",
        nome: "Mono Sans",
        pacchetto: "@font/mono",
        versione: "5.0.0",
        licenza: "OFL-1.1",
        fonti: [path.join("frontend", "node_modules", "@font", "mono", "LICENSE")],
        testo: "OFL",
      },
      {
        gruppo: "web",
        nome: "lib",
        pacchetto: "lib",
        versione: "1.2.3",
        licenza: "MIT",
        fonti: [path.join("frontend", "node_modules", "lib", "LICENSE.md")],
        testo: "Copyright Ü\nMIT text",
      },
    ]);
  });

  it("stops at a package that ships no licence text", () => {
    const radice = path.join(base, "node_modules", "muto");
    pacchetto(radice, { name: "muto", version: "1.0.0", license: "MIT" }, { "index.js": "" });
    expect(() => componentiWeb([path.join(radice, "index.js")], base)).toThrow(
      /muto .* ships no licence text/,
    );
  });
});
