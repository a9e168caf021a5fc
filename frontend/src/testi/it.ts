// The Italian texts: the reference table. It decides whether a key exists (for error codes,
// kinds and reasons) and supplies the text a language lacks. The other three tables hold the
// same keys with the same placeholders.
export const it = {
  // Main window.
  "app.vuoto": "Nessun documento aperto.",
  "app.precedente": "← Precedente",
  "app.successiva": "Successiva →",
  "app.pagina_di": "Pagina {n} di {tot}",
  "app.preflight_uno": "Questo PDF contiene un'area coperta con del testo leggibile sotto",
  "app.preflight_altro": "Questo PDF contiene {n} aree coperte con del testo leggibile sotto",
  "app.preflight_corpo":
    "Chi te l'ha mandato potrebbe aver coperto quei dati senza rimuoverli. Se lo esporti con Velocarta il testo sparisce davvero.",
  "app.ripresa": "La visualizzazione è stata riavviata dopo un errore; il tuo lavoro è conservato.",
  "app.ripresa_persa":
    "La visualizzazione è stata riavviata dopo un errore; il documento «{nome}» non si è potuto riprendere: riaprilo.",
  "app.ripresa_esportato": "Ultimo export: «{file}» in {cartella}.",
  "app.ripresa_attesa": "Ripristino della visualizzazione…",
  "app.chiudi_avviso": "Chiudi avviso",
  "app.root_mancante": "Elemento #root non trovato.",
  "app.avviso_firma": "Questo PDF ha una firma digitale: l'export la rimuove.",
  "app.avviso_troncato": "Il PDF sembra incompleto o danneggiato: controlla il risultato.",
  "app.nota_export":
    "L'export trasforma ogni pagina in un'immagine: il testo del PDF esportato non sarà selezionabile.",

  // Toolbar.
  "barra.apri": "Apri PDF…",
  "barra.apertura": "Apertura…",
  "barra.nessun_documento": "Nessun documento aperto",
  "barra.dpi": "DPI export",
  "barra.esporta": "Esporta…",
  "barra.export_in_corso": "Export in corso…",
  "barra.chiudi_documento": "Chiudi documento",
  "barra.lingua": "Lingua",
  "barra.documento_uno": "Documento · {n} pagina",
  "barra.documento_altro": "Documento · {n} pagine",

  // Footer and the about dialog.
  "info.apri": "Informazioni",
  "info.titolo": "Informazioni su Velocarta",
  "info.versione": "Versione dell'app",
  "info.pdfium": "PDFium (motore PDF)",
  "info.pdfium_licenza": "Licenza di PDFium",
  "info.pdfium_licenza_testo":
    "BSD a 3 clausole e Apache 2.0, con le licenze dei suoi componenti (testi completi qui sotto).",
  "info.licenze": "Licenze di terze parti",
  "info.caricamento": "Caricamento…",
  "info.errore": "Impossibile leggere le informazioni.",
  "info.chiudi": "Chiudi",

  // Guide entry points.
  "guida.apri": "Come funziona",
  "guida.invito": "Prima volta? Leggi «Come funziona».",

  // The guide: its frame, then the chapters.
  "guida.titolo": "Come funziona Velocarta",
  "guida.indice": "Capitoli",
  "guida.chiudi": "Chiudi",
  "guida.avanti": "Avanti →",
  "guida.indietro": "← Indietro",
  "guida.breve.titolo": "In breve: cinque passi",
  "guida.breve.intro":
    "Velocarta copre i dati personali in un PDF e ne crea una copia pulita da condividere. Il file originale non viene modificato.",
  "guida.breve.locale":
    "**Tutto avviene sul tuo computer.** Velocarta non si collega a internet e non manda i documenti da nessuna parte.",
  "guida.breve.p1": "[1] **Apri il PDF** con «{apri}» oppure trascinalo nella finestra.",
  "guida.breve.p2":
    "[2] **Aspetta la ricerca**: Velocarta legge ogni pagina e copre da sé i dati personali che riconosce.",
  "guida.breve.p3":
    "[3] **Controlla** l'elenco nel pannello a destra, soprattutto «{da_controllare}», e copri a mano ciò che manca.",
  "guida.breve.p4": "[4] **Esporta** con «{esporta}»: nasce una copia nuova, con le coperture nere.",
  "guida.breve.p5":
    "[5] **Guarda il rapporto**: alla voce «{verifica}» vedi che nella copia non resta testo nascosto. Poi puoi condividerla.",
  "guida.aprire.titolo": "Aprire un documento",
  "guida.aprire.a1": "[1] Premi «{apri}» e scegli un PDF, oppure trascina il file nella finestra.",
  "guida.aprire.a2":
    "Nella finestra puoi trascinare anche foto, cartelle o file ZIP: Velocarta ne prende i documenti che sa leggere.",
  "guida.aprire.a3":
    "[2] In alto compaiono il nome del file e il numero di pagine; «{chiudi_doc}» chiude il documento.",
  "guida.aprire.a4": "[3] Sfoglia le pagine con «{prec}» e «{succ}».",
  "guida.aprire.a5":
    "Se il PDF è protetto da una password, Velocarta te la chiede prima di aprirlo. La password non viene salvata.",
  "guida.aprire.avvisi": "Avvisi all'apertura",
  "guida.aprire.v1":
    "**Firma digitale**: l'export la rimuove, perché la copia è un file nuovo.",
  "guida.aprire.v2":
    "**PDF incompleto o danneggiato**: alcune parti potrebbero mancare, controlla bene il risultato.",
  "guida.aprire.v3":
    "**Aree coperte con del testo sotto**: chi ti ha mandato il PDF ha coperto dei dati senza rimuoverli. Con l'export il testo sparisce davvero.",
  "guida.trova.titolo": "Cosa trova Velocarta",
  "guida.trova.intro":
    "[1] Velocarta cerca i dati personali su ogni pagina e li copre con una barra nera. [2] Ogni dato trovato compare nell'elenco del pannello a destra.",
  "guida.trova.th1": "Gruppo",
  "guida.trova.th2": "Dati riconosciuti",
  "guida.trova.g1": "Persone",
  "guida.trova.d1": "Nomi di persona, date di nascita, numeri AVS",
  "guida.trova.g2": "Recapiti",
  "guida.trova.d2":
    "Indirizzi postali, NPA e località, numeri di telefono svizzeri, indirizzi email, indirizzi web e IP",
  "guida.trova.g3": "Denaro",
  "guida.trova.d3":
    "IBAN, numeri di conto, carte di credito, riferimenti di pagamento, codici QR delle fatture",
  "guida.trova.g4": "Aziende e immobili",
  "guida.trova.d4": "Nomi di aziende, numeri UID d'impresa, numeri di fondo ed EGRID",
  "guida.trova.g5": "Altro",
  "guida.trova.d5": "Numeri di pratica e di causa, targhe, i termini che cerchi tu",
  "guida.trova.nomi":
    "**Nomi di persona.** Li riconosce un modello che lavora sul tuo computer, aiutato da elenchi di nomi di battesimo e dalla posizione nel testo: dopo un titolo come «Signor», sopra un indirizzo, dopo un ruolo come «Istante».",
  "guida.trova.gia":
    "Ciò che Velocarta trova è **già coperto**: tu togli le coperture sbagliate e aggiungi quelle che mancano.",
  "guida.trova.nota":
    "La ricerca automatica non trova tutto. Guarda sempre ogni pagina prima di esportare.",
  "guida.pannello.titolo": "Il pannello di destra",
  "guida.pannello.h1": "[1] {oscurate}",
  "guida.pannello.p1":
    "L'elenco dei dati coperti, con la pagina di ciascuno. Clicca una voce per vederla sulla pagina.",
  "guida.pannello.u1": "Togli la spunta a una voce per lasciare leggibile quel dato.",
  "guida.pannello.u2": "«{seleziona}» e «{deseleziona}» valgono per tutto l'elenco.",
  "guida.pannello.u3":
    "Le voci senza cifra di controllo stanno in cima all'elenco: guardale per prime.",
  "guida.pannello.h2": "[2] {da_controllare}",
  "guida.pannello.p2": "Qui finiscono i casi incerti: sono già coperti, ma vanno guardati.",
  "guida.pannello.u4":
    "«{non_oscurare}» lascia leggibile il dato; «{oscura_di_nuovo}» lo copre di nuovo.",
  "guida.pannello.u5": "Tra i nomi, «{non_nome}» toglie una voce che non è un nome di persona.",
  "guida.pannello.p3":
    "Quando hai guardato tutto, premi «{conferma}» (per i nomi «{conferma_nomi}»).",
  "guida.pannello.h3": "[3] {cosa_oscurare}",
  "guida.pannello.p4":
    "Una casella per ogni tipo di dato, con quanti ne sono coperti, per esempio «{esempio_casella}».",
  "guida.pannello.u6": "Togli la spunta per lasciare leggibili tutti i dati di quel tipo.",
  "guida.pannello.u7": "Rimettila per coprirli di nuovo.",
  "guida.pannello.p5": "Le caselle valgono per il documento aperto.",
  "guida.pannello.h4": "[4] {privacy}",
  "guida.pannello.p6":
    "Di solito la barra si allunga fino alla parola che segue, così non si capisce quanto era lungo il dato. Con «{privacy}» arriva alla fine della riga: si nasconde più testo, ma non resta nessun indizio sulla lunghezza.",
  "guida.pannello.h5": "[5] {ovunque}",
  "guida.pannello.p7":
    "Scrivi un termine, per esempio un cognome, e premi «{oscura}»: Velocarta lo copre in tutte le pagine in cui compare.",
  "guida.mano.titolo": "Coprire a mano",
  "guida.mano.intro":
    "Se vedi un dato ancora leggibile, coprilo tu con gli strumenti sopra la pagina.",
  "guida.mano.m1":
    "[1] «{modo_area}»: trascina un rettangolo sopra ciò che vuoi nascondere, anche firme, timbri o fotografie.",
  "guida.mano.m2":
    "«{modo_testo}»: clicca una parola o trascina sul testo, poi scegli «{copri_questa}» oppure «{copri_tutte}».",
  "guida.mano.m3":
    "[2] Le coperture fatte a mano hanno un bordo arancione; la × nell'angolo le toglie e Ctrl+Z annulla l'ultima.",
  "guida.mano.m4":
    "[3] L'elenco «{redazioni}» nel pannello le raccoglie tutte: «{vai}» mostra la pagina, «{togli}» toglie la copertura.",
  "guida.mano.m5":
    "«{modo_seleziona}» (o Esc) torna al modo normale; «{adatta}» adatta la pagina alla finestra.",
  "guida.scansioni.titolo": "Scansioni e pagine senza testo",
  "guida.scansioni.p1":
    "[1] Una scansione è una fotografia della pagina: non contiene testo. Velocarta la legge con il riconoscimento del testo (OCR), sempre sul tuo computer.",
  "guida.scansioni.p2":
    "[2] Il pannello avvisa quali pagine sono state lette così: l'OCR può sbagliare una lettera o saltare una parola, e allora quel dato non viene trovato.",
  "guida.scansioni.p3": "Su queste pagine guarda con più attenzione:",
  "guida.scansioni.u1": "scritte a mano, timbri e firme, che l'OCR non legge;",
  "guida.scansioni.u2": "testo storto, sbiadito o molto piccolo;",
  "guida.scansioni.u3": "tabelle e moduli compilati;",
  "guida.scansioni.u4": "[3] ciò che resta leggibile, coprilo con «{modo_area}».",
  "guida.esportare.titolo": "Esportare",
  "guida.esportare.s1": "[1] Scegli la risoluzione in «{dpi}», tra le opzioni di export:",
  "guida.esportare.s1a": "150: il file più leggero, per testi semplici;",
  "guida.esportare.s1b": "200: va bene quasi sempre;",
  "guida.esportare.s1c": "300: immagine più nitida e file più grande.",
  "guida.esportare.s2":
    "[2] Premi «{esporta}» e scegli dove salvare. Il nome proposto finisce con «{suffisso}».",
  "guida.esportare.s3":
    "[3] Se alcune parti non sono state lette con sicurezza, Velocarta te lo dice prima:",
  "guida.esportare.s3a": "«{torna}» ti riporta al documento per controllarle;",
  "guida.esportare.s3b":
    "«{esporta_comunque}» esporta lo stesso, se le hai già controllate e coperte a mano.",
  "guida.esportare.copia":
    "**Com'è fatta la copia esportata.** Ogni pagina diventa un'immagine, quindi i dati coperti non esistono più nel file e non si possono recuperare, né selezionando né copiando il testo. Per lo stesso motivo il testo della copia non è più selezionabile. Spariscono anche metadati, allegati, moduli, commenti e segnalibri.",
  "guida.esportare.h_report": "Il rapporto dell'export",
  "guida.esportare.r0": "Dopo l'export un rapporto riassume il risultato:",
  "guida.esportare.r1": "il nome del file, la cartella, le pagine e la dimensione;",
  "guida.esportare.r2": "quante coperture erano previste e quante sono state dipinte nelle pagine;",
  "guida.esportare.r3":
    "«{verifica}»: la copia viene riletta per controllare che non contenga testo, metadati, allegati, moduli né script;",
  "guida.esportare.r4": "un pulsante apre la cartella in cui si trova la copia.",
  "guida.esportare.r5":
    "Se la verifica non è superata, il titolo del rapporto lo dice: non condividere quel file.",
  "guida.lingua.titolo": "Lingua",
  "guida.lingua.p1":
    "[1] Scegli la lingua dell'interfaccia nel menu in alto: italiano, tedesco, francese o inglese. Velocarta la ricorda al prossimo avvio. La ricerca dei dati funziona per i documenti in italiano, tedesco e francese, qualunque sia la lingua scelta.",
  "guida.faq.titolo": "Domande frequenti",
  "guida.faq.q1": "Il mio file originale cambia?",
  "guida.faq.a1":
    "No. Velocarta non scrive mai nel file originale: l'export crea sempre un file nuovo, con «{suffisso}» nel nome.",
  "guida.faq.q2": "I miei documenti passano da internet?",
  "guida.faq.a2":
    "No. Tutto avviene sul tuo computer, anche la lettura delle scansioni e il riconoscimento dei nomi. Velocarta non si collega a internet.",
  "guida.faq.q3": "Perché nella copia non posso selezionare il testo?",
  "guida.faq.a3":
    "Perché ogni pagina è diventata un'immagine: così i dati coperti non si possono recuperare. Per lavorare sul testo usa l'originale.",
  "guida.faq.q4": "È stata coperta una parola che non è un dato personale. Cosa faccio?",
  "guida.faq.a4":
    "Togli la spunta alla voce in «{oscurate}», oppure premi «{non_oscurare}» se la voce sta in «{da_controllare}».",
  "guida.faq.q5": "Posso chiudere senza esportare?",
  "guida.faq.a5":
    "Sì, ma le coperture e le scelte fatte si perdono: prima di chiudere Velocarta te lo chiede.",
  "guida.piu.titolo": "Più documenti in una volta",
  "guida.piu.intro":
    "Per molti PDF da trattare allo stesso modo usa «{gruppo_apri}»: i documenti vengono preparati uno dopo l'altro con la stessa selezione.",
  "guida.piu.g1": "«{gruppo_scegli}»: scegli i PDF, fino a 200, oppure trascinali nella finestra.",
  "guida.piu.g2":
    "Scegli le caselle dei tipi di dati e salva la selezione: vale per tutti i documenti del blocco.",
  "guida.piu.g3":
    "«{gruppo_prepara}»: i documenti senza dubbi passano allo stato «{stato_pronto}», gli altri allo stato «{stato_fermo}».",
  "guida.piu.g4":
    "Per un documento nello stato «{stato_fermo}» premi «{gruppo_rivedi}» o «{gruppo_controlla}»: si apre come un documento singolo. Quando hai finito, «{gruppo_torna}».",
  "guida.piu.g5":
    "«{gruppo_esporta}»: le copie vanno in una cartella nuova, con un rapporto; nessun file esistente viene sovrascritto.",
  "guida.piu.fine":
    "Anche qui la ricerca automatica non trova tutto: «{stato_pronto}» non vuol dire privo di dati personali.",

  // Password dialog.
  "pw.titolo": "Password del PDF",
  "pw.password": "Password",
  "pw.annulla": "Annulla",
  "pw.apri": "Apri",
  "pw.apertura": "Apertura…",

  // Unexported-changes dialog.
  "perdi.titolo": "Ci sono modifiche non esportate",
  "perdi.corpo":
    "Se chiudi ora, le coperture e le scelte fatte su questo documento si perdono. Il file originale non viene toccato.",
  "perdi.torna": "Torna al documento",
  "perdi.chiudi": "Chiudi senza esportare",
  "chiusura.export_titolo": "Un export è in corso",
  "chiusura.export_corpo":
    "Se chiudi ora, l'export si interrompe e il file che sta scrivendo non viene salvato. Di un blocco restano i documenti già scritti, con il loro rapporto.",
  "chiusura.export_torna": "Torna all'export",
  "chiusura.export_chiudi": "Chiudi e interrompi l'export",

  // Export options, the export confirmation and the export report.
  "export.suffisso": "-redatto",
  "export.opzioni": "Opzioni di export",
  "export.opzioni_dpi":
    "Più DPI = immagine più nitida e file più grande. 200 va bene quasi sempre.",
  "conf.titolo": "Alcune parti non sono state lette",
  "conf.corpo":
    "Non sono state lette: {cosa}. Esporta solo se le hai controllate e coperte a mano.",
  "conf.fallita": "la ricerca dei dati non è riuscita",
  "conf.tutto": "tutto il documento",
  "conf.senza_testo_uno": "la pagina {elenco}, senza testo leggibile",
  "conf.senza_testo_altro": "{n} pagine senza testo leggibile ({elenco})",
  "conf.non_analizzate_uno": "{n} pagina non analizzata",
  "conf.non_analizzate_altro": "{n} pagine non analizzate",
  "conf.titolo_ocr": "Pagine lette con il riconoscimento del testo",
  "conf.ocr_uno":
    "La pagina {elenco} è una scansione letta con il riconoscimento del testo (OCR), che può sbagliare: controlla che i dati siano coperti.",
  "conf.ocr_altro":
    "{n} pagine ({elenco}) sono scansioni lette con il riconoscimento del testo (OCR), che può sbagliare: controlla che i dati siano coperti.",
  "conf.ocr_incompleta_uno":
    "Sulla pagina {elenco} una parte non è stata letta del tutto: controllala e copri a mano ciò che serve.",
  "conf.ocr_incompleta_altro":
    "Su {n} pagine ({elenco}) una parte non è stata letta del tutto: controllale e copri a mano ciò che serve.",
  "conf.titolo_densita": "Molte rilevazioni dello stesso tipo",
  "conf.densita":
    "Pagina {pagina}: {n} elementi di tipo «{tipo}» riconosciuti — controlla prima di esportare.",
  "conf.torna": "Torna al documento",
  "conf.esporta_comunque": "Esporta comunque",
  "rep.aria": "Report dell'export",
  "rep.ok": "PDF esportato",
  "rep.ko": "Verifica strutturale fallita",
  "rep.file": "File",
  "rep.cartella": "Salvato in",
  "rep.pagine": "Pagine",
  "rep.dimensione": "Dimensione",
  "rep.dettagli": "Dettagli tecnici",
  "rep.redazioni": "Redazioni",
  "rep.redazioni_dett": "{richieste} redazioni richieste, {dipinte} dipinte",
  "rep.dpi": "DPI",
  "rep.verifica": "Verifica strutturale",
  "rep.chiudi": "Chiudi",
  // A structure check read out in words: its mark is seen, not heard.
  "rep.esito_assente": "assente",
  "rep.esito_presente": "presente",
  "mostra.cartella": "Mostra nella cartella",
  "ver.has_document_info": "Informazioni documento",
  "ver.has_xmp_metadata": "Metadati XMP",
  "ver.has_annotations": "Annotazioni",
  "ver.has_forms": "Moduli",
  "ver.has_attachments": "Allegati",
  "ver.has_javascript": "JavaScript",
  "ver.has_optional_content": "Contenuto opzionale",
  "ver.has_outlines": "Segnalibri",
  "ver.has_incremental_update": "Aggiornamento incrementale",
  "ver.has_forbidden_structure": "Struttura vietata",

  // Review panel: the progress line's resting text.
  "pan.ricerca": "Ricerca in corso…",

  // Page tools, reminders and the text choice.
  "modo.gruppo": "Strumenti sulla pagina",
  "modo.seleziona": "Seleziona",
  "modo.area": "Copri area",
  "modo.testo": "Copri testo",
  "modo.promemoria_area":
    "Trascina sopra ciò che vuoi nascondere · Esc per smettere · Ctrl+Z annulla",
  "modo.promemoria_testo": "Clicca una parola o trascina sul testo · Esc per smettere",
  "modo.senza_testo":
    "Su questa pagina non c'è testo da scegliere (una scansione senza testo letto): usa «Copri area».",
  "modo.zoom_meno": "Riduci",
  "modo.zoom_piu": "Ingrandisci",
  "modo.zoom_adatta": "Adatta",
  "modo.copri_questa": "Copri questa",
  "modo.copri_tutte": "Copri tutte e {n} nel documento",
  "modo.invio": "Invio",
  "modo.scelta": "Testo scelto",
  "modo.togli_copertura": "Togli copertura",
  "modo.annulla": "Annulla",
  "modo.nota_grigio":
    "Anteprima trasparente per controllare il testo. Nel PDF esportato le coperture saranno nere.",

  // The one-time hint about covering by hand.
  "suggerimento.titolo": "Manca qualcosa?",
  "suggerimento.corpo":
    "Scegli «Copri area» e trascina sulla pagina, oppure «Copri testo» e clicca le parole. Lo trovi sempre qui.",
  "suggerimento.ok": "Ho capito",

  // Page rendering status.
  "pag.rendering": "Rendering della pagina…",

  // The list of coverings made by hand.
  "lista.titolo": "Coperte a mano ({n})",
  "lista.vuota":
    "Nessuna. Se vedi un dato ancora leggibile, usa «Copri area» o «Copri testo» nella barra sopra la pagina.",
  "lista.rimuovi": "Togli questa copertura",
  "lista.voce_area": "Area {w}×{h}",
  "lista.voce_testo": "Testo",
  "lista.voce_ovunque": "Ovunque nel documento",
  "lista.pagina": "Pagina {pagina}",
  "lista.vai": "Vai",
  "lista.togli": "Togli",

  // Review panel.
  "pan.titolo": "Oscurate automaticamente ({n} di {tot})",
  "pan.cosa_oscurare": "Cosa oscurare",
  "pan.casella": "{tipo} — {n} di {tot}",
  "pan.privacy": "Privacy massima",
  "pan.privacy_spiega":
    "Di solito la barra si allunga fino alla parola che segue, così non si capisce quanto era lungo il dato. Con la privacy massima arriva alla fine della riga e copre anche le parole dopo (più testo nascosto, nessun indizio sulla lunghezza).",
  "pan.ovunque_label": "Oscura ovunque nel documento",
  "pan.ovunque_esempio": "es. Laura Bernasconi",
  "pan.ovunque_cerco": "Cerco…",
  "pan.ovunque_oscura": "Oscura",
  "pan.conteggio": "{tipo}: {n}",
  "pan.seleziona_tutto": "Seleziona tutto",
  "pan.deseleziona_tutto": "Deseleziona tutto",
  "pan.senza_checksum": "{n} da guardare per prime: sono in cima all'elenco.",
  "pan.non_analizzate_uno": "{n} pagina non è stata analizzata: controllala a mano.",
  "pan.non_analizzate_altro": "{n} pagine non sono state analizzate: controllale a mano.",
  "pan.senza_testo_uno":
    "La pagina {elenco} non ha testo leggibile: controllala e copri con «Copri area».",
  "pan.senza_testo_altro":
    "{n} pagine senza testo leggibile ({elenco}): controllale e copri con «Copri area».",
  "pan.ocr_uno": "La pagina {elenco} è stata letta con l'OCR: controlla che i dati siano coperti.",
  "pan.ocr_altro":
    "{n} pagine sono state lette con l'OCR ({elenco}): controlla che i dati siano coperti.",
  "pan.ocr_incompleta_uno": "Pagina {elenco}: l'OCR non ha letto tutto, controllala a mano.",
  "pan.ocr_incompleta_altro":
    "{n} pagine ({elenco}): l'OCR non ha letto tutto, controllale a mano.",
  "pan.ner_caricamento":
    "Il modello dei nomi di persona non si è caricato: mancano i nomi che trova solo il modello. Controlla i nomi a mano.",
  "pan.ner_lettura":
    "Il modello dei nomi di persona non ha letto tutto il testo: alcuni nomi potrebbero mancare. Controlla i nomi a mano.",
  "pan.modulo_uno":
    "{n} campo di modulo compilato: il suo contenuto finisce nell'immagine esportata, controllalo.",
  "pan.modulo_altro":
    "{n} campi di modulo compilati: il loro contenuto finisce nell'immagine esportata, controllali.",
  "pan.non_esaustiva":
    "La ricerca non trova tutto: controlla sempre la pagina. Riconosce indirizzi email, IBAN, numeri svizzeri come AVS e UID, e nomi di persona. Ciò che trova è già spuntato; i casi incerti compaiono in «Da controllare». Per coprire un valore in tutte le pagine usa «Oscura ovunque nel documento».",
  "pan.fallita":
    "La ricerca dei dati non è riuscita: niente è stato oscurato automaticamente. Copri a mano ciò che va nascosto.",
  "pan.non_letto":
    "Nessuna pagina ha testo leggibile: la ricerca non ha trovato niente da leggere. Copri a mano con «Copri area».",
  "pan.nessuna_entita": "Nessuna entità trovata in questo documento.",
  "pan.voce": "{tipo} — {testo} (pagina {n})",
  "pan.gruppo": "{tipo} — {testo} ({volte})",
  "pan.gruppo_tutte": "Tutte le occorrenze di «{testo}»",
  "pan.da_controllare": "da controllare",
  "pan.non_visibile": "non visibile nella pagina",
  "pan.disegnata_con_dati":
    "Testo disegnato come grafica nelle pagine {elenco}, letto con l'OCR: controlla che sia tutto coperto.",
  "pan.disegnata_non_letta":
    "Testo disegnato come grafica nelle pagine {elenco}, non letto: controllale e copri con «Copri area».",
  "pan.perche": "Perché?",

  // Doubtful findings.
  "dub.titolo_nomi": "Nomi da controllare",
  "dub.titolo": "Da controllare",
  "dub.spiega_nomi":
    "Sembrano nomi di persona ma non sono sicuri: sono già oscurati. Togli quelli che non sono nomi.",
  "dub.spiega":
    "Il rilevatore non è sicuro di questi: sono già oscurati. Togli quelli che non vanno oscurati.",
  "dub.conferma_nomi": "Sono tutti nomi",
  "dub.conferma": "Confermali tutti",
  "dub.non_nome": "Non è un nome",
  "dub.non_oscurare": "Non oscurare",
  "dub.oscura_di_nuovo": "Oscura di nuovo",
  "dub.volte_uno": "{n} volta",
  "dub.volte_altro": "{n} volte",
  "dub.dove_uno": "pagina {elenco}",
  "dub.dove_altro": "pagine {elenco}",
  "dub.e_altre": "{elenco} e altre {n}",
  "dub.riga_dove": "{volte}, {dove}",
  "dub.controllato": "(controllato)",
  "dub.non_oscurato": "(non oscurato)",

  // Outcome of covering a term everywhere.
  "ovunque.non_trovato": "«{testo}» non trovato.",
  "ovunque.trovato_uno": "«{testo}» trovato {n} volta.",
  "ovunque.trovato_altro": "«{testo}» trovato {n} volte.",

  // Batch screen: how it is opened and left.
  "blocco.apri": "Più documenti…",
  "blocco.titolo": "Più documenti in una volta",
  "blocco.chiudi": "Chiudi",

  // Batch screen: the intro, the selection, the rows, the preparation, the export and its report.
  "blocco.intro":
    "Scegli i PDF (al massimo {max}): vengono preparati uno alla volta con la selezione salvata. I documenti da controllare restano fermi e li rivedi a mano; per gli altri basta una conferma.",
  "blocco.scegli": "Scegli i documenti…",
  "blocco.nuovo": "Nuovo blocco",
  "blocco.selezione_titolo": "Cosa oscurare (selezione salvata)",
  "blocco.selezione_privacy": "Privacy massima: le barre arrivano a fine riga",
  "blocco.selezione_assente":
    "Nessuna selezione salvata: sono spuntate tutte le caselle e la privacy massima è spenta.",
  "blocco.selezione_illeggibile":
    "La selezione salvata non si è potuta leggere: sono spuntate tutte le caselle e la privacy massima è spenta.",
  "blocco.selezione_cambiata":
    "La selezione è cambiata: i documenti già preparati tornano in attesa e vanno preparati di nuovo.",
  "blocco.selezione_da_salvare":
    "Caselle cambiate: salva la selezione per applicarla. Finché non la salvi, «Prepara» ed «Esporta» restano spenti.",
  "blocco.salva_selezione": "Salva la selezione",
  "blocco.prepara": "Prepara i documenti",
  "blocco.ferma": "Ferma dopo questo documento",
  "blocco.stato.in_attesa": "In attesa",
  "blocco.stato.in_preparazione": "In preparazione…",
  "blocco.stato.pronto": "Pronto per l'esportazione",
  "blocco.stato.fermo": "Da controllare",
  "blocco.stato.errore": "Errore",
  "blocco.stato.non_elaborato": "Non elaborato (fermato)",
  "blocco.stato.in_esportazione": "In esportazione…",
  "blocco.stato.esportato": "Esportato",
  "blocco.stato.esportato_a_mano": "Esportato a mano",
  "blocco.motivo.rilevazione": "la ricerca dei dati non è arrivata in fondo",
  "blocco.motivo.densita": "troppi elementi dello stesso tipo su una pagina",
  "blocco.motivo.senza_testo": "pagine senza testo leggibile",
  "blocco.motivo.ocr": "scansione letta con il riconoscimento del testo (può sbagliare)",
  "blocco.motivo.ocr_incompleta": "lettura OCR rimasta incompleta",
  "blocco.motivo.modulo": "campi di modulo compilati",
  "blocco.motivo.disegnata": "dati letti dalla parte disegnata (immagini, grafica)",
  "blocco.motivo.disegnata_non_letta": "parte disegnata non letta o letta solo in parte",
  "blocco.motivo.prevolo": "area coperta con del testo leggibile sotto",
  "blocco.motivo.troncato": "il file sembra incompleto o danneggiato",
  "blocco.motivo.password": "protetto da una password",
  "blocco.motivo.modificato":
    "modificato dopo il controllo: esportalo dal documento («Rivedi a mano»)",
  "blocco.firmato": "firma digitale (l'export la rimuove)",
  "blocco.rivedi": "Rivedi a mano",
  "blocco.controlla": "Controlla",
  "blocco.esporta": "Esporta i documenti pronti…",
  "blocco.conferma_titolo": "Esportare il blocco?",
  "blocco.conferma_esporta_uno": "Verrà esportato {n} documento pronto.",
  "blocco.conferma_esporta_altro": "Verranno esportati {n} documenti pronti.",
  "blocco.conferma_restano_uno": "{n} documento da controllare resta fuori.",
  "blocco.conferma_restano_altro": "{n} documenti da controllare restano fuori.",
  "blocco.conferma_cartella":
    "I file vanno in una cartella nuova dentro quella scelta, con il rapporto; nessun file esistente viene sovrascritto.",
  "blocco.conferma_selezione": "Selezione applicata: {selezione}",
  "blocco.selezione_tutti": "tutti i tipi",
  "blocco.selezione_esclusi": "tipi esclusi: {elenco}",
  "blocco.selezione_privacy_si": "privacy massima accesa",
  "blocco.selezione_privacy_no": "privacy massima spenta",
  "blocco.conferma_limite":
    "Il rilevamento automatico non garantisce di trovare tutto: un dato non riconosciuto resta leggibile. «Pronto» non vuol dire privo di dati personali.",
  "blocco.conferma_si": "Esporta",
  "blocco.annulla": "Annulla",
  "blocco.sottocartella": "Salvati nella sottocartella «{nome}» della cartella scelta.",
  "blocco.export_fermato_uno":
    "Export fermato: {n} documento scritto nella sottocartella; gli altri restano pronti per un nuovo export.",
  "blocco.export_fermato_altro":
    "Export fermato: {n} documenti scritti nella sottocartella; gli altri restano pronti per un nuovo export.",
  "blocco.rapporto_salvato": "Rapporto salvato: {nome} (nella cartella dell'export).",
  "blocco.rapporto_da_risalvare":
    "Il rapporto salvato non comprende gli ultimi export a mano: salvalo di nuovo (il file vecchio resta, il nuovo prende un altro nome).",
  "blocco.rapporto_non_salvato": "Il rapporto non si è salvato: gli esiti restano qui sotto.",
  "blocco.rapporto_riprova": "Salva di nuovo il rapporto",
  "blocco.n_pronti_uno": "{n} pronto",
  "blocco.n_pronti_altro": "{n} pronti",
  "blocco.n_fermi_uno": "{n} da controllare",
  "blocco.n_fermi_altro": "{n} da controllare",
  "blocco.n_errori_uno": "{n} errore",
  "blocco.n_errori_altro": "{n} errori",
  "blocco.n_attesa_uno": "{n} da preparare",
  "blocco.n_attesa_altro": "{n} da preparare",

  // Note on a document opened from the batch.
  "gruppo.nota": "Documento del gruppo: controlla le pagine, poi premi Esporta.",
  "gruppo.torna": "Torna al gruppo",

  // Progress of the analysis.
  "avanzamento.lettura": "Lettura del documento: {pagina} di {pagine} pagine",
  "avanzamento.ocr": "Lettura della scansione: {pagina} di {pagine} pagine",
  "avanzamento.ricerca": "Ricerca dei dati: {pagina} di {pagine} pagine",

  // Intake overlays.
  "ingresso.zona": "Rilascia qui PDF, foto, cartelle o file ZIP",
  "ingresso.zona_blocco": "Rilascia qui per aggiungerli al blocco",
  "ingresso.in_corso": "Sto aprendo i file…",
  "ingresso.ferma": "Ferma",

  // Intake: adding to a batch, what was not taken in, the drawn-data prompt, cleaned names.
  "ingresso.aggiungi": "Aggiungi altri…",
  "ingresso.contatore": "{n} di {max}",
  "ingresso.nomi_cambiati_uno": "{n} nome di file ripulito dai dati personali",
  "ingresso.nomi_cambiati_altro": "{n} nomi di file ripuliti dai dati personali",
  "ingresso.nt_titolo": "Non trattati",
  "ingresso.nt_residui_uno": "{n} file di sistema ignorato (.DS_Store, Thumbs.db…)",
  "ingresso.nt_residui_altro": "{n} file di sistema ignorati (.DS_Store, Thumbs.db…)",
  "ingresso.nt_non_mostrate_uno": "… e ancora {n} voce non mostrata qui",
  "ingresso.nt_non_mostrate_altro": "… e ancora {n} voci non mostrate qui",
  "ingresso.nt_mostra_altre": "Mostra altre",
  "ingresso.motivo.tipo_non_supportato":
    "{dettaglio}: tipo di file non trattato in questa versione",
  "ingresso.motivo.archivio_con_password":
    "archivio protetto da password: estrailo e trascina i file",
  "ingresso.motivo.cifratura_non_supportata":
    "archivio con una cifratura non supportata: estrailo e trascina i file",
  "ingresso.motivo.archivio_danneggiato": "archivio danneggiato o incompleto",
  "ingresso.motivo.archivio_troppo_grande": "archivio troppo grande o sospetto: non aperto",
  "ingresso.motivo.cartella_troppo_grande":
    "cartella troppo grande o troppo profonda: non esplorata fino in fondo",
  "ingresso.motivo.voce_pericolosa": "nome pericoloso nell'archivio: non estratto",
  "ingresso.motivo.link_simbolico": "collegamento simbolico: non seguito",
  "ingresso.motivo.doppione": "doppione di {dettaglio}",
  "ingresso.motivo.tipo_non_riconosciuto": "tipo di file non riconosciuto",
  "ingresso.motivo.foto_troppo_grande": "foto troppo grande (oltre 100 megapixel)",
  "ingresso.motivo.foto_non_leggibile": "foto non leggibile",
  "ingresso.motivo.cartella_illeggibile": "non leggibile (permessi o file spostato)",
  "ingresso.motivo.metodo_non_supportato":
    "compresso con il metodo {dettaglio}, che questa versione non sa leggere: estrai l'archivio con un altro programma e trascina i file",
  "ingresso.motivo.voce_speciale":
    "salvato come file speciale (pipe o dispositivo), non come documento: non estratto",
  "ingresso.motivo.archivio_autoestraente":
    "archivio autoestraente (un programma con dentro un archivio ZIP): non aperto né avviato; estrailo e trascina i file",
  "ingresso.nessuno_titolo": "Nessun documento da trattare",
  "ingresso.nessuno_corpo": "Non ho aperto niente. Ecco cosa non ho trattato e perché:",
  "ingresso.nessuno_vuoto": "Non ho aperto niente: non c'era nessun PDF né foto da trattare.",
  "ingresso.chiudi": "Chiudi",
  "ingresso.foto": "foto",
  "ingresso.disegnate_corpo_uno":
    "{n} documento è fermo solo perché ha dati letti dalla parte disegnata (immagini, grafica). Controllalo tu, oppure esportalo comunque con un avviso nel rapporto.",
  "ingresso.disegnate_corpo_altro":
    "{n} documenti sono fermi solo perché hanno dati letti dalla parte disegnata (immagini, grafica). Controllali tu, oppure esportali comunque con un avviso nel rapporto.",
  "ingresso.disegnate_controllo": "Li controllo io",
  "ingresso.disegnate_comunque": "Esporta comunque",
  "ingresso.disegnate_scelto_uno":
    "{n} documento con dati dalla parte disegnata verrà esportato con un avviso nel rapporto.",
  "ingresso.disegnate_scelto_altro":
    "{n} documenti con dati dalla parte disegnata verranno esportati con un avviso nel rapporto.",
  "ingresso.nome_ripulito": "Il nome del file conteneva dati personali: li ho sostituiti.",

  // Reasons of findings, in the order of the backend's reasons table.
  "motivo.email_forma":
    "forma di indirizzo di posta valida (nessun checksum: la forma è l'unica prova)",
  "motivo.iban_qr": "checksum IBAN mod-97 valido, IID nel range QR-fattura (30000-31999)",
  "motivo.iban_ch": "checksum IBAN mod-97 valido",
  "motivo.iban_int": "checksum IBAN mod-97 valido e lunghezza attesa per il paese",
  "motivo.avs": "checksum EAN-13 valido",
  "motivo.avs_vecchio":
    "numero AVS/AHV del formato vecchio (11 cifre, in uso fino al 2008): riconosciuto dalla forma, senza checksum",
  "motivo.uid": "checksum UID a pesi 5,4,3,2,7,6,5,4 valido",
  "motivo.egrid": "checksum EGRID mod-97 valido",
  "motivo.carta": "checksum di Luhn valido e IIN di un circuito riconosciuto",
  "motivo.qr":
    "codice QR letto nell'immagine della pagina (anche la polizza QR-fattura): copre il codice intero",
  "motivo.targa_speciale":
    "formato di targa speciale svizzera (militare, professionale o diplomatica)",
  "motivo.targa": "sigla cantonale e numero di targa di formato valido",
  "motivo.telefono": "prefisso di rete svizzero riconosciuto (nessun checksum sul numero)",
  "motivo.npa_registro": "NPA nel registro delle località assegnate (swisstopo)",
  "motivo.npa_nominale": "NPA nel range nominale 1000-9658, non nel registro delle località",
  "motivo.azienda": "ragione sociale riconosciuta dalla forma giuridica",
  "motivo.data_nascita":
    "data preceduta da un innesco di nascita (Geburtsdatum, geboren am, née le, data di nascita ...)",
  "motivo.modulo_nome":
    "campo di un modulo compilato il cui nome dichiara un nome di persona: riconosciuto da ciò che il modulo dichiara, non dal valore digitato",
  "motivo.modulo_recapito":
    "campo di un modulo compilato il cui nome dichiara un recapito postale: riconosciuto da ciò che il modulo dichiara, non dal valore digitato",
  "motivo.cerca_utente":
    "corrisponde al termine che l'utente ha cercato: confronto per parole, senza badare a maiuscole né alla punteggiatura ai bordi",
  "motivo.nome_blocco_registro":
    "riga sopra un indirizzo postale con NPA nel registro swisstopo: riconosciuto dalla posizione nel blocco, non da una lista di nomi",
  "motivo.nome_blocco_nominale":
    "riga sopra un indirizzo postale con NPA nel solo range nominale: riconosciuto dalla posizione nel blocco, non da una lista di nomi",
  "motivo.blocco_indirizzo":
    "blocco indirizzo completo: le righe fra il nome e il NPA, coperte in un rettangolo solo",
  "motivo.nome_titolo": "parole con l'iniziale maiuscola dopo un titolo (Herr, M., sig.ra ...)",
  "motivo.nome_cognome_virgola":
    "«Cognome, Nome» con il nome presente nell'elenco dei nomi di battesimo",
  "motivo.nome_battesimo": "2-3 parole maiuscole di cui una è un nome di battesimo dell'elenco",
  "motivo.nome_autore":
    "cognome + iniziale in un elenco di pubblicazioni (Meier, H., Zivilprozessrecht; Rochat P.-A., Le bail)",
  "motivo.nome_citazione":
    "autore citato in una nota di dottrina (BSK ZGB I-Huber, Art. 28 N 4; CR CO I-Favre, art. 41)",
  "motivo.nome_iniziale":
    "una iniziale puntata accanto a una parola maiuscola (H. Meier, Meier H.)",
  "motivo.nome_modello":
    "nome di persona letto da un modello locale (GLiNER) sul testo del PDF, confermato dall'elenco dei nomi di battesimo o da un cognome ripetuto accanto a un nome noto",
  "motivo.rif_checksum":
    "numero con cifra di controllo valida (riferimento QR, RF ISO 11649 o conto postale)",
  "motivo.rif_etichetta":
    "numero preceduto da un'etichetta (Geschäfts-Nr., N° du cas, numero di pratica, Grundstück-Nr., particella, Konto ...)",
  "motivo.rif_forma":
    "forma inconfondibile di un numero di causa (Tribunale federale, tribunali di Zurigo, Ticino, Ginevra)",
  "motivo.loc_registro_cella":
    "località del registro swisstopo per l'NPA nella cella a sinistra, sulla stessa linea o sulla riga sopra",
  "motivo.loc_bassa_destra":
    "località conosciuta o variante dopo un NPA che chiude la sua riga (cella a destra o riga sotto): confidenza bassa",
  "motivo.via_riga_logica":
    "via nella cella a sinistra di un NPA valido con la sua località, sulla stessa linea della tabella: solo le parole della via",
  "motivo.loc_ripetuta":
    "località già riconosciuta con un'ancora forte (NPA valido col registro, anche nella cella accanto) che ricompare sulla stessa pagina: confidenza bassa",
  "motivo.loc_dopo_domicilio_cella":
    "località nella cella a destra di un'etichetta di domicilio, nascita od origine: nessun NPA, quindi confidenza bassa",
  "motivo.loc_variante":
    "parola con iniziale maiuscola dopo un NPA di registro, anche se non è la località del registro (variante, frazione, composto): confidenza bassa",
  "motivo.loc_dopo_npa":
    "località subito dopo un NPA valido: nome del registro swisstopo, coperta anche quando sta in una cella a parte",
  "motivo.via_riga_npa":
    "numero civico e parole subito prima di un NPA valido sulla stessa riga: riconosciuta dalla posizione, non da una lista",
  "motivo.via_sopra_npa":
    "riga sopra un NPA valido con parole e numero civico: riconosciuta dalla posizione, anche senza un nome sopra",
  "motivo.via_senza_civico":
    "riga sopra un NPA valido, sotto un nome, che sembra una località o una via senza numero civico: confidenza bassa",
  "motivo.loc_dopo_domicilio":
    "località dopo un'indicazione di domicilio, nascita od origine: nessun NPA, quindi confidenza bassa",
  "motivo.via_lessico":
    "parola stradale del lessico (de, fr, it) con il numero civico: nessun NPA sulla riga, quindi confidenza bassa",
  "motivo.via_ancorata":
    "parole con iniziale maiuscola e numero civico, senza parola stradale, ancorate a un NPA con la sua località o a un innesco forte (Baugesuch, domicilie, wohnhaft)",
  "motivo.casella_postale":
    "casella postale con il suo numero, dentro o accanto a un blocco indirizzo (NPA con località)",
  "motivo.nome_ruolo":
    "nome di persona dopo un'etichetta di ruolo (Istante, Debitore, Gesuchsteller, Requérant ...): riconosciuto dalla posizione, non da una lista di nomi",
  "motivo.complemento_indirizzo":
    "complemento d'indirizzo attaccato a un indirizzo con NPA (interno, scala, piano, appartamento, Wohnung, Stock, étage, c/o)",
  "motivo.ritrovato_disegnato":
    "lo stesso dato trovato altrove nel documento, qui letto nella parte disegnata",
  "motivo.invisibile": "testo invisibile nella pagina (layer nascosto)",
  "motivo.azienda_irregolare": "nome irregolare, su due righe o di una sola parola: da controllare",
  "motivo.jahrgang": "«Jahrgang» può essere l'annata di un vino o di una rivista",
  "motivo.senza_etichetta": "senza etichetta la forma da sola non basta: da controllare",
  "motivo.pezzi": "scritto in {n} pezzi di testo separati",

  // Error texts: the backend's codes, then the interface's own two.
  "err.sconosciuto": "Errore sconosciuto.",
  "err.forma_pixel": "i pixel della pagina sono arrivati in una forma inattesa: {forma}",
  "err.password_richiesta": "Questo PDF è protetto da una password.",
  "err.password_nessuna_attesa": "Nessun documento sta aspettando una password.",
  "err.password_errata": "Password errata: il documento non si è aperto.",
  "err.dialogo": "Il file scelto non può essere usato.",
  "err.file_non_trovato": "File non trovato o non leggibile.",
  "err.formato_non_supportato": "Formato non supportato.",
  "err.pdf_protetto": "Documento cifrato o protetto.",
  "err.pdf_corrotto": "PDF danneggiato: la struttura del file non è valida.",
  "err.pdf_vuoto": "Il documento non contiene pagine.",
  "err.pagina_fuori_intervallo": "Pagina {page} fuori intervallo: il documento ne ha {count}.",
  "err.pagina_illeggibile": "La pagina {page} non si può leggere: il PDF è danneggiato.",
  "err.render_fallito": "Impossibile visualizzare la pagina: {reason}",
  "err.estrazione_fallita": "Impossibile leggere il testo: {reason}",
  "err.libreria_pdfium": "La libreria PDF (PDFium) non si è caricata: {reason}",
  "err.errore_pdfium": "Errore del motore PDF: {reason}",
  "err.destinazione_uguale_originale":
    "La destinazione coincide con il PDF originale: scegli un altro file.",
  "err.originale_cambiato": "Il PDF originale è cambiato durante l'export: riaprilo e riprova.",
  "err.export_motore_pagina": "Il motore PDF ha fallito sulla pagina {page}: {reason}",
  "err.export_raster_incoerente": "Export interrotto: la pagina {page} ha un'immagine incoerente.",
  "err.pagina_troppo_grande": "La pagina {page} ha dimensioni fuori dai limiti.",
  "err.export_senza_cartella": "Il percorso di destinazione non ha una cartella in cui salvare.",
  "err.export_io": "Impossibile scrivere il file di destinazione.",
  "err.export_non_verificabile": "Il file prodotto non è verificabile: export annullato.",
  "err.export_verifica_fallita":
    "Il file prodotto non ha superato la verifica strutturale: export annullato.",
  "err.export_interrotto": "Export interrotto prima della fine: nessun file è stato scritto.",
  "err.verifica_lettura": "Impossibile leggere il PDF per la verifica.",
  "err.verifica_troppe_pagine": "Il PDF contiene troppe pagine.",
  "err.verifica_non_ispezionabile": "Il PDF non è interamente ispezionabile: {reason}",
  "err.documento_sconosciuto": "Il documento non è aperto.",
  "err.rilevazione_in_corso": "Rilevazione in corso: aspetta che finisca.",
  "err.rilevazione_non_conclusa": "Rilevazione non ancora conclusa: l'export aspetta.",
  "err.dpi_non_valido": "Valore DPI non valido.",
  "err.termine_troppo_corto": "Il termine deve avere almeno {min} caratteri, spazi esclusi.",
  "err.entita_non_del_documento": "Questa proposta non appartiene al documento aperto.",
  "err.nessun_dubbio": "Nessun dubbio da controllare con quel tipo e quel valore.",
  "err.suffisso_non_valido": "Il nome proposto per il file non è valido.",
  "err.ocr_non_disponibile":
    "Il riconoscimento del testo (OCR) non è disponibile su questo computer: {reason}. Le pagine scansionate non sono state lette.",
  "err.ocr_fallito": "Il riconoscimento del testo (OCR) non è riuscito: {reason}",
  "err.blocco_troppi_file": "Troppi file: un blocco ne accetta al massimo 200.",
  "err.blocco_occupato": "Il blocco sta lavorando: aspetta che finisca o fermalo.",
  "err.blocco_riga_sconosciuta": "Documento del blocco sconosciuto.",
  "err.blocco_riga_non_pronta": "Il documento non è pronto per l'esportazione.",
  "err.blocco_selezione_cambiata":
    "Le caselle salvate sono diverse da quelle usate per preparare i documenti: preparali di nuovo prima di esportare.",
  "err.blocco_nessuna_cartella": "Nessuna cartella di destinazione scelta.",
  "err.blocco_ora_non_valida": "Ora non valida per il nome della cartella.",
  "err.blocco_nessun_pronto": "Nessun documento pronto da esportare.",
  "err.blocco_nessuna_preparazione": "Prima prepara i documenti del blocco.",
  "err.blocco_nessun_export": "Nessuna esportazione fatta: non c'è un rapporto da salvare.",
  "err.blocco_sottocartella": "Impossibile creare la cartella nuova per l'export.",
  "err.blocco_non_piu_pronto":
    "Il documento non era più pronto al momento dell'export: preparalo di nuovo.",
  "err.mostra_nessun_export": "Nessun export da mostrare.",
  "err.mostra_non_trovato":
    "Il file esportato non c'è più nella cartella: è stato spostato o eliminato.",
  "err.mostra_gestore_file": "Il gestore file non si è aperto: apri a mano la cartella dell'export.",
  "err.finestra_non_chiusa": "Non sono riuscito a chiudere la finestra: riprova.",
  "err.ingresso_in_corso": "Sto già aprendo altri file: aspetta che finisca.",
  "err.ingresso_blocco_occupato":
    "Il blocco sta lavorando (preparazione o esportazione): aspetta che finisca o fermalo, poi riprova.",
  "err.ingresso_rilevazione_in_corso":
    "Sto ancora cercando i dati nel documento aperto: aspetta che finisca, poi riprova.",
  "err.ingresso_attesa_password":
    "Un documento aspetta la sua password: inseriscila o annulla, poi riprova.",
  "err.ingresso_cartella": "Non riesco a preparare la cartella di lavoro temporanea.",
  "err.ingresso_interrotto": "Apertura interrotta: non è stato aggiunto niente.",
  "err.ingresso_non_avviato": "Non riesco ad aprire i file rilasciati: riprova.",
  "err.ingresso_troppi_documenti":
    "Hai scelto {scelti} documenti: con quelli già in lista sarebbero {totale}, il massimo è {max}. Non ho aggiunto niente.",

  // Kind labels: the kinds of a finding, then the file-name box of the batch selection.
  "tipo.email": "Indirizzo email",
  "tipo.telefono": "Telefono svizzero",
  "tipo.iban": "IBAN",
  "tipo.iban_ch": "IBAN svizzero",
  "tipo.avs": "Numero AVS",
  "tipo.uid": "Numero UID d'impresa",
  "tipo.targa_ch": "Targa svizzera",
  "tipo.npa_ch": "NPA (codice postale)",
  "tipo.egrid": "EGRID (identificativo fondo)",
  "tipo.nome_persona": "Nome di persona",
  "tipo.carta_credito": "Carta di credito",
  "tipo.codice_qr": "Codice QR",
  "tipo.url": "Indirizzo web",
  "tipo.ipv4": "Indirizzo IPv4",
  "tipo.ipv6": "Indirizzo IPv6",
  "tipo.data_nascita": "Data di nascita",
  "tipo.indirizzo": "Indirizzo postale",
  "tipo.numero_pratica": "Numero di pratica o riferimento",
  "tipo.numero_fondo": "Numero di fondo (particella)",
  "tipo.riferimento_pagamento": "Riferimento di pagamento",
  "tipo.conto_bancario": "Numero di conto",
  "tipo.nome_azienda": "Nome di azienda",
  "tipo.cercato_da_te": "Cercato da te",
  "tipo.nomi_file": "Oscura anche nei nomi dei file",
} as const;

export type Chiave = keyof typeof it;
