// Exporting the open document: the resolution, the question asked first when parts of it were
// not read reliably, the call itself and the report it answers.
import { tick } from "svelte";

import { invoca } from "../bridge/ponte";
import { dopoDialogoNativo } from "../dialogs/pilaModale.svelte";
import { lingua } from "../testi/lingua.svelte";
import { etichettaTipo, testo, testoPlurale } from "../testi/testi";
import { modifiche } from "./modifiche.svelte";
import { elenco, statoLettura, type StatoLettura } from "./pannello";
import type { ExportReport } from "./tipi";
import {
  chiudiErrore,
  mostraErrore,
  soloSeAperto,
  vistaDocumento,
} from "./vistaDocumento.svelte";

export const DPI_POSSIBILI = [150, 200, 300] as const;

// The document the confirmation was opened for; it shows only while that one is on the screen.
export const confermaExport = $state<{ bersaglio: string | null }>({ bersaglio: null });

export function setDpi(dpi: number): void {
  if ((DPI_POSSIBILI as readonly number[]).includes(dpi)) vistaDocumento.dpi = dpi;
}

export function statoLetturaAperto(): StatoLettura {
  const v = vistaDocumento;
  return statoLettura({
    detectionFailed: v.detectionFailed,
    pagesWithoutText: v.pagesWithoutText,
    pagesNotAnalyzed: v.pagesNotAnalyzed,
    pagesOcr: v.pagesOcr,
    pagine: v.document?.pages.length ?? 0,
  });
}

// Pages some part of which was not read: the OCR stopped early, or a drawn part stayed unread.
export function pagineInaffidabili(): number[] {
  const insieme = new Set([...vistaDocumento.pagesOcrIncomplete, ...vistaDocumento.pagesDrawnUnread]);
  return [...insieme].sort((a, b) => a - b);
}

export function confermaNecessaria(): boolean {
  return (
    statoLetturaAperto() !== "letto" ||
    vistaDocumento.pagesDense.length > 0 ||
    pagineInaffidabili().length > 0
  );
}

export interface ContenutoConferma {
  titolo: string;
  paragrafi: string[];
}

export function contenutoConferma(): ContenutoConferma {
  const v = vistaDocumento;
  const stato = statoLetturaAperto();
  const inaffidabili = pagineInaffidabili();
  const casoOcr = stato === "ocr";
  const casoDensita = stato === "letto" && inaffidabili.length === 0;
  const titolo = casoDensita
    ? testo("conf.titolo_densita")
    : casoOcr
      ? testo("conf.titolo_ocr")
      : testo("conf.titolo");

  let cosa: string;
  if (stato === "fallita") cosa = testo("conf.fallita");
  else if (stato === "non-letto") cosa = testo("conf.tutto");
  else {
    const parti: string[] = [];
    if (v.pagesWithoutText.length > 0) {
      parti.push(
        testoPlurale("conf.senza_testo", v.pagesWithoutText.length, {
          elenco: elenco(v.pagesWithoutText),
        }),
      );
    }
    if (v.pagesNotAnalyzed > 0) parti.push(testoPlurale("conf.non_analizzate", v.pagesNotAnalyzed));
    cosa = parti.join("; ");
  }

  const paragrafi: string[] = [];
  if (!casoOcr && !casoDensita && cosa !== "") paragrafi.push(testo("conf.corpo", { cosa }));
  if (v.pagesOcr.length > 0) {
    paragrafi.push(testoPlurale("conf.ocr", v.pagesOcr.length, { elenco: elenco(v.pagesOcr) }));
  }
  if (inaffidabili.length > 0) {
    paragrafi.push(
      testoPlurale("conf.ocr_incompleta", inaffidabili.length, { elenco: elenco(inaffidabili) }),
    );
  }
  for (const denso of v.pagesDense) {
    paragrafi.push(
      testo("conf.densita", {
        pagina: denso.page,
        n: denso.count,
        tipo: etichettaTipo(denso.kind_code, denso.kind),
      }),
    );
  }
  return { titolo, paragrafi };
}

// The export button: straight to the export, or first to the question.
export function premiEsporta(): void {
  const documento = vistaDocumento.document;
  if (!documento) return;
  if (confermaNecessaria()) {
    confermaExport.bersaglio = documento.id;
    return;
  }
  void runExport();
}

export function chiudiConferma(esporta: boolean): void {
  const bersaglio = confermaExport.bersaglio;
  confermaExport.bersaglio = null;
  if (esporta && bersaglio !== null && vistaDocumento.document?.id === bersaglio) void runExport();
}

export async function runExport(): Promise<void> {
  const documento = vistaDocumento.document;
  if (!documento) return;
  await esportaCon(documento.id, () =>
    dopoDialogoNativo(
      () =>
        invoca("export_document", {
          documentId: documento.id,
          dpi: vistaDocumento.dpi,
          suffisso: testo("export.suffisso"),
          lingua: lingua.corrente,
        }) as Promise<ExportReport | null>,
    ),
  );
}

// The export a page that died had started, on the page loaded anew: it shows as running and ends
// as it would have, its report on the screen of the document it was for (nothing on another's).
// The report gives the focus back to the export button, as after an export of this page.
export async function riprendiExport(
  documentoId: string | null,
  risposta: () => Promise<unknown>,
): Promise<void> {
  if (documentoId === null || vistaDocumento.document?.id !== documentoId) return;
  await esportaCon(documentoId, async () => {
    const report = (await risposta()) as ExportReport | null;
    if (report && vistaDocumento.document?.id === documentoId) {
      vistaDocumento.isExporting = false;
      await tick();
      document.querySelector<HTMLElement>(".barra button.esporta")?.focus();
    }
    return report;
  });
}

async function esportaCon(
  documentoId: string,
  chiamata: () => Promise<ExportReport | null>,
): Promise<void> {
  vistaDocumento.isExporting = true;
  vistaDocumento.esportatoPrima = null;
  chiudiErrore();
  const contatore = modifiche.contatore;
  await soloSeAperto(
    documentoId,
    chiamata,
    (report) => {
      vistaDocumento.isExporting = false;
      if (report === null || report === undefined) return;
      vistaDocumento.exportReport = report;
      // A change made while the export ran is not in the file.
      if (modifiche.contatore === contatore) vistaDocumento.modificheNonEsportate = false;
    },
    (fallimento) => {
      vistaDocumento.isExporting = false;
      mostraErrore(fallimento);
    },
  );
}

export function dismissExportReport(): void {
  vistaDocumento.exportReport = null;
}

// Steps of 1024; one decimal with a full stop in every language; GB is the last unit.
export function dimensione(byte: number): string {
  if (byte < 1024) return `${byte} B`;
  const unita = ["KB", "MB", "GB"];
  let valore = byte / 1024;
  let posto = 0;
  while (valore >= 1024 && posto < unita.length - 1) {
    valore /= 1024;
    posto += 1;
  }
  return `${valore.toFixed(1)} ${unita[posto]}`;
}

// The report's flags in the order it lists them; each label is `ver.` and the flag's name.
export const VOCI_VERIFICA = [
  "has_document_info",
  "has_xmp_metadata",
  "has_annotations",
  "has_forms",
  "has_attachments",
  "has_javascript",
  "has_optional_content",
  "has_outlines",
  "has_incremental_update",
  "has_forbidden_structure",
] as const;

export function verificaRiuscita(report: ExportReport): boolean {
  return report.verification.has_forbidden_structure === false;
}
