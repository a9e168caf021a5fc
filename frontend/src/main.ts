import { mount } from "svelte";

import App from "./App.svelte";
import { intercettaChiusura, invoca } from "./bridge/ponte";

const radice = document.getElementById("root");
if (!radice) throw new Error("Elemento #root non trovato.");

mount(App, { target: radice });

// Every close request of the window ends in the command that destroys it; a failure leaves the
// window open.
void intercettaChiusura(() => {
  invoca("chiudi_finestra").catch(() => {});
});
invoca("ingresso_schermata", { schermata: "iniziale" }).catch(() => {});
