// Export reports as the backend answers them, for the tests: the verification's flags all false
// (or the annotations flag set, the check failed) and a report of one page.
import type { ExportReport } from "./tipi";

export const verifica = (vietata: boolean) => ({
  page_count: 1,
  has_document_info: false,
  has_xmp_metadata: false,
  has_annotations: vietata,
  has_forms: false,
  has_attachments: false,
  has_javascript: false,
  has_optional_content: false,
  has_outlines: false,
  has_incremental_update: false,
  has_forbidden_structure: vietata,
});

export const reportProva = (extra: Partial<ExportReport> = {}): ExportReport => ({
  file_name: "atto-redatto.pdf",
  directory: "/home/u/Atti",
  pages: 1,
  redactions_requested: 3,
  redactions_painted: 2,
  dpi: 150,
  bytes: 1048576,
  verification: verifica(false),
  nome_ripulito: false,
  ...extra,
});
