// The interface language: chosen once at start (stored choice, else the web view's language,
// else German), changed only by the language selector, which alone stores it. Every text the
// interface looks up reads `lingua.corrente`, so changing it redraws them all.

export const LINGUE = ["de", "fr", "it", "en"] as const;
export type Lingua = (typeof LINGUE)[number];

// The selector's names, each in its own language.
export const NOMI_LINGUE: Record<Lingua, string> = {
  de: "Deutsch",
  fr: "Français",
  it: "Italiano",
  en: "English",
};

export const CHIAVE_LINGUA = "velocarta.lingua";

export function eLingua(valore: unknown): valore is Lingua {
  return typeof valore === "string" && (LINGUE as readonly string[]).includes(valore);
}

export const lingua = $state<{ corrente: Lingua }>({ corrente: "de" });

export function linguaCorrente(): Lingua {
  return lingua.corrente;
}

function letta(): string | null {
  try {
    return localStorage.getItem(CHIAVE_LINGUA);
  } catch {
    return null;
  }
}

// The stored code if it is exactly one of the four; else the first two letters of the web
// view's language setting when they name one; else German.
export function linguaIniziale(
  memorizzata: string | null = letta(),
  delNavigatore: string = navigator.language ?? "",
): Lingua {
  if (eLingua(memorizzata)) return memorizzata;
  const prefisso = delNavigatore.slice(0, 2).toLowerCase();
  return eLingua(prefisso) ? prefisso : "de";
}

export function impostaLingua(nuova: Lingua, memorizza = true): void {
  lingua.corrente = nuova;
  if (memorizza) {
    try {
      localStorage.setItem(CHIAVE_LINGUA, nuova);
    } catch {
      // A storage that refuses the write only loses the choice for the next start.
    }
  }
  try {
    document.documentElement.lang = nuova;
  } catch {
    // Without a document there is no attribute to set.
  }
}
