import { defineConfig } from "vitest/config";
import { svelte } from "@sveltejs/vite-plugin-svelte";
import { svelteTesting } from "@testing-library/svelte/vite";

import { licenzeWeb } from "./costruzione/licenzeWeb.ts";

// The build is embedded in the program and served from its own scheme: one entry chunk, every
// asset a file of its own (nothing inlined as data: URLs, which the page policy refuses), no
// source maps. The font files keep the names of their faces.
const NOMI_CARATTERI: Record<string, string> = {
  "archivo-latin-wdth-normal.woff2": "Archivo-Variable",
  "ibm-plex-mono-latin-400-normal.woff2": "IBMPlexMono-400",
  "ibm-plex-mono-latin-500-normal.woff2": "IBMPlexMono-500",
};

export default defineConfig({
  // In tests: Svelte's browser build, and the DOM cleaned after each test.
  // The build also lists the packages it bundled, for the licence notices, in the file that
  // VELOCARTA_LICENZE_WEB names.
  plugins: [svelte(), svelteTesting(), licenzeWeb(process.env.VELOCARTA_LICENZE_WEB)],
  build: {
    assetsInlineLimit: 0,
    sourcemap: false,
    modulePreload: false,
    rolldownOptions: {
      output: {
        codeSplitting: false,
        assetFileNames: (asset) => {
          const nome = asset.names[0] ?? "";
          const carattere = NOMI_CARATTERI[nome];
          return `assets/${carattere ?? "[name]"}-[hash][extname]`;
        },
      },
    },
  },
  test: {
    environment: "jsdom",
    // Generous: the first import of a screen compiles it, and the machine may be loaded by
    // other builds; a deadline only turns a hang into a failure.
    testTimeout: 30000,
    hookTimeout: 30000,
    include: ["src/**/*.test.ts", "costruzione/**/*.test.ts"],
  },
});
