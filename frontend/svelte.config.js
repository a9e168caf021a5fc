// Svelte compiles TypeScript in components itself; nothing to preprocess.
export default {};
