import { afterEach, describe, expect, it as caso } from "vitest";

import { it as italiano } from "./it";
import { impostaLingua, lingua, linguaIniziale, type Lingua } from "./lingua.svelte";
import {
  TABELLE,
  etichettaTipo,
  messaggioErrore,
  testo,
  testoMotivo,
  testoPlurale,
} from "./testi";

function segnaposti(testo: string): string[] {
  return [...testo.matchAll(/\{([A-Za-z0-9_]+)\}/g)].map((m) => m[1]).sort();
}

afterEach(() => {
  lingua.corrente = "de";
  localStorage.clear();
});

describe("the four tables", () => {
  const chiavi = Object.keys(italiano);

  caso.each(["de", "fr", "en"] as const)("%s has the Italian keys with their placeholders", (codice) => {
    const tabella = TABELLE[codice];
    expect(Object.keys(tabella)).toEqual(chiavi);
    for (const chiave of chiavi) {
      expect(segnaposti(tabella[chiave]), chiave).toEqual(segnaposti(italiano[chiave as keyof typeof italiano]));
      expect(tabella[chiave].trim(), chiave).not.toBe("");
    }
  });

  caso("plural texts come in pairs, without their base key", () => {
    for (const chiave of chiavi) {
      const base = chiave.replace(/_(uno|altro)$/, "");
      if (base === chiave) continue;
      expect(chiavi, chiave).toContain(`${base}_uno`);
      expect(chiavi, chiave).toContain(`${base}_altro`);
      expect(chiavi).not.toContain(base);
    }
  });

  caso("German is written the Swiss way, without ß", () => {
    for (const [chiave, scritto] of Object.entries(TABELLE.de)) expect(scritto, chiave).not.toMatch(/ß/);
  });

  caso("French keeps no plain blank before its high punctuation", () => {
    for (const [chiave, scritto] of Object.entries(TABELLE.fr)) {
      expect(scritto, chiave).not.toMatch(/ [:;!?»]|« /);
    }
    expect(TABELLE.fr["app.avviso_troncato"]).toBe(
      "Le PDF semble incomplet ou endommagé\u00a0: vérifiez le résultat.",
    );
  });

  // Court clerks are addressed as "Sie" and "vous" throughout. Italian speaks to the user with
  // "tu" and English has one form, so only these two tables can be told apart by their words.
  // A German imperative of "du" ends like the first person ("prüfe"), which a formal text never
  // uses for these verbs; written small inside a sentence, or capitalised where a sentence
  // starts (also after a colon), lest nouns such as "Decke" count. A French one of an -er verb
  // is the third person ("exporte"), so there only the pronouns and the imperatives that differ
  // from it can tell.
  const IMPERATIVI_DU = [
    "prüfe", "exportiere", "decke", "wähle", "speichere", "entpacke", "ziehe", "öffne", "klicke",
    "schliesse", "lies", "gib", "nimm", "warte", "versuche", "verwende", "entferne", "füge", "sieh",
    "kontrolliere", "lege", "markiere", "drücke", "setze", "starte", "gehe",
  ];
  const piccoli = IMPERATIVI_DU.join("|");
  const grandi = IMPERATIVI_DU.map((v) => v[0].toUpperCase() + v.slice(1)).join("|");
  const INFORMALI: { lingua: "de" | "fr"; forma: RegExp; perche: string }[] = [
    {
      lingua: "de",
      // "N° du cas" is French quoted inside a German text.
      forma: /(?<!N° )\b(du|dich|dir|dein\w*|euch|euer|eure\w*)\b/i,
      perche: "a pronoun of du or ihr",
    },
    {
      lingua: "de",
      forma: new RegExp(`(?<!\\p{L})(${piccoli})(?!\\p{L})|(?:^|[.:;!?—] )(${grandi})(?!\\p{L})`, "u"),
      perche: "an imperative of du",
    },
    {
      lingua: "fr",
      forma: /(?<![\p{L}'’-])(tu|te|toi|ton|ta|tes)(?![\p{L}'’-])|(?<!\p{L})t['’](?=\p{L})/iu,
      perche: "a pronoun of tu",
    },
    {
      lingua: "fr",
      forma: /-toi\b|\b(choisis|saisis|attends|fais|lis|mets|prends|reviens|extrais)\b/i,
      perche: "an imperative of tu",
    },
  ];
  caso.each(INFORMALI)("$lingua has no $perche", ({ lingua: codice, forma }) => {
    const trovate = Object.entries(TABELLE[codice]).filter(([, scritto]) => forma.test(scritto));
    expect(trovate).toEqual([]);
  });

  caso("the informal forms are found where they stand", () => {
    const [pronome, imperativo, tu, imperativoTu] = INFORMALI.map((r) => r.forma);
    expect(pronome.test("Exportiere nur, wenn du sie geprüft hast.")).toBe(true);
    expect(imperativo.test("Prüfe sie selbst oder exportiere sie trotzdem.")).toBe(true);
    expect(imperativo.test("Auf Seite 3: prüfe vor dem Export.")).toBe(true);
    expect(imperativo.test("Prüfen Sie sie selbst.")).toBe(false);
    expect(imperativo.test("Die Suche unter der Decke")).toBe(false);
    expect(tu.test("Si tu les as contrôlés")).toBe(true);
    expect(tu.test("t'a été envoyé")).toBe(true);
    expect(tu.test("Velocarta te l'explique")).toBe(true);
    expect(imperativoTu.test("Choisis les PDF")).toBe(true);
    expect(tu.test("Exportez-les et vérifiez la date")).toBe(false);
  });
});

describe("testo", () => {
  caso("fills the placeholders it is given and leaves the others", () => {
    lingua.corrente = "it";
    expect(testo("app.pagina_di", { n: 2, extra: "x" })).toBe("Pagina 2 di {tot}");
    expect(testo("app.pagina_di")).toBe("Pagina {n} di {tot}");
    expect(testo("nessuna.chiave")).toBe("");
  });

  caso("follows the current language", () => {
    lingua.corrente = "fr";
    expect(testo("barra.apri")).toBe("Ouvrir un PDF…");
    lingua.corrente = "en";
    expect(testo("barra.apri")).toBe("Open PDF…");
  });
});

describe("testoPlurale", () => {
  const casi: { lingua: Lingua; n: number; atteso: string; perche: string }[] = [
    { lingua: "fr", n: 0, atteso: "Document · 0 page", perche: "French puts 0 with one" },
    { lingua: "de", n: 0, atteso: "Dokument · 0 Seiten", perche: "German 0 is plural" },
    { lingua: "it", n: 0, atteso: "Documento · 0 pagine", perche: "Italian 0 is plural" },
    { lingua: "en", n: 0, atteso: "Document · 0 pages", perche: "English 0 is plural" },
    { lingua: "en", n: 1, atteso: "Document · 1 page", perche: "one page" },
    { lingua: "en", n: 2, atteso: "Document · 2 pages", perche: "two pages" },
    { lingua: "fr", n: 2, atteso: "Document · 2 pages", perche: "French 2 is plural" },
  ];
  caso.each(casi)("$perche", ({ lingua: codice, n, atteso }) => {
    lingua.corrente = codice;
    expect(testoPlurale("barra.documento", n)).toBe(atteso);
  });

  caso("a parameter named n wins over the count", () => {
    lingua.corrente = "it";
    expect(testoPlurale("app.preflight", 3, { n: "tre" })).toBe(
      "Questo PDF contiene tre aree coperte con del testo leggibile sotto",
    );
  });
});

describe("messaggioErrore", () => {
  const casi: { fallimento: unknown; atteso: string; perche: string }[] = [
    {
      fallimento: { category: "sessione", code: "documento_sconosciuto", message: "documento non aperto" },
      atteso: "Das Dokument ist nicht geöffnet.",
      perche: "a known code gives the table's text",
    },
    {
      fallimento: {
        category: "pagina",
        code: "pagina_fuori_intervallo",
        message: "x",
        params: { page: "7", count: "5" },
      },
      atteso: "Seite 7 ausserhalb des Bereichs: Das Dokument hat 5 Seiten.",
      perche: "with the record's parameters",
    },
    {
      fallimento: {
        category: "export",
        code: "export_motore_pagina",
        message: "x",
        params: { page: "2", reason: "fallimento di rendering: ImageError" },
      },
      atteso: "Die PDF-Engine ist auf Seite 2 gescheitert: fallimento di rendering: ImageError",
      perche: "a page's failure with its cause",
    },
    {
      fallimento: { category: "x", code: "codice_nuovo", message: "messaggio del backend" },
      atteso: "messaggio del backend",
      perche: "an unknown code gives the backend's message",
    },
    {
      fallimento: { category: "x", message: "senza codice" },
      atteso: "senza codice",
      perche: "a record without a code",
    },
    { fallimento: new Error("rotto qui"), atteso: "rotto qui", perche: "an exception gives its message" },
    { fallimento: "Command apri_ingresso not found", atteso: "Unbekannter Fehler.", perche: "a text" },
    { fallimento: { category: 3, message: "m" }, atteso: "Unbekannter Fehler.", perche: "not a record" },
    { fallimento: null, atteso: "Unbekannter Fehler.", perche: "nothing" },
  ];
  caso.each(casi)("$perche", ({ fallimento, atteso }) => {
    expect(messaggioErrore(fallimento)).toBe(atteso);
  });

  caso("is 'Errore sconosciuto.' in Italian", () => {
    lingua.corrente = "it";
    expect(messaggioErrore("rifiutato")).toBe("Errore sconosciuto.");
  });
});

describe("kinds and reasons", () => {
  caso("a kind without a text keeps the backend's label", () => {
    lingua.corrente = "it";
    expect(etichettaTipo("cercato_da_te", "x")).toBe("Cercato da te");
    expect(etichettaTipo("nomi_file", "x")).toBe("Oscura anche nei nomi dei file");
    expect(etichettaTipo("tipo_futuro", "Etichetta del backend")).toBe("Etichetta del backend");
  });

  caso("a reason joins its text, the known notes and the pieces", () => {
    lingua.corrente = "it";
    expect(testoMotivo("email_forma", ["invisibile", "nota_ignota"], 2, "x")).toBe(
      "forma di indirizzo di posta valida (nessun checksum: la forma è l'unica prova)" +
        " — testo invisibile nella pagina (layer nascosto)" +
        " — scritto in 2 pezzi di testo separati",
    );
    expect(testoMotivo("codice_ignoto", [], 2, "motivo del backend")).toBe("motivo del backend");
    expect(testoMotivo("", [], null, "vuoto")).toBe("vuoto");
  });

  caso("a value found again in a drawn part is explained in the user's language", () => {
    const italiano = "lo stesso dato trovato altrove nel documento, qui letto nella parte disegnata";
    lingua.corrente = "de";
    expect(testoMotivo("ritrovato_disegnato", [], null, italiano)).toBe(
      "dieselbe Angabe steht an anderer Stelle im Dokument und wurde hier im gezeichneten Teil gelesen",
    );
    lingua.corrente = "it";
    expect(testoMotivo("ritrovato_disegnato", [], null, "x")).toBe(italiano);
  });
});

describe("the language", () => {
  const casi: { memorizzata: string | null; navigatore: string; atteso: Lingua; perche: string }[] = [
    { memorizzata: "fr", navigatore: "en-GB", atteso: "fr", perche: "a stored choice wins" },
    { memorizzata: null, navigatore: "pt-BR", atteso: "de", perche: "an unknown web view language" },
    { memorizzata: "xx", navigatore: "pt-BR", atteso: "de", perche: "a stored code that is none of the four" },
    { memorizzata: "FR", navigatore: "it-CH", atteso: "it", perche: "a stored code must match exactly" },
    { memorizzata: null, navigatore: "en-GB", atteso: "en", perche: "the web view's language" },
    { memorizzata: null, navigatore: "FR", atteso: "fr", perche: "lower-cased" },
  ];
  caso.each(casi)("$perche", ({ memorizzata, navigatore, atteso }) => {
    expect(linguaIniziale(memorizzata, navigatore)).toBe(atteso);
  });

  caso("reads the stored choice", () => {
    localStorage.setItem("velocarta.lingua", "en");
    expect(linguaIniziale(undefined, "de-CH")).toBe("en");
  });

  caso("a choice is stored and set on the page; a start without storing writes nothing", () => {
    impostaLingua("it", false);
    expect(localStorage.getItem("velocarta.lingua")).toBeNull();
    expect(document.documentElement.lang).toBe("it");
    impostaLingua("fr");
    expect(localStorage.getItem("velocarta.lingua")).toBe("fr");
    expect(document.documentElement.lang).toBe("fr");
  });
});
