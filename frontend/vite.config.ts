import { defineConfig } from "vitest/config";
import { svelte } from "@sveltejs/vite-plugin-svelte";

// The build is embedded in the program and served from its own scheme: one entry chunk, every
// asset a file of its own (nothing inlined as data: URLs, which the page policy refuses), no
// source maps.
export default defineConfig({
  plugins: [svelte()],
  build: {
    assetsInlineLimit: 0,
    sourcemap: false,
    modulePreload: false,
    rolldownOptions: { output: { codeSplitting: false } },
  },
  test: {
    environment: "jsdom",
    include: ["src/**/*.test.ts"],
  },
});
