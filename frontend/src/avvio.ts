// Starting the page: the language (read, never written), the screens, then the backend's
// events, the close requests, after a crash of the page's process what was on the screen, the
// screen report and the question whether the system handed over a file to open.
import { mount } from "svelte";

import App from "./App.svelte";
import { intercettaChiusura } from "./bridge/ponte";
import { richiestaApertura } from "./state/aperture";
import { gestisciChiusura } from "./state/chiusura.svelte";
import { registraEventi } from "./state/eventi";
import { dopoArresto, riprendi } from "./state/ripresa.svelte";
import { sorvegliaDocumento } from "./state/guardiaBlocco.svelte";
import { riportaSchermata } from "./state/schermata.svelte";
import { impostaLingua, linguaIniziale } from "./testi/lingua.svelte";
import { testo } from "./testi/testi";

// Answers the mounted screens.
export function avviaPagina(): ReturnType<typeof mount> {
  impostaLingua(linguaIniziale(), false);
  const radice = document.getElementById("root");
  if (!radice) throw new Error(testo("app.root_mancante"));
  // Read before the first screen is drawn: after a crash it shows what comes back, nothing else.
  const ripresaDopoArresto = dopoArresto();
  const app = mount(App, { target: radice });
  registraEventi();
  sorvegliaDocumento();
  void intercettaChiusura(gestisciChiusura);
  // After a crash of the page's process the backend is asked what was shown before the first
  // screen report replaces it.
  const riporta = () => {
    riportaSchermata();
    void richiestaApertura();
  };
  if (ripresaDopoArresto) void riprendi().then(riporta);
  else riporta();
  return app;
}
