// Starting the page: the language (read, never written), the screens, then the backend's
// events, the screen report, the close requests and the question whether the system handed
// over a file to open.
import { mount } from "svelte";

import App from "./App.svelte";
import { intercettaChiusura } from "./bridge/ponte";
import { richiestaApertura } from "./state/aperture";
import { gestisciChiusura } from "./state/chiusura";
import { registraEventi } from "./state/eventi";
import { riportaSchermata } from "./state/schermata.svelte";
import { impostaLingua, linguaIniziale } from "./testi/lingua.svelte";
import { testo } from "./testi/testi";

// Answers the mounted screens.
export function avviaPagina(): ReturnType<typeof mount> {
  impostaLingua(linguaIniziale(), false);
  const radice = document.getElementById("root");
  if (!radice) throw new Error(testo("app.root_mancante"));
  const app = mount(App, { target: radice });
  registraEventi();
  riportaSchermata();
  void intercettaChiusura(gestisciChiusura);
  void richiestaApertura();
  return app;
}
