// The records the backend sends, field names as sent. Each screen reads only what it shows; the
// fields listed are those the interface uses.

export interface PageSize {
  index: number;
  width_pt: number;
  height_pt: number;
}

export interface DocumentSummary {
  id: string;
  file_name: string;
  pages: PageSize[];
  firmato?: boolean;
  troncato?: boolean;
  privacy_massima?: boolean;
}

export interface Rettangolo {
  x0: number;
  y0: number;
  x1: number;
  y1: number;
}

export interface RedactionView extends Rettangolo {
  id: string;
  page: number;
  origin?: "automatica" | "ovunque" | "manuale_testo" | "manuale_area";
}

export interface EntityView {
  id: string;
  kind: string;
  kind_label: string;
  kind_code: string;
  page: number;
  text: string;
  needs_review: boolean;
  visible: boolean;
  reason: string;
  reason_code: string;
  reason_parts: string[];
  reason_pieces: number | null;
  accepted: boolean;
  needs_confirmation: boolean;
  reviewed_by_user: boolean;
  normalized_value: string;
  rects: Rettangolo[];
}

// One word of a page as `page_words` lists it, in reading order. `second_reading`: read by OCR
// on a line that the text layer also gives, so the line's words a second time.
export interface PageWordView extends Rettangolo {
  text: string;
  visible: boolean;
  second_reading: boolean;
}

export interface TypeBox {
  label: string;
  code: string;
  total: number;
  checked: number;
  enabled: boolean;
}

// A page with many findings of one kind, which the export asks the user to look at first.
export interface DenseKind {
  page: number;
  kind: string;
  kind_code: string;
  count: number;
}

// What `export_document` answers: the published file, what it holds and how it was checked.
export interface ExportReport {
  file_name: string;
  directory: string;
  pages: number;
  redactions_requested: number;
  redactions_painted: number;
  dpi: number;
  bytes: number;
  verification: Record<string, boolean | number>;
  nome_ripulito: boolean;
}

export interface ReviewState {
  entities: EntityView[];
  redactions: RedactionView[];
  filled_form_fields: number;
  pages_not_analyzed: number;
  pages_without_text: number[];
  pages_ocr: number[];
  pages_ocr_incomplete?: number[];
  pages_drawn_data?: number[];
  pages_drawn_unread?: number[];
  ner_error?: "caricamento" | "lettura" | null;
  pages_dense?: DenseKind[];
  type_boxes: TypeBox[];
}

export interface PrevoloEsito {
  misura_valida: boolean;
  pagine: number;
  pagine_fallite: number;
  zone_segnalate: number;
  zone: unknown[];
}

export interface Progresso {
  id_documento: string;
  fase: string;
  pagina: number;
  pagine: number;
}

export interface VoceNonTrattata {
  origine: string;
  motivo: string;
  dettaglio: string | null;
}

export interface RigaBlocco {
  id: number;
  nome: string;
  stato: string;
  motivi: string[];
  errore: string | null;
  id_documento: string | null;
  firmato: boolean;
  uscita: string | null;
  origine: string;
  da_foto: boolean;
}

export interface Selezione {
  caselle_disattivate: string[];
  privacy_massima: boolean;
  avviso: "assente" | "illeggibile" | null;
}

export interface VistaBloccoRicevuta {
  righe: RigaBlocco[];
  in_corso: boolean;
  selezione_congelata: Selezione | null;
  rapporto: "salvato" | "da_risalvare" | "non_salvato" | null;
  nome_rapporto: string | null;
  sottocartella: string | null;
  // The files written by the last export when it was stopped before its last row, else null.
  export_fermato?: number | null;
  max_file: number;
  non_trattati: VoceNonTrattata[];
  residui: number;
  nomi_cambiati: number;
}

export interface Casella {
  codice: string;
  etichetta: string;
}

// The answer of `blocco_stato` and `blocco_salva_selezione`.
export interface StatoBlocco {
  blocco: VistaBloccoRicevuta;
  selezione: Selezione;
  caselle: Casella[];
}

export interface EsitoIngresso {
  esito: "singolo" | "blocco" | "nessuno";
  documento: DocumentSummary | null;
  blocco: VistaBloccoRicevuta | null;
  non_trattati: VoceNonTrattata[];
  residui: number;
}

// The export summary of `blocco_scegli_cartella`: what the chosen folder will receive.
export interface RiepilogoExport {
  pronti: number;
  da_controllare: number;
  selezione: Selezione;
  ids_pronti: number[];
}

// The review hand-over of a batch row (answer of `blocco_rivedi`).
export interface ConsegnaRevisione {
  riassunto: DocumentSummary | null;
  stato: ReviewState | null;
  privacy_massima: boolean;
  rilevazione_fallita: boolean;
  serve_password: boolean;
}
