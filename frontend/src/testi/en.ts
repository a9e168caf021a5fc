// The English texts, in British spelling.
import type { Chiave } from "./it";

export const en: Record<Chiave, string> = {
  "app.vuoto": "No document open.",
  "app.precedente": "← Previous",
  "app.successiva": "Next →",
  "app.pagina_di": "Page {n} of {tot}",
  "app.preflight_uno": "This PDF contains a covered area with readable text underneath",
  "app.preflight_altro": "This PDF contains {n} covered areas with readable text underneath",
  "app.preflight_corpo":
    "Whoever sent it to you may have covered that data without removing it. If you export it with Velocarta, the text is really gone.",
  "app.ripresa": "The display was restarted after an error; your work is kept.",
  "app.ripresa_persa":
    "The display was restarted after an error; the document «{nome}» could not be brought back: open it again.",
  "app.ripresa_esportato": "Last export: «{file}» in {cartella}.",
  "app.ripresa_attesa": "Restoring the display…",
  "app.chiudi_avviso": "Close notice",
  "app.root_mancante": "Element #root not found.",
  "app.avviso_firma": "This PDF has a digital signature: the export removes it.",
  "app.avviso_troncato": "The PDF seems incomplete or damaged: check the result.",
  "app.nota_export":
    "The export turns every page into an image: the text of the exported PDF will not be selectable.",

  "barra.apri": "Open PDF…",
  "barra.apertura": "Opening…",
  "barra.nessun_documento": "No document open",
  "barra.dpi": "Export DPI",
  "barra.esporta": "Export…",
  "barra.export_in_corso": "Exporting…",
  "barra.chiudi_documento": "Close document",
  "barra.lingua": "Language",
  "barra.documento_uno": "Document · {n} page",
  "barra.documento_altro": "Document · {n} pages",

  "info.apri": "About",
  "info.titolo": "About Velocarta",
  "info.versione": "App version",
  "info.pdfium": "PDFium (PDF engine)",
  "info.pdfium_licenza": "PDFium licence",
  "info.pdfium_licenza_testo":
    "3-clause BSD and Apache 2.0, with the licences of its components (full texts below).",
  "info.licenze": "Third-party licences",
  "info.caricamento": "Loading…",
  "info.errore": "The information could not be read.",
  "info.chiudi": "Close",

  "guida.apri": "How it works",
  "guida.invito": "First time? Read «How it works».",

  "guida.titolo": "How Velocarta works",
  "guida.indice": "Chapters",
  "guida.chiudi": "Close",
  "guida.avanti": "Next →",
  "guida.indietro": "← Back",
  "guida.breve.titolo": "In short: five steps",
  "guida.breve.intro":
    "Velocarta covers the personal data in a PDF and creates a clean copy of it to pass on. The original file is not changed.",
  "guida.breve.locale":
    "**Everything happens on your computer.** Velocarta does not connect to the internet and sends the documents nowhere.",
  "guida.breve.p1": "[1] **Open the PDF** with «{apri}» or drag it into the window.",
  "guida.breve.p2":
    "[2] **Wait for the search**: Velocarta reads every page and covers the personal data it recognises by itself.",
  "guida.breve.p3":
    "[3] **Check** the list in the panel on the right, above all «{da_controllare}», and cover by hand whatever is missing.",
  "guida.breve.p4":
    "[4] **Export** with «{esporta}»: a new copy is created, with black coverings.",
  "guida.breve.p5":
    "[5] **Read the report**: under «{verifica}» you can see that no hidden text remains in the copy. Then you can pass it on.",
  "guida.aprire.titolo": "Opening a document",
  "guida.aprire.a1": "[1] Click «{apri}» and choose a PDF, or drag the file into the window.",
  "guida.aprire.a2":
    "You can also drag photos, folders or ZIP files into the window: Velocarta takes from them the documents it can read.",
  "guida.aprire.a3":
    "[2] The file name and the number of pages appear at the top; «{chiudi_doc}» closes the document.",
  "guida.aprire.a4": "[3] Move through the pages with «{prec}» and «{succ}».",
  "guida.aprire.a5":
    "If the PDF is protected by a password, Velocarta asks for it before opening the file. The password is not stored.",
  "guida.aprire.avvisi": "Notices on opening",
  "guida.aprire.v1":
    "**Digital signature**: the export removes it, because the copy is a new file.",
  "guida.aprire.v2":
    "**Incomplete or damaged PDF**: parts of it may be missing; check the result carefully.",
  "guida.aprire.v3":
    "**Covered areas with text underneath**: whoever sent you the PDF covered data without removing it. With the export, the text is really gone.",
  "guida.trova.titolo": "What Velocarta finds",
  "guida.trova.intro":
    "[1] Velocarta looks for personal data on every page and covers it with a black bar. [2] Every item found appears in the list in the panel on the right.",
  "guida.trova.th1": "Group",
  "guida.trova.th2": "Data recognised",
  "guida.trova.g1": "People",
  "guida.trova.d1": "Names of persons, dates of birth, AHV/AVS numbers",
  "guida.trova.g2": "Contact details",
  "guida.trova.d2":
    "Postal addresses, postcodes and places, Swiss telephone numbers, email addresses, web and IP addresses",
  "guida.trova.g3": "Money",
  "guida.trova.d3":
    "IBANs, account numbers, credit cards, payment references, QR codes of invoices",
  "guida.trova.g4": "Companies and property",
  "guida.trova.d4": "Company names, UID business numbers, land parcel numbers and EGRIDs",
  "guida.trova.g5": "Other",
  "guida.trova.d5": "File and case numbers, number plates, terms you search for yourself",
  "guida.trova.nomi":
    "**Names of persons.** They are recognised by a model that runs on your computer, helped by lists of first names and by their place in the text: after a title such as «Herr», above an address, after a role such as «Gesuchsteller».",
  "guida.trova.gia":
    "What Velocarta finds is **already covered**: you remove wrong coverings and add the missing ones.",
  "guida.trova.nota":
    "The automatic search does not find everything. Always look through every page before exporting.",
  "guida.pannello.titolo": "The panel on the right",
  "guida.pannello.h1": "[1] {oscurate}",
  "guida.pannello.p1":
    "The list of covered data, each item with its page. Click an entry to see it on the page.",
  "guida.pannello.u1": "Untick an entry to leave that item readable.",
  "guida.pannello.u2": "«{seleziona}» and «{deseleziona}» apply to the whole list.",
  "guida.pannello.u3":
    "Entries without a check digit are at the top of the list: look at them first.",
  "guida.pannello.h2": "[2] {da_controllare}",
  "guida.pannello.p2":
    "Uncertain cases are collected here: they are already covered, but need to be looked at.",
  "guida.pannello.u4":
    "«{non_oscurare}» leaves the item readable; «{oscura_di_nuovo}» covers it again.",
  "guida.pannello.u5": "Among the names, «{non_nome}» removes an entry that is not a person's name.",
  "guida.pannello.p3":
    "When you have looked at everything, click «{conferma}» (for names, «{conferma_nomi}»).",
  "guida.pannello.h3": "[3] {cosa_oscurare}",
  "guida.pannello.p4":
    "One box for each kind of data, with the number of coverings, for example «{esempio_casella}».",
  "guida.pannello.u6": "Untick the box to leave all data of that kind readable.",
  "guida.pannello.u7": "Tick it again to cover them again.",
  "guida.pannello.p5": "The boxes apply to the open document.",
  "guida.pannello.h4": "[4] {privacy}",
  "guida.pannello.p6":
    "Normally the bar reaches as far as the next word, so the length of the item cannot be guessed. With «{privacy}» it reaches the end of the line: more text is hidden, but nothing gives the length away.",
  "guida.pannello.h5": "[5] {ovunque}",
  "guida.pannello.p7":
    "Enter a term, for example a surname, and click «{oscura}»: Velocarta covers it on every page where it occurs.",
  "guida.mano.titolo": "Covering by hand",
  "guida.mano.intro":
    "If you see an item that is still readable, cover it yourself with the tools above the page.",
  "guida.mano.m1":
    "[1] «{modo_area}»: drag a rectangle over whatever should be hidden, including signatures, stamps or photographs.",
  "guida.mano.m2":
    "«{modo_testo}»: click a word or drag across the text, then choose «{copri_questa}» or «{copri_tutte}».",
  "guida.mano.m3":
    "[2] Coverings made by hand have an orange edge; the × in the corner removes them, and Ctrl+Z undoes the last one.",
  "guida.mano.m4":
    "[3] The list «{redazioni}» in the panel gathers them all: «{vai}» shows the page, «{togli}» removes the covering.",
  "guida.mano.m5":
    "«{modo_seleziona}» (or Esc) returns to the normal mode; «{adatta}» fits the page to the window.",
  "guida.scansioni.titolo": "Scans and pages without text",
  "guida.scansioni.p1":
    "[1] A scan is a picture of the page: it contains no text. Velocarta reads it with text recognition (OCR), again on your computer.",
  "guida.scansioni.p2":
    "[2] The panel tells you which pages were read this way: OCR can misread a letter or skip a word, and that item is then not found.",
  "guida.scansioni.p3": "On these pages, look especially closely at:",
  "guida.scansioni.u1": "handwriting, stamps and signatures, which OCR does not read;",
  "guida.scansioni.u2": "crooked, faded or very small text;",
  "guida.scansioni.u3": "tables and completed forms;",
  "guida.scansioni.u4": "[3] whatever remains readable: cover it with «{modo_area}».",
  "guida.esportare.titolo": "Exporting",
  "guida.esportare.s1": "[1] Choose the resolution under «{dpi}» in the export options:",
  "guida.esportare.s1a": "150: the smallest file, for simple text;",
  "guida.esportare.s1b": "200: right almost every time;",
  "guida.esportare.s1c": "300: a sharper image and a larger file.",
  "guida.esportare.s2":
    "[2] Click «{esporta}» and choose where to save. The proposed name ends in «{suffisso}».",
  "guida.esportare.s3":
    "[3] If some parts could not be read reliably, Velocarta tells you first:",
  "guida.esportare.s3a": "«{torna}» takes you back to the document to check them;",
  "guida.esportare.s3b":
    "«{esporta_comunque}» exports all the same, if you have already checked them and covered them by hand.",
  "guida.esportare.copia":
    "**What the exported copy is made of.** Every page becomes an image, so the covered data no longer exists in the file and cannot be recovered, neither by selecting nor by copying the text. For the same reason, the text of the copy can no longer be selected. Metadata, attachments, forms, comments and bookmarks are removed as well.",
  "guida.esportare.h_report": "The export report",
  "guida.esportare.r0": "After the export, a report sums up the result:",
  "guida.esportare.r1": "the file name, the folder, the number of pages and the size;",
  "guida.esportare.r2": "how many coverings were requested and how many were painted into the pages;",
  "guida.esportare.r3":
    "«{verifica}»: the copy is read again to make sure it contains no text, metadata, attachments, forms or scripts;",
  "guida.esportare.r4": "a button opens the folder that holds the copy.",
  "guida.esportare.r5":
    "If the check is not passed, the title of the report says so: do not pass that file on.",
  "guida.lingua.titolo": "Language",
  "guida.lingua.p1":
    "[1] Choose the language of the interface in the menu at the top: Italian, German, French or English. Velocarta remembers it for the next start. The search for data works for documents in German, French and Italian, whichever language you choose.",
  "guida.faq.titolo": "Frequently asked questions",
  "guida.faq.q1": "Does my original file change?",
  "guida.faq.a1":
    "No. Velocarta never writes to the original file: the export always creates a new file, with «{suffisso}» in its name.",
  "guida.faq.q2": "Do my documents go over the internet?",
  "guida.faq.a2":
    "No. Everything happens on your computer, including the reading of scans and the recognition of names. Velocarta does not connect to the internet.",
  "guida.faq.q3": "Why is the text of the copy not selectable?",
  "guida.faq.a3":
    "Because every page has become an image: that way the covered data cannot be recovered. To work with the text, use the original.",
  "guida.faq.q4": "A word that is not personal data was covered. What should I do?",
  "guida.faq.a4":
    "Untick the entry under «{oscurate}», or click «{non_oscurare}» if the entry is under «{da_controllare}».",
  "guida.faq.q5": "Can I close without exporting?",
  "guida.faq.a5":
    "Yes, but the coverings and choices you made are lost: Velocarta asks you before closing.",
  "guida.piu.titolo": "Several documents at once",
  "guida.piu.intro":
    "For many PDFs to be handled the same way, use «{gruppo_apri}»: the documents are prepared one after another with the same selection.",
  "guida.piu.g1":
    "«{gruppo_scegli}»: choose up to 200 PDFs, or drag them into the window.",
  "guida.piu.g2":
    "Tick the boxes of the kinds of data and save the selection: it applies to every document of the batch.",
  "guida.piu.g3":
    "«{gruppo_prepara}»: documents without doubtful cases get the state «{stato_pronto}», the others the state «{stato_fermo}».",
  "guida.piu.g4":
    "For a document in the state «{stato_fermo}», click «{gruppo_rivedi}» or «{gruppo_controlla}»: it opens like a single document. When you are done: «{gruppo_torna}».",
  "guida.piu.g5":
    "«{gruppo_esporta}»: the copies go into a new folder, with a report; no existing file is overwritten.",
  "guida.piu.fine":
    "Here too the automatic search does not find everything: «{stato_pronto}» does not mean free of personal data.",

  "pw.titolo": "PDF password",
  "pw.password": "Password",
  "pw.annulla": "Cancel",
  "pw.apri": "Open",
  "pw.apertura": "Opening…",

  "perdi.titolo": "There are unexported changes",
  "perdi.corpo":
    "If you close now, the coverings and choices made on this document are lost. The original file is not touched.",
  "perdi.torna": "Back to the document",
  "perdi.chiudi": "Close without exporting",
  "chiusura.export_titolo": "An export is running",
  "chiusura.export_corpo":
    "If you close now, the export stops and the file it is writing is not saved. Of a batch, the documents already written stay, with their report.",
  "chiusura.export_torna": "Back to the export",
  "chiusura.export_chiudi": "Close and stop the export",

  // Export options, the export confirmation and the export report.
  "export.suffisso": "-redacted",
  "export.opzioni": "Export options",
  "export.opzioni_dpi": "More DPI = a sharper image and a larger file. 200 is right almost always.",
  "conf.titolo": "Some parts were not read",
  "conf.corpo": "Not read: {cosa}. Export only if you checked them and covered them by hand.",
  "conf.fallita": "the search for data failed",
  "conf.tutto": "the whole document",
  "conf.senza_testo_uno": "page {elenco}, without readable text",
  "conf.senza_testo_altro": "{n} pages without readable text ({elenco})",
  "conf.non_analizzate_uno": "{n} page not analysed",
  "conf.non_analizzate_altro": "{n} pages not analysed",
  "conf.titolo_ocr": "Pages read by text recognition",
  "conf.ocr_uno":
    "Page {elenco} is a scan read by text recognition (OCR), which can be wrong: check that the data is covered.",
  "conf.ocr_altro":
    "{n} pages ({elenco}) are scans read by text recognition (OCR), which can be wrong: check that the data is covered.",
  "conf.ocr_incompleta_uno":
    "On page {elenco} a part was not fully read: check it and cover by hand what needs it.",
  "conf.ocr_incompleta_altro":
    "On {n} pages ({elenco}) a part was not fully read: check them and cover by hand what needs it.",
  "conf.titolo_densita": "Many findings of one kind",
  "conf.densita": "Page {pagina}: {n} items of kind «{tipo}» found — check before exporting.",
  "conf.torna": "Back to the document",
  "conf.esporta_comunque": "Export anyway",
  "rep.aria": "Export report",
  "rep.ok": "PDF exported",
  "rep.ko": "Structural check failed",
  "rep.file": "File",
  "rep.cartella": "Saved in",
  "rep.pagine": "Pages",
  "rep.dimensione": "Size",
  "rep.dettagli": "Technical details",
  "rep.redazioni": "Redactions",
  "rep.redazioni_dett": "{richieste} redactions requested, {dipinte} painted",
  "rep.dpi": "DPI",
  "rep.verifica": "Structural check",
  "rep.chiudi": "Close",
  "rep.esito_assente": "absent",
  "rep.esito_presente": "present",
  "mostra.cartella": "Show in folder",
  "ver.has_document_info": "Document information",
  "ver.has_xmp_metadata": "XMP metadata",
  "ver.has_annotations": "Annotations",
  "ver.has_forms": "Forms",
  "ver.has_attachments": "Attachments",
  "ver.has_javascript": "JavaScript",
  "ver.has_optional_content": "Optional content",
  "ver.has_outlines": "Bookmarks",
  "ver.has_incremental_update": "Incremental update",
  "ver.has_forbidden_structure": "Forbidden structure",

  "pan.ricerca": "Searching…",

  // Page tools, reminders and the text choice.
  "modo.gruppo": "Page tools",
  "modo.seleziona": "Select",
  "modo.area": "Cover area",
  "modo.testo": "Cover text",
  "modo.promemoria_area": "Drag over what you want to hide · Esc to stop · Ctrl+Z undoes",
  "modo.promemoria_testo": "Click a word or drag over the text · Esc to stop",
  "modo.senza_testo":
    "There is no text to choose on this page (a scan without read text): use «Cover area».",
  "modo.zoom_meno": "Zoom out",
  "modo.zoom_piu": "Zoom in",
  "modo.zoom_adatta": "Fit",
  "modo.copri_questa": "Cover this one",
  "modo.copri_tutte": "Cover all {n} in the document",
  "modo.invio": "Enter",
  "modo.scelta": "Chosen text",
  "modo.togli_copertura": "Remove covering",
  "modo.annulla": "Undo",
  "modo.nota_grigio":
    "Transparent preview to check the text. In the exported PDF the coverings will be black.",

  // The one-time hint about covering by hand.
  "suggerimento.titolo": "Something missing?",
  "suggerimento.corpo":
    "Choose «Cover area» and drag over the page, or «Cover text» and click the words. You will always find it here.",
  "suggerimento.ok": "Got it",

  // Page rendering status.
  "pag.rendering": "Rendering the page…",

  // The list of coverings made by hand.
  "lista.titolo": "Covered by hand ({n})",
  "lista.vuota":
    "None. If you see data that is still readable, use «Cover area» or «Cover text» in the bar above the page.",
  "lista.rimuovi": "Remove this covering",
  "lista.voce_area": "Area {w}×{h}",
  "lista.voce_testo": "Text",
  "lista.voce_ovunque": "Everywhere in the document",
  "lista.pagina": "Page {pagina}",
  "lista.vai": "Go",
  "lista.togli": "Remove",

  // Review panel.
  "pan.titolo": "Redacted automatically ({n} of {tot})",
  "pan.cosa_oscurare": "What to redact",
  "pan.casella": "{tipo} — {n} of {tot}",
  "pan.privacy": "Maximum privacy",
  "pan.privacy_spiega":
    "Usually the bar stretches to the next word, so nobody can tell how long the data was. With maximum privacy it reaches the end of the line and also covers the words after it (more text hidden, no hint of the length).",
  "pan.ovunque_label": "Redact everywhere in the document",
  "pan.ovunque_esempio": "e.g. Laura Bernasconi",
  "pan.ovunque_cerco": "Searching…",
  "pan.ovunque_oscura": "Redact",
  "pan.conteggio": "{tipo}: {n}",
  "pan.seleziona_tutto": "Select all",
  "pan.deseleziona_tutto": "Deselect all",
  "pan.senza_checksum": "{n} to look at first: they are at the top of the list.",
  "pan.non_analizzate_uno": "{n} page was not analysed: check it by hand.",
  "pan.non_analizzate_altro": "{n} pages were not analysed: check them by hand.",
  "pan.senza_testo_uno":
    "Page {elenco} has no readable text: check it and cover with «Cover area».",
  "pan.senza_testo_altro":
    "{n} pages without readable text ({elenco}): check them and cover with «Cover area».",
  "pan.ocr_uno": "Page {elenco} was read by OCR: check that the data are covered.",
  "pan.ocr_altro": "{n} pages were read by OCR ({elenco}): check that the data are covered.",
  "pan.ocr_incompleta_uno": "Page {elenco}: OCR did not read everything, check it by hand.",
  "pan.ocr_incompleta_altro":
    "{n} pages ({elenco}): OCR did not read everything, check them by hand.",
  "pan.ner_caricamento":
    "The person-name model did not load: names that only the model finds are missing. Check the names by hand.",
  "pan.ner_lettura":
    "The person-name model did not read all the text: some names may be missing. Check the names by hand.",
  "pan.modulo_uno": "{n} filled form field: its content ends up in the exported image, check it.",
  "pan.modulo_altro":
    "{n} filled form fields: their content ends up in the exported image, check them.",
  "pan.non_esaustiva":
    "The search does not find everything: always check the page. It recognises e-mail addresses, IBANs, Swiss numbers such as AHV and UID, and person names. What it finds is already ticked; uncertain cases appear under «To check». To cover a value on every page use «Redact everywhere in the document».",
  "pan.fallita":
    "The search for data failed: nothing was redacted automatically. Cover by hand what must be hidden.",
  "pan.non_letto":
    "No page has readable text: the search found nothing to read. Cover by hand with «Cover area».",
  "pan.nessuna_entita": "No data found in this document.",
  "pan.voce": "{tipo} — {testo} (page {n})",
  "pan.gruppo": "{tipo} — {testo} ({volte})",
  "pan.gruppo_tutte": "Every occurrence of «{testo}»",
  "pan.da_controllare": "to check",
  "pan.non_visibile": "not visible on the page",
  "pan.disegnata_con_dati":
    "Text drawn as graphics on pages {elenco}, read by OCR: check that everything is covered.",
  "pan.disegnata_non_letta":
    "Text drawn as graphics on pages {elenco}, not read: check them and cover with «Cover area».",
  "pan.perche": "Why?",

  // Doubtful findings.
  "dub.titolo_nomi": "Names to check",
  "dub.titolo": "To check",
  "dub.spiega_nomi":
    "These look like person names but are not certain: they are already redacted. Remove the ones that are not names.",
  "dub.spiega":
    "The detector is not sure of these: they are already redacted. Remove the ones that should not be redacted.",
  "dub.conferma_nomi": "They are all names",
  "dub.conferma": "Confirm them all",
  "dub.non_nome": "Not a name",
  "dub.non_oscurare": "Don't redact",
  "dub.oscura_di_nuovo": "Redact again",
  "dub.volte_uno": "{n} time",
  "dub.volte_altro": "{n} times",
  "dub.dove_uno": "page {elenco}",
  "dub.dove_altro": "pages {elenco}",
  "dub.e_altre": "{elenco} and {n} more",
  "dub.riga_dove": "{volte}, {dove}",
  "dub.controllato": "(checked)",
  "dub.non_oscurato": "(not redacted)",

  // Outcome of covering a term everywhere.
  "ovunque.non_trovato": "«{testo}» not found.",
  "ovunque.trovato_uno": "«{testo}» found {n} time.",
  "ovunque.trovato_altro": "«{testo}» found {n} times.",

  "blocco.apri": "Several documents…",
  "blocco.titolo": "Several documents at once",
  "blocco.chiudi": "Close",

  // Batch screen: the intro, the selection, the rows, the preparation, the export and its report.
  "blocco.intro":
    "Choose the PDFs (at most {max}): they are prepared one after another with the saved selection. Documents that need a check stop and you review them by hand; the others only need a confirmation.",
  "blocco.scegli": "Choose documents…",
  "blocco.nuovo": "New batch",
  "blocco.selezione_titolo": "What to redact (saved selection)",
  "blocco.selezione_privacy": "Maximum privacy: the bars reach the end of the line",
  "blocco.selezione_assente": "No saved selection: every box is ticked and maximum privacy is off.",
  "blocco.selezione_illeggibile":
    "The saved selection could not be read: every box is ticked and maximum privacy is off.",
  "blocco.selezione_cambiata":
    "The selection changed: the documents already prepared are waiting again and must be prepared once more.",
  "blocco.selezione_da_salvare":
    "Boxes changed: save the selection to apply it. Until you do, «Prepare» and «Export» stay off.",
  "blocco.salva_selezione": "Save the selection",
  "blocco.prepara": "Prepare the documents",
  "blocco.ferma": "Stop after this document",
  "blocco.stato.in_attesa": "Waiting",
  "blocco.stato.in_preparazione": "Being prepared…",
  "blocco.stato.pronto": "Ready for export",
  "blocco.stato.fermo": "Needs a check",
  "blocco.stato.errore": "Error",
  "blocco.stato.non_elaborato": "Not processed (stopped)",
  "blocco.stato.in_esportazione": "Being exported…",
  "blocco.stato.esportato": "Exported",
  "blocco.stato.esportato_a_mano": "Exported by hand",
  "blocco.motivo.rilevazione": "the search for data did not finish",
  "blocco.motivo.densita": "too many items of one kind on a page",
  "blocco.motivo.senza_testo": "pages without readable text",
  "blocco.motivo.ocr": "scan read by text recognition (may be wrong)",
  "blocco.motivo.ocr_incompleta": "OCR reading left incomplete",
  "blocco.motivo.modulo": "filled form fields",
  "blocco.motivo.disegnata": "data read from the drawn part (images, graphics)",
  "blocco.motivo.disegnata_non_letta": "drawn part not read, or read only in part",
  "blocco.motivo.prevolo": "covered area with readable text underneath",
  "blocco.motivo.troncato": "the file looks incomplete or damaged",
  "blocco.motivo.password": "protected by a password",
  "blocco.motivo.modificato":
    "changed after the check: export it from the document («Review by hand»)",
  "blocco.firmato": "digital signature (the export removes it)",
  "blocco.rivedi": "Review by hand",
  "blocco.controlla": "Check",
  "blocco.esporta": "Export the ready documents…",
  "blocco.conferma_titolo": "Export the batch?",
  "blocco.conferma_esporta_uno": "{n} ready document will be exported.",
  "blocco.conferma_esporta_altro": "{n} ready documents will be exported.",
  "blocco.conferma_restano_uno": "{n} document that needs a check stays out.",
  "blocco.conferma_restano_altro": "{n} documents that need a check stay out.",
  "blocco.conferma_cartella":
    "The files go into a new folder inside the one chosen, with the report; no existing file is overwritten.",
  "blocco.conferma_selezione": "Selection applied: {selezione}",
  "blocco.selezione_tutti": "every kind",
  "blocco.selezione_esclusi": "kinds left out: {elenco}",
  "blocco.selezione_privacy_si": "maximum privacy on",
  "blocco.selezione_privacy_no": "maximum privacy off",
  "blocco.conferma_limite":
    "Automatic detection does not promise to find everything: a value it does not recognise stays readable. «Ready» does not mean free of personal data.",
  "blocco.conferma_si": "Export",
  "blocco.annulla": "Cancel",
  "blocco.sottocartella": "Saved in the sub-folder «{nome}» of the folder chosen.",
  "blocco.export_fermato_uno":
    "Export stopped: {n} document written to the sub-folder; the others stay ready for a new export.",
  "blocco.export_fermato_altro":
    "Export stopped: {n} documents written to the sub-folder; the others stay ready for a new export.",
  "blocco.rapporto_salvato": "Report saved: {nome} (in the export folder).",
  "blocco.rapporto_da_risalvare":
    "The saved report does not include the latest exports by hand: save it again (the old file stays, the new one takes another name).",
  "blocco.rapporto_non_salvato": "The report was not saved: the outcomes stay below.",
  "blocco.rapporto_riprova": "Save the report again",
  "blocco.n_pronti_uno": "{n} ready",
  "blocco.n_pronti_altro": "{n} ready",
  "blocco.n_fermi_uno": "{n} to check",
  "blocco.n_fermi_altro": "{n} to check",
  "blocco.n_errori_uno": "{n} error",
  "blocco.n_errori_altro": "{n} errors",
  "blocco.n_attesa_uno": "{n} to prepare",
  "blocco.n_attesa_altro": "{n} to prepare",

  "gruppo.nota": "Document from the batch: check the pages, then press «Export».",
  "gruppo.torna": "Back to the batch",

  "avanzamento.lettura": "Reading the document: {pagina} of {pagine} pages",
  "avanzamento.ocr": "Reading the scan: {pagina} of {pagine} pages",
  "avanzamento.ricerca": "Searching for data: {pagina} of {pagine} pages",

  "ingresso.zona": "Drop PDFs, photos, folders or ZIP files here",
  "ingresso.zona_blocco": "Drop here to add them to the batch",
  "ingresso.in_corso": "Opening the files…",
  "ingresso.ferma": "Stop",

  // Intake: adding to a batch, what was not taken in, the drawn-data prompt, cleaned names.
  "ingresso.aggiungi": "Add more…",
  "ingresso.contatore": "{n} of {max}",
  "ingresso.nomi_cambiati_uno": "{n} file name cleaned of personal data",
  "ingresso.nomi_cambiati_altro": "{n} file names cleaned of personal data",
  "ingresso.nt_titolo": "Not handled",
  "ingresso.nt_residui_uno": "{n} system file skipped (.DS_Store, Thumbs.db…)",
  "ingresso.nt_residui_altro": "{n} system files skipped (.DS_Store, Thumbs.db…)",
  "ingresso.nt_non_mostrate_uno": "… and {n} more item, not shown here",
  "ingresso.nt_non_mostrate_altro": "… and {n} more items, not shown here",
  "ingresso.nt_mostra_altre": "Show more",
  "ingresso.motivo.tipo_non_supportato": "{dettaglio}: file type not handled in this version",
  "ingresso.motivo.archivio_con_password":
    "archive protected by a password: extract it and drop the files",
  "ingresso.motivo.cifratura_non_supportata":
    "archive with an unsupported encryption: extract it and drop the files",
  "ingresso.motivo.archivio_danneggiato": "archive damaged or incomplete",
  "ingresso.motivo.archivio_troppo_grande": "archive too large or suspicious: not opened",
  "ingresso.motivo.cartella_troppo_grande": "folder too large or too deep: not explored to the end",
  "ingresso.motivo.voce_pericolosa": "dangerous name in the archive: not extracted",
  "ingresso.motivo.link_simbolico": "symbolic link: not followed",
  "ingresso.motivo.doppione": "duplicate of {dettaglio}",
  "ingresso.motivo.tipo_non_riconosciuto": "file type not recognised",
  "ingresso.motivo.foto_troppo_grande": "photo too large (over 100 megapixels)",
  "ingresso.motivo.foto_non_leggibile": "photo not readable",
  "ingresso.motivo.cartella_illeggibile": "not readable (permissions, or the file was moved)",
  "ingresso.motivo.metodo_non_supportato":
    "compressed with the {dettaglio} method, which this version cannot read: extract the archive with another program and drop the files",
  "ingresso.motivo.voce_speciale":
    "stored as a special file (a pipe or a device), not as a document: not extracted",
  "ingresso.motivo.archivio_autoestraente":
    "self-extracting archive (a program holding a ZIP archive), neither opened nor run: extract it and drop the files",
  "ingresso.nessuno_titolo": "No document to handle",
  "ingresso.nessuno_corpo": "I opened nothing. Here is what I did not handle, and why:",
  "ingresso.nessuno_vuoto": "I opened nothing: there was no PDF and no photo to handle.",
  "ingresso.chiudi": "Close",
  "ingresso.foto": "photo",
  "ingresso.disegnate_corpo_uno":
    "{n} document stopped only because data was read from its drawn part (images, graphics). Check it yourself, or export it anyway with a warning in the report.",
  "ingresso.disegnate_corpo_altro":
    "{n} documents stopped only because data was read from their drawn part (images, graphics). Check them yourself, or export them anyway with a warning in the report.",
  "ingresso.disegnate_controllo": "I will check them",
  "ingresso.disegnate_comunque": "Export anyway",
  "ingresso.disegnate_scelto_uno":
    "{n} document with data from its drawn part will be exported with a warning in the report.",
  "ingresso.disegnate_scelto_altro":
    "{n} documents with data from their drawn part will be exported with a warning in the report.",
  "ingresso.nome_ripulito": "The file name held personal data: I replaced it.",

  "motivo.email_forma":
    "valid form of an e-mail address (no checksum: the form is the only evidence)",
  "motivo.iban_qr": "valid IBAN mod-97 checksum, IID in the QR-bill range (30000-31999)",
  "motivo.iban_ch": "valid IBAN mod-97 checksum",
  "motivo.iban_int": "valid IBAN mod-97 checksum and the length expected for the country",
  "motivo.avs": "valid EAN-13 checksum",
  "motivo.avs_vecchio":
    "AHV/AVS number in the old format (11 digits, in use until 2008): recognised by its form, without a checksum",
  "motivo.uid": "valid UID checksum with the weights 5,4,3,2,7,6,5,4",
  "motivo.egrid": "valid EGRID mod-97 checksum",
  "motivo.carta": "valid Luhn checksum and the IIN of a recognised card network",
  "motivo.qr":
    "QR code read in the page image (including the payment part of a QR-bill): covers the whole code",
  "motivo.targa_speciale": "format of a special Swiss number plate (military, trade or diplomatic)",
  "motivo.targa": "canton code and plate number in a valid format",
  "motivo.telefono": "recognised Swiss network prefix (no checksum on the number)",
  "motivo.npa_registro": "postcode in the register of assigned localities (swisstopo)",
  "motivo.npa_nominale": "postcode in the nominal range 1000-9658, not in the register of localities",
  "motivo.azienda": "company name recognised by its legal form",
  "motivo.data_nascita":
    "date preceded by a birth cue (Geburtsdatum, geboren am, née le, data di nascita ...)",
  "motivo.modulo_nome":
    "field of a filled-in form whose name declares a person's name: recognised by what the form declares, not by the value typed in",
  "motivo.modulo_recapito":
    "field of a filled-in form whose name declares a postal address: recognised by what the form declares, not by the value typed in",
  "motivo.cerca_utente":
    "matches the term that was searched for: compared word by word, regardless of capitals and of punctuation at the edges",
  "motivo.nome_blocco_registro":
    "line above a postal address whose postcode is in the swisstopo register: recognised by its position in the block, not from a list of names",
  "motivo.nome_blocco_nominale":
    "line above a postal address whose postcode is only in the nominal range: recognised by its position in the block, not from a list of names",
  "motivo.blocco_indirizzo":
    "complete address block: the lines between the name and the postcode, covered with a single rectangle",
  "motivo.nome_titolo": "capitalised words after a title (Herr, M., sig.ra ...)",
  "motivo.nome_cognome_virgola": "«Surname, First name» with the first name on the list of given names",
  "motivo.nome_battesimo": "2-3 capitalised words, one of them a given name from the list",
  "motivo.nome_autore":
    "surname + initial in a list of publications (Meier, H., Zivilprozessrecht; Rochat P.-A., Le bail)",
  "motivo.nome_citazione":
    "author cited in a note on legal writing (BSK ZGB I-Huber, Art. 28 N 4; CR CO I-Favre, art. 41)",
  "motivo.nome_iniziale": "an initial with a full stop next to a capitalised word (H. Meier, Meier H.)",
  "motivo.nome_modello":
    "person's name read by a local model (GLiNER) in the text of the PDF, confirmed by the list of given names or by a surname repeated next to a known name",
  "motivo.rif_checksum":
    "number with a valid check digit (QR reference, RF ISO 11649 or postal account)",
  "motivo.rif_etichetta":
    "number preceded by a label (Geschäfts-Nr., N° du cas, numero di pratica, Grundstück-Nr., particella, Konto ...)",
  "motivo.rif_forma":
    "unmistakable form of a case number (Federal Supreme Court, courts of Zurich, Ticino and Geneva)",
  "motivo.loc_registro_cella":
    "locality of the swisstopo register for the postcode in the cell to the left, on the same line or on the line above",
  "motivo.loc_bassa_destra":
    "known locality or variant after a postcode that ends its line (cell to the right or line below): low confidence",
  "motivo.via_riga_logica":
    "street in the cell to the left of a valid postcode with its locality, on the same table row: only the words of the street",
  "motivo.loc_ripetuta":
    "locality already recognised through a strong anchor (a valid registered postcode, also in the neighbouring cell) that appears again on the same page: low confidence",
  "motivo.loc_dopo_domicilio_cella":
    "locality in the cell to the right of a label for residence, place of birth or place of origin: no postcode, hence low confidence",
  "motivo.loc_variante":
    "capitalised word after a registered postcode, even if it is not the register's locality (variant, hamlet, compound): low confidence",
  "motivo.loc_dopo_npa":
    "locality right after a valid postcode: name from the swisstopo register, covered even when it stands in a cell of its own",
  "motivo.via_riga_npa":
    "house number and words right before a valid postcode on the same line: recognised by position, not from a list",
  "motivo.via_sopra_npa":
    "line above a valid postcode with words and a house number: recognised by position, even without a name above",
  "motivo.via_senza_civico":
    "line above a valid postcode, below a name, that looks like a locality or a street without a house number: low confidence",
  "motivo.loc_dopo_domicilio":
    "locality after a statement of residence, place of birth or place of origin: no postcode, hence low confidence",
  "motivo.via_lessico":
    "street word from the lexicon (de, fr, it) with the house number: no postcode on the line, hence low confidence",
  "motivo.via_ancorata":
    "capitalised words and a house number, without a street word, anchored to a postcode with its locality or to a strong cue (Baugesuch, domicilie, wohnhaft)",
  "motivo.casella_postale":
    "P.O. box with its number, inside or next to an address block (postcode with locality)",
  "motivo.nome_ruolo":
    "person's name after a party label (Istante, Debitore, Gesuchsteller, Requérant ...): recognised by position, not from a list of names",
  "motivo.complemento_indirizzo":
    "address supplement attached to an address with a postcode (interno, scala, piano, appartamento, Wohnung, Stock, étage, c/o)",
  "motivo.ritrovato_disegnato":
    "the same data found elsewhere in the document, read here in the drawn part",
  "motivo.invisibile": "invisible text on the page (hidden layer)",
  "motivo.azienda_irregolare": "irregular name, on two lines or of a single word: to be checked",
  "motivo.jahrgang": "«Jahrgang» can also be the vintage of a wine or the year of a journal",
  "motivo.senza_etichetta": "without a label the form alone is not enough: to be checked",
  "motivo.pezzi": "written in {n} separate pieces of text",

  "err.sconosciuto": "Unknown error.",
  "err.forma_pixel": "the page's pixels arrived in an unexpected form: {forma}",
  "err.password_richiesta": "This PDF is protected by a password.",
  "err.password_nessuna_attesa": "No document is waiting for a password.",
  "err.password_errata": "Wrong password: the document did not open.",
  "err.dialogo": "The chosen file cannot be used.",
  "err.file_non_trovato": "File not found or not readable.",
  "err.formato_non_supportato": "Format not supported.",
  "err.pdf_protetto": "Document encrypted or protected.",
  "err.pdf_corrotto": "Damaged PDF: the structure of the file is not valid.",
  "err.pdf_vuoto": "The document contains no pages.",
  "err.pagina_fuori_intervallo": "Page {page} out of range: the document has {count}.",
  "err.pagina_illeggibile": "Page {page} cannot be read: the PDF is damaged.",
  "err.render_fallito": "Unable to display the page: {reason}",
  "err.estrazione_fallita": "Unable to read the text: {reason}",
  "err.libreria_pdfium": "The PDF library (PDFium) did not load: {reason}",
  "err.errore_pdfium": "PDF engine error: {reason}",
  "err.destinazione_uguale_originale": "The destination is the original PDF: choose another file.",
  "err.originale_cambiato": "The original PDF changed during the export: open it again and retry.",
  "err.export_motore_pagina": "The PDF engine failed on page {page}: {reason}",
  "err.export_raster_incoerente": "Export stopped: page {page} has an inconsistent image.",
  "err.pagina_troppo_grande": "Page {page} has dimensions outside the limits.",
  "err.export_senza_cartella": "The destination path has no folder to save in.",
  "err.export_io": "Unable to write the destination file.",
  "err.export_non_verificabile": "The file produced cannot be verified: export cancelled.",
  "err.export_verifica_fallita": "The file produced failed the structural check: export cancelled.",
  "err.export_interrotto": "Export stopped before the end: no file was written.",
  "err.verifica_lettura": "Unable to read the PDF for the check.",
  "err.verifica_troppe_pagine": "The PDF contains too many pages.",
  "err.verifica_non_ispezionabile": "The PDF cannot be fully inspected: {reason}",
  "err.documento_sconosciuto": "The document is not open.",
  "err.rilevazione_in_corso": "Detection in progress: wait for it to finish.",
  "err.rilevazione_non_conclusa": "Detection not finished yet: the export is waiting.",
  "err.dpi_non_valido": "Invalid DPI value.",
  "err.termine_troppo_corto": "The term must have at least {min} characters, not counting spaces.",
  "err.entita_non_del_documento": "This proposal does not belong to the open document.",
  "err.nessun_dubbio": "No doubtful value to check with that kind and that value.",
  "err.suffisso_non_valido": "The proposed file name is not valid.",
  "err.ocr_non_disponibile":
    "Text recognition (OCR) is not available on this computer: {reason}. The scanned pages were not read.",
  "err.ocr_fallito": "Text recognition (OCR) failed: {reason}",
  "err.blocco_troppi_file": "Too many files: a batch accepts at most 200.",
  "err.blocco_occupato": "The batch is working: wait for it to finish or stop it.",
  "err.blocco_riga_sconosciuta": "Unknown batch document.",
  "err.blocco_riga_non_pronta": "The document is not ready for export.",
  "err.blocco_selezione_cambiata":
    "The saved boxes differ from those used to prepare the documents: prepare them again before exporting.",
  "err.blocco_nessuna_cartella": "No destination folder chosen.",
  "err.blocco_ora_non_valida": "Invalid time for the folder name.",
  "err.blocco_nessun_pronto": "No document ready to export.",
  "err.blocco_nessuna_preparazione": "Prepare the documents of the batch first.",
  "err.blocco_nessun_export": "Nothing has been exported: there is no report to save.",
  "err.blocco_sottocartella": "Unable to create the new folder for the export.",
  "err.blocco_non_piu_pronto":
    "The document was no longer ready at the time of the export: prepare it again.",
  "err.mostra_nessun_export": "No export to show.",
  "err.mostra_non_trovato":
    "The exported file is no longer in the folder: it has been moved or deleted.",
  "err.mostra_gestore_file": "The file manager did not open: open the export's folder yourself.",
  "err.finestra_non_chiusa": "The window could not be closed: try again.",
  "err.ingresso_in_corso": "Other files are already being opened: wait for that to finish.",
  "err.ingresso_blocco_occupato":
    "The batch is working (preparing or exporting): wait for it to finish or stop it, then try again.",
  "err.ingresso_rilevazione_in_corso":
    "The open document is still being searched for data: wait for that to finish, then try again.",
  "err.ingresso_attesa_password":
    "A document is waiting for its password: enter it or cancel, then try again.",
  "err.ingresso_cartella": "Unable to prepare the temporary working folder.",
  "err.ingresso_interrotto": "Opening stopped: nothing was added.",
  "err.ingresso_non_avviato": "Unable to open the dropped files: try again.",
  "err.ingresso_troppi_documenti":
    "You chose {scelti} documents: with those already on the list there would be {totale}, and the maximum is {max}. Nothing was added.",

  "tipo.email": "E-mail address",
  "tipo.telefono": "Swiss phone number",
  "tipo.iban": "IBAN",
  "tipo.iban_ch": "Swiss IBAN",
  "tipo.avs": "AHV/AVS number",
  "tipo.uid": "UID company number",
  "tipo.targa_ch": "Swiss number plate",
  "tipo.npa_ch": "Postcode (NPA)",
  "tipo.egrid": "EGRID (land parcel identifier)",
  "tipo.nome_persona": "Person's name",
  "tipo.carta_credito": "Credit card",
  "tipo.codice_qr": "QR code",
  "tipo.url": "Web address",
  "tipo.ipv4": "IPv4 address",
  "tipo.ipv6": "IPv6 address",
  "tipo.data_nascita": "Date of birth",
  "tipo.indirizzo": "Postal address",
  "tipo.numero_pratica": "Case or reference number",
  "tipo.numero_fondo": "Land parcel number",
  "tipo.riferimento_pagamento": "Payment reference",
  "tipo.conto_bancario": "Account number",
  "tipo.nome_azienda": "Company name",
  "tipo.cercato_da_te": "Searched by you",
  "tipo.nomi_file": "Also redact in file names",
};
