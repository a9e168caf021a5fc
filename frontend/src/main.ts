import { mount } from "svelte";

import App from "./App.svelte";
import { intercettaChiusura, invoca } from "./bridge/ponte";

const radice = document.getElementById("root");
if (!radice) throw new Error("Elemento #root non trovato.");

mount(App, { target: radice });

// Nothing on this page can be lost yet: every close request ends in the command that destroys
// the window. Should the command fail, the request goes unacknowledged and the shell closes the
// window itself.
void intercettaChiusura(async () => {
  await invoca("chiudi_finestra");
});
invoca("ingresso_schermata", { schermata: "iniziale" }).catch(() => {});
