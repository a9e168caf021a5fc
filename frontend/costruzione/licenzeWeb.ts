/// <reference types="node" />
// The licence notices of what the build puts into the page: every installed package whose code
// or files (the fonts) end up in the bundle, with the licence texts the package itself ships.
// The program's notices take them from the file written here; a package that ships no licence
// text stops the build, since a notice left out would be a wrong notice.
import { existsSync, mkdirSync, readFileSync, readdirSync, renameSync, writeFileSync } from "node:fs";
import path from "node:path";

import type { Plugin } from "vite";

export interface ComponenteWeb {
  gruppo: "web" | "caratteri";
  nome: string;
  pacchetto: string;
  versione: string;
  licenza: string;
  fonti: string[];
  testo: string;
}

const CARATTERI = /\.(woff2?|ttf|otf)$/i;
const FILE_LICENZA = /^(licen[cs]e|copying|ofl)([.-].*)?$/i;

// The folder of the installed package that holds a file: the part of the path up to the last
// "node_modules" and the package's name after it (two parts for a scoped name).
export function radicePacchetto(file: string): string | null {
  const parti = file.split(path.sep);
  const ultimo = parti.lastIndexOf("node_modules");
  if (ultimo < 0 || ultimo + 1 >= parti.length) return null;
  const lunghezza = parti[ultimo + 1].startsWith("@") ? 2 : 1;
  if (ultimo + lunghezza >= parti.length) return null;
  return parti.slice(0, ultimo + 1 + lunghezza).join(path.sep);
}

function licenzaDichiarata(dati: Record<string, unknown>): string {
  const licenza = dati.license;
  if (typeof licenza === "string") return licenza;
  if (licenza && typeof (licenza as { type?: unknown }).type === "string") {
    return (licenza as { type: string }).type;
  }
  return "vedi il testo";
}

function famiglia(radice: string): string | null {
  const metadati = path.join(radice, "metadata.json");
  if (!existsSync(metadati)) return null;
  const dati = JSON.parse(readFileSync(metadati, "utf8")) as { family?: unknown };
  return typeof dati.family === "string" ? dati.family : null;
}

// One component per package among `file` (absolute paths of the bundle's modules and assets),
// sorted by group and name. `base` is the folder the sources are named relative to.
export function componentiWeb(file: Iterable<string>, base: string): ComponenteWeb[] {
  const perRadice = new Map<string, string[]>();
  for (const uno of file) {
    const radice = radicePacchetto(uno);
    if (!radice) continue;
    const elenco = perRadice.get(radice) ?? [];
    elenco.push(uno);
    perRadice.set(radice, elenco);
  }
  const componenti = new Map<string, ComponenteWeb>();
  for (const [radice, usati] of perRadice) {
    const manifesto = path.join(radice, "package.json");
    if (!existsSync(manifesto)) throw new Error(`${radice} has no package.json`);
    const dati = JSON.parse(readFileSync(manifesto, "utf8")) as Record<string, unknown>;
    const pacchetto = String(dati.name ?? path.basename(radice));
    const versione = String(dati.version ?? "");
    const licenze = readdirSync(radice)
      .filter((nome) => FILE_LICENZA.test(nome))
      .sort();
    if (licenze.length === 0) {
      throw new Error(`the package ${pacchetto} (${radice}) ships no licence text`);
    }
    const gruppo = usati.every((f) => CARATTERI.test(f)) ? "caratteri" : "web";
    const chiave = `${pacchetto}@${versione}`;
    if (componenti.has(chiave)) continue;
    componenti.set(chiave, {
      gruppo,
      nome: (gruppo === "caratteri" && famiglia(radice)) || pacchetto,
      pacchetto,
      versione,
      licenza: licenzaDichiarata(dati),
      fonti: licenze.map((nome) => path.relative(base, path.join(radice, nome))),
      testo: licenze
        .map((nome) => readFileSync(path.join(radice, nome), "utf8").replace(/\r\n?/g, "\n").trimEnd())
        .join("\n\n"),
    });
  }
  return [...componenti.values()].sort(
    (a, b) => a.gruppo.localeCompare(b.gruppo) || a.nome.localeCompare(b.nome),
  );
}

// The ids of a bundle's modules carry queries and the marks of virtual modules.
function percorsoModulo(id: string): string {
  return id.replace(/^\0/, "").replace(/\?.*$/, "");
}

// Writes the components of the bundle as JSON to `uscita` (when given) at the end of a build.
export function licenzeWeb(uscita: string | undefined): Plugin {
  let radice = process.cwd();
  return {
    name: "velocarta-licenze-web",
    apply: "build",
    configResolved(config) {
      radice = config.root;
    },
    generateBundle(_opzioni, bundle) {
      const file = new Set<string>();
      for (const voce of Object.values(bundle)) {
        if (voce.type === "chunk") {
          for (const id of voce.moduleIds) file.add(path.resolve(radice, percorsoModulo(id)));
        } else {
          for (const nome of voce.originalFileNames) file.add(path.resolve(radice, nome));
        }
      }
      const componenti = componentiWeb(file, path.dirname(radice));
      if (!uscita) return;
      mkdirSync(path.dirname(uscita), { recursive: true });
      const provvisorio = `${uscita}.tmp`;
      writeFileSync(provvisorio, JSON.stringify({ componenti }, null, 1) + "\n");
      renameSync(provvisorio, uscita);
    },
  };
}
