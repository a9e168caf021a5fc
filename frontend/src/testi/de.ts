// The German texts, in Swiss usage ("ss", never "ß") and the formal register.
import type { Chiave } from "./it";

export const de: Record<Chiave, string> = {
  "app.vuoto": "Kein Dokument geöffnet.",
  "app.precedente": "← Vorherige",
  "app.successiva": "Nächste →",
  "app.pagina_di": "Seite {n} von {tot}",
  "app.preflight_uno": "Dieses PDF enthält einen abgedeckten Bereich mit lesbarem Text darunter",
  "app.preflight_altro": "Dieses PDF enthält {n} abgedeckte Bereiche mit lesbarem Text darunter",
  "app.preflight_corpo":
    "Wer Ihnen das Dokument geschickt hat, hat diese Daten möglicherweise nur abgedeckt, ohne sie zu entfernen. Wenn Sie es mit Velocarta exportieren, verschwindet der Text tatsächlich.",
  "app.ripresa": "Die Anzeige wurde nach einem Fehler neu gestartet; Ihre Arbeit ist erhalten.",
  "app.ripresa_persa":
    "Die Anzeige wurde nach einem Fehler neu gestartet; das Dokument «{nome}» konnte nicht wiederhergestellt werden. Öffnen Sie es erneut.",
  "app.ripresa_esportato": "Zuletzt exportiert: «{file}» in {cartella}.",
  "app.ripresa_attesa": "Die Anzeige wird wiederhergestellt…",
  "app.chiudi_avviso": "Hinweis schliessen",
  "app.root_mancante": "Element #root nicht gefunden.",
  "app.avviso_firma": "Dieses PDF ist digital signiert: Der Export entfernt die Signatur.",
  "app.avviso_troncato":
    "Das PDF scheint unvollständig oder beschädigt zu sein: Prüfen Sie das Ergebnis.",
  "app.nota_export":
    "Der Export wandelt jede Seite in ein Bild um: Der Text des exportierten PDF lässt sich nicht mehr markieren.",

  "barra.apri": "PDF öffnen…",
  "barra.apertura": "Wird geöffnet…",
  "barra.nessun_documento": "Kein Dokument geöffnet",
  "barra.dpi": "Export-DPI",
  "barra.esporta": "Exportieren…",
  "barra.export_in_corso": "Export läuft…",
  "barra.chiudi_documento": "Dokument schliessen",
  "barra.lingua": "Sprache",
  "barra.documento_uno": "Dokument · {n} Seite",
  "barra.documento_altro": "Dokument · {n} Seiten",

  "info.apri": "Informationen",
  "info.titolo": "Über Velocarta",
  "info.versione": "Version der App",
  "info.pdfium": "PDFium (PDF-Engine)",
  "info.pdfium_licenza": "Lizenz von PDFium",
  "info.pdfium_licenza_testo":
    "BSD-3-Clause und Apache 2.0, mit den Lizenzen seiner Komponenten (vollständige Texte unten).",
  "info.licenze": "Lizenzen von Drittanbietern",
  "info.caricamento": "Wird geladen…",
  "info.errore": "Die Informationen können nicht gelesen werden.",
  "info.chiudi": "Schliessen",

  "guida.apri": "So funktioniert es",
  "guida.invito": "Zum ersten Mal hier? Lesen Sie «So funktioniert es».",

  "guida.titolo": "So funktioniert Velocarta",
  "guida.indice": "Kapitel",
  "guida.chiudi": "Schliessen",
  "guida.avanti": "Weiter →",
  "guida.indietro": "← Zurück",
  "guida.breve.titolo": "Kurz gesagt: fünf Schritte",
  "guida.breve.intro":
    "Velocarta deckt die Personendaten in einem PDF ab und erstellt davon eine bereinigte Kopie, die Sie weitergeben können. Die Originaldatei wird nicht verändert.",
  "guida.breve.locale":
    "**Alles geschieht auf Ihrem Computer.** Velocarta verbindet sich nicht mit dem Internet und sendet die Dokumente nirgendwohin.",
  "guida.breve.p1":
    "[1] **Öffnen Sie das PDF** mit «{apri}» oder ziehen Sie es in das Fenster.",
  "guida.breve.p2":
    "[2] **Warten Sie die Suche ab**: Velocarta liest jede Seite und deckt die erkannten Personendaten selbst ab.",
  "guida.breve.p3":
    "[3] **Prüfen Sie** die Liste im Bereich rechts, vor allem «{da_controllare}», und decken Sie Fehlendes von Hand ab.",
  "guida.breve.p4":
    "[4] **Exportieren Sie** mit «{esporta}»: Es entsteht eine neue Kopie mit schwarzen Abdeckungen.",
  "guida.breve.p5":
    "[5] **Lesen Sie den Bericht**: Unter «{verifica}» sehen Sie, dass in der Kopie kein verborgener Text bleibt. Danach können Sie sie weitergeben.",
  "guida.aprire.titolo": "Ein Dokument öffnen",
  "guida.aprire.a1":
    "[1] Klicken Sie auf «{apri}» und wählen Sie ein PDF, oder ziehen Sie die Datei in das Fenster.",
  "guida.aprire.a2":
    "Sie können auch Fotos, Ordner oder ZIP-Dateien in das Fenster ziehen: Velocarta übernimmt daraus die Dokumente, die es lesen kann.",
  "guida.aprire.a3":
    "[2] Oben erscheinen der Dateiname und die Seitenzahl; «{chiudi_doc}» schliesst das Dokument.",
  "guida.aprire.a4": "[3] Blättern Sie mit «{prec}» und «{succ}» durch die Seiten.",
  "guida.aprire.a5":
    "Ist das PDF mit einem Passwort geschützt, fragt Velocarta vor dem Öffnen danach. Das Passwort wird nicht gespeichert.",
  "guida.aprire.avvisi": "Hinweise beim Öffnen",
  "guida.aprire.v1":
    "**Digitale Signatur**: Der Export entfernt sie, weil die Kopie eine neue Datei ist.",
  "guida.aprire.v2":
    "**Unvollständiges oder beschädigtes PDF**: Teile könnten fehlen; prüfen Sie das Ergebnis sorgfältig.",
  "guida.aprire.v3":
    "**Abgedeckte Bereiche mit Text darunter**: Wer Ihnen das PDF geschickt hat, hat Daten abgedeckt, ohne sie zu entfernen. Mit dem Export verschwindet der Text tatsächlich.",
  "guida.trova.titolo": "Was Velocarta findet",
  "guida.trova.intro":
    "[1] Velocarta sucht auf jeder Seite nach Personendaten und deckt sie mit einem schwarzen Balken ab. [2] Jeder Fund erscheint in der Liste im Bereich rechts.",
  "guida.trova.th1": "Gruppe",
  "guida.trova.th2": "Erkannte Daten",
  "guida.trova.g1": "Personen",
  "guida.trova.d1": "Personennamen, Geburtsdaten, AHV-Nummern",
  "guida.trova.g2": "Kontaktangaben",
  "guida.trova.d2":
    "Postadressen, PLZ und Ortschaften, Schweizer Telefonnummern, E-Mail-Adressen, Web- und IP-Adressen",
  "guida.trova.g3": "Geld",
  "guida.trova.d3":
    "IBAN, Kontonummern, Kreditkarten, Zahlungsreferenzen, QR-Codes von Rechnungen",
  "guida.trova.g4": "Unternehmen und Grundstücke",
  "guida.trova.d4": "Firmennamen, UID-Nummern, Grundstücknummern und EGRID",
  "guida.trova.g5": "Weiteres",
  "guida.trova.d5": "Geschäfts- und Verfahrensnummern, Kontrollschilder, Begriffe, die Sie selbst suchen",
  "guida.trova.nomi":
    "**Personennamen.** Sie werden von einem Modell erkannt, das auf Ihrem Computer läuft, unterstützt durch Vornamenlisten und die Stellung im Text: nach einer Anrede wie «Herr», über einer Adresse, nach einer Rolle wie «Gesuchsteller».",
  "guida.trova.gia":
    "Was Velocarta findet, ist **bereits abgedeckt**: Sie entfernen falsche Abdeckungen und ergänzen fehlende.",
  "guida.trova.nota":
    "Die automatische Suche findet nicht alles. Sehen Sie vor dem Export immer jede Seite durch.",
  "guida.pannello.titolo": "Der Bereich rechts",
  "guida.pannello.h1": "[1] {oscurate}",
  "guida.pannello.p1":
    "Die Liste der abgedeckten Daten, jeweils mit der Seite. Klicken Sie auf einen Eintrag, um ihn auf der Seite zu sehen.",
  "guida.pannello.u1":
    "Entfernen Sie das Häkchen bei einem Eintrag, damit diese Angabe lesbar bleibt.",
  "guida.pannello.u2": "«{seleziona}» und «{deseleziona}» gelten für die ganze Liste.",
  "guida.pannello.u3":
    "Einträge ohne Prüfziffer stehen oben in der Liste: Sehen Sie sich diese zuerst an.",
  "guida.pannello.h2": "[2] {da_controllare}",
  "guida.pannello.p2":
    "Hier landen die unsicheren Fälle: Sie sind bereits abgedeckt, müssen aber angesehen werden.",
  "guida.pannello.u4":
    "«{non_oscurare}» lässt die Angabe lesbar; «{oscura_di_nuovo}» deckt sie wieder ab.",
  "guida.pannello.u5":
    "Bei den Namen entfernt «{non_nome}» einen Eintrag, der kein Personenname ist.",
  "guida.pannello.p3":
    "Wenn Sie alles angesehen haben, klicken Sie auf «{conferma}» (bei den Namen auf «{conferma_nomi}»).",
  "guida.pannello.h3": "[3] {cosa_oscurare}",
  "guida.pannello.p4":
    "Ein Kästchen für jede Datenart, mit der Zahl der Abdeckungen, zum Beispiel «{esempio_casella}».",
  "guida.pannello.u6":
    "Entfernen Sie das Häkchen, damit alle Angaben dieser Art lesbar bleiben.",
  "guida.pannello.u7": "Setzen Sie es wieder, um sie erneut abzudecken.",
  "guida.pannello.p5": "Die Kästchen gelten für das geöffnete Dokument.",
  "guida.pannello.h4": "[4] {privacy}",
  "guida.pannello.p6":
    "Normalerweise reicht der Balken bis zum nächsten Wort, damit man nicht erkennt, wie lang die Angabe war. Mit «{privacy}» reicht er bis zum Zeilenende: Es wird mehr Text verdeckt, aber nichts verrät die Länge.",
  "guida.pannello.h5": "[5] {ovunque}",
  "guida.pannello.p7":
    "Geben Sie einen Begriff ein, zum Beispiel einen Nachnamen, und klicken Sie auf «{oscura}»: Velocarta deckt ihn auf allen Seiten ab, auf denen er vorkommt.",
  "guida.mano.titolo": "Von Hand abdecken",
  "guida.mano.intro":
    "Sehen Sie eine noch lesbare Angabe, decken Sie sie mit den Werkzeugen über der Seite selbst ab.",
  "guida.mano.m1":
    "[1] «{modo_area}»: Ziehen Sie ein Rechteck über das, was verborgen werden soll, auch über Unterschriften, Stempel oder Fotos.",
  "guida.mano.m2":
    "«{modo_testo}»: Klicken Sie auf ein Wort oder ziehen Sie über den Text und wählen Sie dann «{copri_questa}» oder «{copri_tutte}».",
  "guida.mano.m3":
    "[2] Abdeckungen von Hand haben einen orangen Rand; das × in der Ecke entfernt sie, und Ctrl+Z macht die letzte rückgängig.",
  "guida.mano.m4":
    "[3] Die Liste «{redazioni}» im Bereich rechts führt sie alle auf: «{vai}» zeigt die Seite, «{togli}» entfernt die Abdeckung.",
  "guida.mano.m5":
    "«{modo_seleziona}» (oder Esc) kehrt zum normalen Modus zurück; «{adatta}» passt die Seite an das Fenster an.",
  "guida.scansioni.titolo": "Scans und Seiten ohne Text",
  "guida.scansioni.p1":
    "[1] Ein Scan ist ein Bild der Seite und enthält keinen Text. Velocarta liest ihn mit der Texterkennung (OCR), ebenfalls auf Ihrem Computer.",
  "guida.scansioni.p2":
    "[2] Der Bereich rechts weist auf die so gelesenen Seiten hin: Die OCR kann einen Buchstaben falsch lesen oder ein Wort auslassen, und dann wird diese Angabe nicht gefunden.",
  "guida.scansioni.p3": "Prüfen Sie auf diesen Seiten besonders genau:",
  "guida.scansioni.u1": "Handschrift, Stempel und Unterschriften, die die OCR nicht liest;",
  "guida.scansioni.u2": "schiefen, blassen oder sehr kleinen Text;",
  "guida.scansioni.u3": "Tabellen und ausgefüllte Formulare;",
  "guida.scansioni.u4": "[3] Was lesbar bleibt, decken Sie mit «{modo_area}» ab.",
  "guida.esportare.titolo": "Exportieren",
  "guida.esportare.s1":
    "[1] Wählen Sie die Auflösung unter «{dpi}» in den Exportoptionen:",
  "guida.esportare.s1a": "150: die kleinste Datei, für einfache Texte;",
  "guida.esportare.s1b": "200: passt fast immer;",
  "guida.esportare.s1c": "300: schärferes Bild und grössere Datei.",
  "guida.esportare.s2":
    "[2] Klicken Sie auf «{esporta}» und wählen Sie den Speicherort. Der vorgeschlagene Name endet auf «{suffisso}».",
  "guida.esportare.s3":
    "[3] Wurden Teile nicht sicher gelesen, weist Velocarta Sie vorher darauf hin:",
  "guida.esportare.s3a": "«{torna}» führt Sie zum Dokument zurück, damit Sie diese prüfen;",
  "guida.esportare.s3b":
    "«{esporta_comunque}» exportiert trotzdem, wenn Sie diese Teile bereits geprüft und von Hand abgedeckt haben.",
  "guida.esportare.copia":
    "**So ist die exportierte Kopie aufgebaut.** Jede Seite wird zu einem Bild; die abgedeckten Daten sind deshalb nicht mehr in der Datei und lassen sich weder durch Markieren noch durch Kopieren des Textes wiederherstellen. Aus demselben Grund lässt sich der Text der Kopie nicht mehr markieren. Auch Metadaten, Anhänge, Formulare, Kommentare und Lesezeichen werden entfernt.",
  "guida.esportare.h_report": "Der Exportbericht",
  "guida.esportare.r0": "Nach dem Export fasst ein Bericht das Ergebnis zusammen:",
  "guida.esportare.r1": "Name der Datei, Ordner, Seitenzahl und Grösse;",
  "guida.esportare.r2":
    "wie viele Abdeckungen vorgesehen waren und wie viele in die Seiten gezeichnet wurden;",
  "guida.esportare.r3":
    "«{verifica}»: Die Kopie wird erneut gelesen, um sicherzustellen, dass sie weder Text noch Metadaten, Anhänge, Formulare oder Skripte enthält;",
  "guida.esportare.r4": "eine Schaltfläche öffnet den Ordner, in dem die Kopie liegt.",
  "guida.esportare.r5":
    "Ist die Prüfung nicht bestanden, steht dies im Titel des Berichts: Geben Sie diese Datei nicht weiter.",
  "guida.lingua.titolo": "Sprache",
  "guida.lingua.p1":
    "[1] Wählen Sie die Sprache der Oberfläche im Menü oben: Italienisch, Deutsch, Französisch oder Englisch. Velocarta merkt sie sich für den nächsten Start. Die Datensuche funktioniert für Dokumente auf Deutsch, Französisch und Italienisch, unabhängig von der gewählten Sprache.",
  "guida.faq.titolo": "Häufige Fragen",
  "guida.faq.q1": "Verändert sich meine Originaldatei?",
  "guida.faq.a1":
    "Nein. Velocarta schreibt nie in die Originaldatei: Der Export erstellt immer eine neue Datei mit «{suffisso}» im Namen.",
  "guida.faq.q2": "Gehen meine Dokumente über das Internet?",
  "guida.faq.a2":
    "Nein. Alles geschieht auf Ihrem Computer, auch das Lesen von Scans und das Erkennen von Namen. Velocarta verbindet sich nicht mit dem Internet.",
  "guida.faq.q3": "Warum kann ich den Text der Kopie nicht markieren?",
  "guida.faq.a3":
    "Weil jede Seite zu einem Bild geworden ist: So lassen sich die abgedeckten Daten nicht wiederherstellen. Um mit dem Text zu arbeiten, verwenden Sie das Original.",
  "guida.faq.q4": "Ein Wort wurde abgedeckt, das keine Personendaten enthält. Was tun?",
  "guida.faq.a4":
    "Entfernen Sie das Häkchen beim Eintrag unter «{oscurate}», oder klicken Sie auf «{non_oscurare}», wenn der Eintrag unter «{da_controllare}» steht.",
  "guida.faq.q5": "Kann ich schliessen, ohne zu exportieren?",
  "guida.faq.a5":
    "Ja, aber die Abdeckungen und Entscheidungen gehen verloren: Velocarta fragt Sie vor dem Schliessen.",
  "guida.piu.titolo": "Mehrere Dokumente auf einmal",
  "guida.piu.intro":
    "Für viele PDF, die gleich behandelt werden sollen, verwenden Sie «{gruppo_apri}»: Die Dokumente werden nacheinander mit derselben Auswahl vorbereitet.",
  "guida.piu.g1":
    "«{gruppo_scegli}»: Wählen Sie bis zu 200 PDF oder ziehen Sie sie in das Fenster.",
  "guida.piu.g2":
    "Wählen Sie die Kästchen der Datenarten und speichern Sie die Auswahl: Sie gilt für alle Dokumente des Stapels.",
  "guida.piu.g3":
    "«{gruppo_prepara}»: Dokumente ohne Zweifelsfälle erhalten den Status «{stato_pronto}», die übrigen den Status «{stato_fermo}».",
  "guida.piu.g4":
    "Bei einem Dokument mit dem Status «{stato_fermo}» klicken Sie auf «{gruppo_rivedi}» oder «{gruppo_controlla}»: Es öffnet sich wie ein einzelnes Dokument. Wenn Sie fertig sind: «{gruppo_torna}».",
  "guida.piu.g5":
    "«{gruppo_esporta}»: Die Kopien kommen mit einem Bericht in einen neuen Ordner; keine bestehende Datei wird überschrieben.",
  "guida.piu.fine":
    "Auch hier findet die automatische Suche nicht alles: «{stato_pronto}» heisst nicht frei von Personendaten.",

  "pw.titolo": "Passwort des PDF",
  "pw.password": "Passwort",
  "pw.annulla": "Abbrechen",
  "pw.apri": "Öffnen",
  "pw.apertura": "Wird geöffnet…",

  "perdi.titolo": "Es gibt nicht exportierte Änderungen",
  "perdi.corpo":
    "Wenn Sie jetzt schliessen, gehen die Abdeckungen und Entscheidungen zu diesem Dokument verloren. Die Originaldatei bleibt unverändert.",
  "perdi.torna": "Zurück zum Dokument",
  "perdi.chiudi": "Ohne Export schliessen",
  "chiusura.export_titolo": "Ein Export läuft",
  "chiusura.export_corpo":
    "Wenn Sie jetzt schliessen, wird der Export abgebrochen, und die Datei, die er gerade schreibt, wird nicht gespeichert. Von einem Stapel bleiben die bereits geschriebenen Dokumente mit ihrem Bericht.",
  "chiusura.export_torna": "Zurück zum Export",
  "chiusura.export_chiudi": "Schliessen und Export abbrechen",

  // Export options, the export confirmation and the export report.
  "export.suffisso": "-geschwärzt",
  "export.opzioni": "Exportoptionen",
  "export.opzioni_dpi": "Mehr DPI = schärferes Bild und grössere Datei. 200 passt fast immer.",
  "conf.titolo": "Einige Teile wurden nicht gelesen",
  "conf.corpo":
    "Nicht gelesen wurden: {cosa}. Exportieren Sie nur, wenn Sie diese Teile von Hand geprüft und abgedeckt haben.",
  "conf.fallita": "die Datensuche ist fehlgeschlagen",
  "conf.tutto": "das ganze Dokument",
  "conf.senza_testo_uno": "Seite {elenco}, ohne lesbaren Text",
  "conf.senza_testo_altro": "{n} Seiten ohne lesbaren Text ({elenco})",
  "conf.non_analizzate_uno": "{n} nicht analysierte Seite",
  "conf.non_analizzate_altro": "{n} nicht analysierte Seiten",
  "conf.titolo_ocr": "Mit Texterkennung gelesene Seiten",
  "conf.ocr_uno":
    "Seite {elenco} ist ein Scan, gelesen mit Texterkennung (OCR), die sich irren kann: Prüfen Sie, ob die Daten abgedeckt sind.",
  "conf.ocr_altro":
    "{n} Seiten ({elenco}) sind Scans, gelesen mit Texterkennung (OCR), die sich irren kann: Prüfen Sie, ob die Daten abgedeckt sind.",
  "conf.ocr_incompleta_uno":
    "Auf Seite {elenco} wurde ein Teil nicht ganz gelesen: Prüfen Sie ihn und decken Sie von Hand ab, was nötig ist.",
  "conf.ocr_incompleta_altro":
    "Auf {n} Seiten ({elenco}) wurde ein Teil nicht ganz gelesen: Prüfen Sie sie und decken Sie von Hand ab, was nötig ist.",
  "conf.titolo_densita": "Viele Funde derselben Art",
  "conf.densita": "Seite {pagina}: {n} Elemente der Art «{tipo}» erkannt — prüfen Sie vor dem Export.",
  "conf.torna": "Zurück zum Dokument",
  "conf.esporta_comunque": "Trotzdem exportieren",
  "rep.aria": "Exportbericht",
  "rep.ok": "PDF exportiert",
  "rep.ko": "Strukturprüfung fehlgeschlagen",
  "rep.file": "Datei",
  "rep.cartella": "Gespeichert in",
  "rep.pagine": "Seiten",
  "rep.dimensione": "Grösse",
  "rep.dettagli": "Technische Details",
  "rep.redazioni": "Schwärzungen",
  "rep.redazioni_dett": "{richieste} Schwärzungen verlangt, {dipinte} gemalt",
  "rep.dpi": "DPI",
  "rep.verifica": "Strukturprüfung",
  "rep.chiudi": "Schliessen",
  "rep.esito_assente": "nicht vorhanden",
  "rep.esito_presente": "vorhanden",
  "mostra.cartella": "Im Ordner zeigen",
  "ver.has_document_info": "Dokumentinformationen",
  "ver.has_xmp_metadata": "XMP-Metadaten",
  "ver.has_annotations": "Anmerkungen",
  "ver.has_forms": "Formulare",
  "ver.has_attachments": "Anhänge",
  "ver.has_javascript": "JavaScript",
  "ver.has_optional_content": "Optionale Inhalte",
  "ver.has_outlines": "Lesezeichen",
  "ver.has_incremental_update": "Inkrementelle Aktualisierung",
  "ver.has_forbidden_structure": "Verbotene Struktur",

  "pan.ricerca": "Suche läuft…",

  // Page tools, reminders and the text choice.
  "modo.gruppo": "Werkzeuge auf der Seite",
  "modo.seleziona": "Auswählen",
  "modo.area": "Bereich abdecken",
  "modo.testo": "Text abdecken",
  "modo.promemoria_area":
    "Ziehen Sie über das, was verborgen werden soll · Esc zum Beenden · Ctrl+Z macht rückgängig",
  "modo.promemoria_testo":
    "Klicken Sie auf ein Wort oder ziehen Sie über den Text · Esc zum Beenden",
  "modo.senza_testo":
    "Auf dieser Seite gibt es keinen Text zum Auswählen (ein Scan ohne gelesenen Text): verwenden Sie «Bereich abdecken».",
  "modo.zoom_meno": "Verkleinern",
  "modo.zoom_piu": "Vergrössern",
  "modo.zoom_adatta": "Einpassen",
  "modo.copri_questa": "Diese abdecken",
  "modo.copri_tutte": "Alle {n} im Dokument abdecken",
  "modo.invio": "Enter",
  "modo.scelta": "Gewählter Text",
  "modo.togli_copertura": "Abdeckung entfernen",
  "modo.annulla": "Rückgängig",
  "modo.nota_grigio":
    "Durchsichtige Vorschau zum Prüfen des Texts. Im exportierten PDF sind die Abdeckungen schwarz.",

  // The one-time hint about covering by hand.
  "suggerimento.titolo": "Fehlt etwas?",
  "suggerimento.corpo":
    "Wählen Sie «Bereich abdecken» und ziehen Sie über die Seite, oder «Text abdecken» und klicken Sie die Wörter an. Sie finden es immer hier.",
  "suggerimento.ok": "Verstanden",

  // Page rendering status.
  "pag.rendering": "Seite wird gezeichnet…",

  // The list of coverings made by hand.
  "lista.titolo": "Von Hand abgedeckt ({n})",
  "lista.vuota":
    "Keine. Wenn Sie noch lesbare Daten sehen, verwenden Sie «Bereich abdecken» oder «Text abdecken» in der Leiste über der Seite.",
  "lista.rimuovi": "Diese Abdeckung entfernen",
  "lista.voce_area": "Bereich {w}×{h}",
  "lista.voce_testo": "Text",
  "lista.voce_ovunque": "Überall im Dokument",
  "lista.pagina": "Seite {pagina}",
  "lista.vai": "Zeigen",
  "lista.togli": "Entfernen",

  // Review panel.
  "pan.titolo": "Automatisch geschwärzt ({n} von {tot})",
  "pan.cosa_oscurare": "Was schwärzen",
  "pan.casella": "{tipo} — {n} von {tot}",
  "pan.privacy": "Maximaler Datenschutz",
  "pan.privacy_spiega":
    "Normalerweise reicht der Balken bis zum folgenden Wort, damit man nicht erkennt, wie lang die Angabe war. Mit maximalem Datenschutz reicht er bis zum Zeilenende und deckt auch die Wörter danach ab (mehr verborgener Text, kein Hinweis auf die Länge).",
  "pan.ovunque_label": "Überall im Dokument schwärzen",
  "pan.ovunque_esempio": "z. B. Laura Bernasconi",
  "pan.ovunque_cerco": "Suche…",
  "pan.ovunque_oscura": "Schwärzen",
  "pan.conteggio": "{tipo}: {n}",
  "pan.seleziona_tutto": "Alle auswählen",
  "pan.deseleziona_tutto": "Alle abwählen",
  "pan.senza_checksum": "{n} zuerst ansehen: sie stehen oben in der Liste.",
  "pan.non_analizzate_uno": "{n} Seite wurde nicht untersucht: prüfen Sie sie von Hand.",
  "pan.non_analizzate_altro": "{n} Seiten wurden nicht untersucht: prüfen Sie sie von Hand.",
  "pan.senza_testo_uno":
    "Seite {elenco} hat keinen lesbaren Text: prüfen Sie sie und decken Sie mit «Bereich abdecken» ab.",
  "pan.senza_testo_altro":
    "{n} Seiten ohne lesbaren Text ({elenco}): prüfen Sie sie und decken Sie mit «Bereich abdecken» ab.",
  "pan.ocr_uno": "Seite {elenco} wurde mit OCR gelesen: prüfen Sie, ob die Daten abgedeckt sind.",
  "pan.ocr_altro":
    "{n} Seiten wurden mit OCR gelesen ({elenco}): prüfen Sie, ob die Daten abgedeckt sind.",
  "pan.ocr_incompleta_uno":
    "Seite {elenco}: die OCR hat nicht alles gelesen, prüfen Sie sie von Hand.",
  "pan.ocr_incompleta_altro":
    "{n} Seiten ({elenco}): die OCR hat nicht alles gelesen, prüfen Sie sie von Hand.",
  "pan.ner_caricamento":
    "Das Modell für Personennamen wurde nicht geladen: Namen, die nur das Modell findet, fehlen. Prüfen Sie die Namen von Hand.",
  "pan.ner_lettura":
    "Das Modell für Personennamen hat nicht den ganzen Text gelesen: einige Namen können fehlen. Prüfen Sie die Namen von Hand.",
  "pan.modulo_uno":
    "{n} ausgefülltes Formularfeld: sein Inhalt steht im exportierten Bild, prüfen Sie es.",
  "pan.modulo_altro":
    "{n} ausgefüllte Formularfelder: ihr Inhalt steht im exportierten Bild, prüfen Sie sie.",
  "pan.non_esaustiva":
    "Die Suche findet nicht alles: prüfen Sie immer die Seite. Sie erkennt E-Mail-Adressen, IBAN, Schweizer Nummern wie AHV und UID sowie Personennamen. Was sie findet, ist bereits angehakt; unsichere Fälle erscheinen unter «Zu prüfen». Um einen Wert auf allen Seiten abzudecken, verwenden Sie «Überall im Dokument schwärzen».",
  "pan.fallita":
    "Die Suche nach Daten ist fehlgeschlagen: nichts wurde automatisch geschwärzt. Decken Sie von Hand ab, was verborgen werden muss.",
  "pan.non_letto":
    "Keine Seite hat lesbaren Text: die Suche konnte nichts lesen. Decken Sie von Hand mit «Bereich abdecken» ab.",
  "pan.nessuna_entita": "In diesem Dokument wurden keine Daten gefunden.",
  "pan.voce": "{tipo} — {testo} (Seite {n})",
  "pan.gruppo": "{tipo} — {testo} ({volte})",
  "pan.gruppo_tutte": "Alle Vorkommen von «{testo}»",
  "pan.da_controllare": "zu prüfen",
  "pan.non_visibile": "auf der Seite nicht sichtbar",
  "pan.disegnata_con_dati":
    "Als Grafik gezeichneter Text auf den Seiten {elenco}, mit OCR gelesen: prüfen Sie, ob alles abgedeckt ist.",
  "pan.disegnata_non_letta":
    "Als Grafik gezeichneter Text auf den Seiten {elenco}, nicht gelesen: prüfen Sie sie und decken Sie mit «Bereich abdecken» ab.",
  "pan.perche": "Warum?",

  // Doubtful findings.
  "dub.titolo_nomi": "Zu prüfende Namen",
  "dub.titolo": "Zu prüfen",
  "dub.spiega_nomi":
    "Sie sehen wie Personennamen aus, sind aber nicht sicher: sie sind bereits geschwärzt. Entfernen Sie die, die keine Namen sind.",
  "dub.spiega":
    "Die Erkennung ist bei diesen nicht sicher: sie sind bereits geschwärzt. Entfernen Sie die, die nicht geschwärzt werden sollen.",
  "dub.conferma_nomi": "Alles Namen",
  "dub.conferma": "Alle bestätigen",
  "dub.non_nome": "Kein Name",
  "dub.non_oscurare": "Nicht schwärzen",
  "dub.oscura_di_nuovo": "Wieder schwärzen",
  "dub.volte_uno": "{n} Mal",
  "dub.volte_altro": "{n} Mal",
  "dub.dove_uno": "Seite {elenco}",
  "dub.dove_altro": "Seiten {elenco}",
  "dub.e_altre": "{elenco} und {n} weitere",
  "dub.riga_dove": "{volte}, {dove}",
  "dub.controllato": "(geprüft)",
  "dub.non_oscurato": "(nicht geschwärzt)",

  // Outcome of covering a term everywhere.
  "ovunque.non_trovato": "«{testo}» nicht gefunden.",
  "ovunque.trovato_uno": "«{testo}» {n} Mal gefunden.",
  "ovunque.trovato_altro": "«{testo}» {n} Mal gefunden.",

  "blocco.apri": "Mehrere Dokumente…",
  "blocco.titolo": "Mehrere Dokumente auf einmal",
  "blocco.chiudi": "Schliessen",

  // Batch screen: the intro, the selection, the rows, the preparation, the export and its report.
  "blocco.intro":
    "Wählen Sie die PDF (höchstens {max}): Sie werden nacheinander mit der gespeicherten Auswahl vorbereitet. Zu prüfende Dokumente bleiben stehen, und Sie sehen sie von Hand durch; für die anderen genügt eine Bestätigung.",
  "blocco.scegli": "Dokumente wählen…",
  "blocco.nuovo": "Neuer Stapel",
  "blocco.selezione_titolo": "Was schwärzen (gespeicherte Auswahl)",
  "blocco.selezione_privacy": "Maximaler Datenschutz: Die Balken reichen bis zum Zeilenende",
  "blocco.selezione_assente":
    "Keine Auswahl gespeichert: Alle Kästchen sind angekreuzt und der maximale Datenschutz ist aus.",
  "blocco.selezione_illeggibile":
    "Die gespeicherte Auswahl liess sich nicht lesen: Alle Kästchen sind angekreuzt und der maximale Datenschutz ist aus.",
  "blocco.selezione_cambiata":
    "Die Auswahl hat sich geändert: Die bereits vorbereiteten Dokumente warten wieder und müssen neu vorbereitet werden.",
  "blocco.selezione_da_salvare":
    "Kästchen geändert: Speichern Sie die Auswahl, um sie anzuwenden. Bis dahin bleiben «Vorbereiten» und «Exportieren» gesperrt.",
  "blocco.salva_selezione": "Auswahl speichern",
  "blocco.prepara": "Dokumente vorbereiten",
  "blocco.ferma": "Nach diesem Dokument anhalten",
  "blocco.stato.in_attesa": "Wartet",
  "blocco.stato.in_preparazione": "Wird vorbereitet…",
  "blocco.stato.pronto": "Bereit zum Export",
  "blocco.stato.fermo": "Zu prüfen",
  "blocco.stato.errore": "Fehler",
  "blocco.stato.non_elaborato": "Nicht bearbeitet (angehalten)",
  "blocco.stato.in_esportazione": "Wird exportiert…",
  "blocco.stato.esportato": "Exportiert",
  "blocco.stato.esportato_a_mano": "Von Hand exportiert",
  "blocco.motivo.rilevazione": "die Datensuche ist nicht bis zum Ende gekommen",
  "blocco.motivo.densita": "zu viele Elemente derselben Art auf einer Seite",
  "blocco.motivo.senza_testo": "Seiten ohne lesbaren Text",
  "blocco.motivo.ocr": "Scan, mit Texterkennung gelesen (kann sich irren)",
  "blocco.motivo.ocr_incompleta": "OCR-Lesung unvollständig geblieben",
  "blocco.motivo.modulo": "ausgefüllte Formularfelder",
  "blocco.motivo.disegnata": "Daten aus dem gezeichneten Teil gelesen (Bilder, Grafik)",
  "blocco.motivo.disegnata_non_letta": "gezeichneter Teil nicht oder nur teilweise gelesen",
  "blocco.motivo.prevolo": "abgedeckte Fläche mit lesbarem Text darunter",
  "blocco.motivo.troncato": "die Datei scheint unvollständig oder beschädigt",
  "blocco.motivo.password": "mit einem Passwort geschützt",
  "blocco.motivo.modificato":
    "nach der Prüfung geändert: exportieren Sie es aus dem Dokument («Von Hand prüfen»)",
  "blocco.firmato": "digitale Signatur (der Export entfernt sie)",
  "blocco.rivedi": "Von Hand prüfen",
  "blocco.controlla": "Ansehen",
  "blocco.esporta": "Bereite Dokumente exportieren…",
  "blocco.conferma_titolo": "Stapel exportieren?",
  "blocco.conferma_esporta_uno": "{n} bereites Dokument wird exportiert.",
  "blocco.conferma_esporta_altro": "{n} bereite Dokumente werden exportiert.",
  "blocco.conferma_restano_uno": "{n} zu prüfendes Dokument bleibt draussen.",
  "blocco.conferma_restano_altro": "{n} zu prüfende Dokumente bleiben draussen.",
  "blocco.conferma_cartella":
    "Die Dateien kommen mit dem Bericht in einen neuen Ordner im gewählten Ordner; keine bestehende Datei wird überschrieben.",
  "blocco.conferma_selezione": "Angewandte Auswahl: {selezione}",
  "blocco.selezione_tutti": "alle Arten",
  "blocco.selezione_esclusi": "ausgenommene Arten: {elenco}",
  "blocco.selezione_privacy_si": "maximaler Datenschutz an",
  "blocco.selezione_privacy_no": "maximaler Datenschutz aus",
  "blocco.conferma_limite":
    "Die automatische Erkennung findet nicht garantiert alles: Ein nicht erkannter Wert bleibt lesbar. «Bereit» heisst nicht frei von Personendaten.",
  "blocco.conferma_si": "Exportieren",
  "blocco.annulla": "Abbrechen",
  "blocco.sottocartella": "Im Unterordner «{nome}» des gewählten Ordners gespeichert.",
  "blocco.export_fermato_uno":
    "Export angehalten: {n} Dokument in den Unterordner geschrieben; die übrigen bleiben für einen neuen Export bereit.",
  "blocco.export_fermato_altro":
    "Export angehalten: {n} Dokumente in den Unterordner geschrieben; die übrigen bleiben für einen neuen Export bereit.",
  "blocco.rapporto_salvato": "Bericht gespeichert: {nome} (im Exportordner).",
  "blocco.rapporto_da_risalvare":
    "Der gespeicherte Bericht enthält die letzten Exporte von Hand nicht: Speichern Sie ihn neu (die alte Datei bleibt, die neue erhält einen anderen Namen).",
  "blocco.rapporto_non_salvato":
    "Der Bericht wurde nicht gespeichert: Die Ergebnisse stehen weiterhin unten.",
  "blocco.rapporto_riprova": "Bericht erneut speichern",
  "blocco.n_pronti_uno": "{n} bereit",
  "blocco.n_pronti_altro": "{n} bereit",
  "blocco.n_fermi_uno": "{n} zu prüfen",
  "blocco.n_fermi_altro": "{n} zu prüfen",
  "blocco.n_errori_uno": "{n} Fehler",
  "blocco.n_errori_altro": "{n} Fehler",
  "blocco.n_attesa_uno": "{n} vorzubereiten",
  "blocco.n_attesa_altro": "{n} vorzubereiten",

  "gruppo.nota":
    "Dokument aus dem Stapel: Prüfen Sie die Seiten und klicken Sie dann auf «Exportieren».",
  "gruppo.torna": "Zurück zum Stapel",

  "avanzamento.lettura": "Dokument wird gelesen: {pagina} von {pagine} Seiten",
  "avanzamento.ocr": "Scan wird gelesen: {pagina} von {pagine} Seiten",
  "avanzamento.ricerca": "Daten werden gesucht: {pagina} von {pagine} Seiten",

  "ingresso.zona": "PDF, Fotos, Ordner oder ZIP-Dateien hier ablegen",
  "ingresso.zona_blocco": "Hier ablegen, um sie dem Stapel hinzuzufügen",
  "ingresso.in_corso": "Dateien werden geöffnet…",
  "ingresso.ferma": "Anhalten",

  // Intake: adding to a batch, what was not taken in, the drawn-data prompt, cleaned names.
  "ingresso.aggiungi": "Weitere hinzufügen…",
  "ingresso.contatore": "{n} von {max}",
  "ingresso.nomi_cambiati_uno": "{n} Dateiname von Personendaten bereinigt",
  "ingresso.nomi_cambiati_altro": "{n} Dateinamen von Personendaten bereinigt",
  "ingresso.nt_titolo": "Nicht bearbeitet",
  "ingresso.nt_residui_uno": "{n} Systemdatei übergangen (.DS_Store, Thumbs.db…)",
  "ingresso.nt_residui_altro": "{n} Systemdateien übergangen (.DS_Store, Thumbs.db…)",
  "ingresso.nt_non_mostrate_uno": "… und {n} weiterer Eintrag, hier nicht angezeigt",
  "ingresso.nt_non_mostrate_altro": "… und {n} weitere Einträge, hier nicht angezeigt",
  "ingresso.nt_mostra_altre": "Weitere anzeigen",
  "ingresso.motivo.tipo_non_supportato":
    "{dettaglio}: Dateityp, den diese Version nicht bearbeitet",
  "ingresso.motivo.archivio_con_password":
    "Archiv mit Passwort geschützt: Entpacken Sie es und ziehen Sie die Dateien herein",
  "ingresso.motivo.cifratura_non_supportata":
    "Archiv mit nicht unterstützter Verschlüsselung: Entpacken Sie es und ziehen Sie die Dateien herein",
  "ingresso.motivo.archivio_danneggiato": "Archiv beschädigt oder unvollständig",
  "ingresso.motivo.archivio_troppo_grande": "Archiv zu gross oder verdächtig: nicht geöffnet",
  "ingresso.motivo.cartella_troppo_grande": "Ordner zu gross oder zu tief: nicht ganz durchsucht",
  "ingresso.motivo.voce_pericolosa": "gefährlicher Name im Archiv: nicht entpackt",
  "ingresso.motivo.link_simbolico": "symbolischer Link: nicht gefolgt",
  "ingresso.motivo.doppione": "Doppel von {dettaglio}",
  "ingresso.motivo.tipo_non_riconosciuto": "Dateityp nicht erkannt",
  "ingresso.motivo.foto_troppo_grande": "Foto zu gross (über 100 Megapixel)",
  "ingresso.motivo.foto_non_leggibile": "Foto nicht lesbar",
  "ingresso.motivo.cartella_illeggibile": "nicht lesbar (Berechtigungen oder Datei verschoben)",
  "ingresso.motivo.metodo_non_supportato":
    "mit dem Verfahren {dettaglio} komprimiert, das diese Version nicht lesen kann: Entpacken Sie das Archiv mit einem anderen Programm und ziehen Sie die Dateien herein",
  "ingresso.motivo.voce_speciale":
    "als Spezialdatei (Pipe oder Gerät) gespeichert, nicht als Dokument: nicht entpackt",
  "ingresso.motivo.archivio_autoestraente":
    "selbstentpackendes Archiv (ein Programm mit einem ZIP-Archiv darin), weder geöffnet noch gestartet: Entpacken Sie es und ziehen Sie die Dateien herein",
  "ingresso.nessuno_titolo": "Kein Dokument zu bearbeiten",
  "ingresso.nessuno_corpo": "Ich habe nichts geöffnet. Das habe ich nicht bearbeitet, und warum:",
  "ingresso.nessuno_vuoto": "Ich habe nichts geöffnet: Es war kein PDF und kein Foto zu bearbeiten.",
  "ingresso.chiudi": "Schliessen",
  "ingresso.foto": "Foto",
  "ingresso.disegnate_corpo_uno":
    "{n} Dokument steht nur, weil Daten aus dem gezeichneten Teil gelesen wurden (Bilder, Grafik). Prüfen Sie es selbst, oder exportieren Sie es trotzdem mit einem Hinweis im Bericht.",
  "ingresso.disegnate_corpo_altro":
    "{n} Dokumente stehen nur, weil Daten aus dem gezeichneten Teil gelesen wurden (Bilder, Grafik). Prüfen Sie sie selbst, oder exportieren Sie sie trotzdem mit einem Hinweis im Bericht.",
  "ingresso.disegnate_controllo": "Selbst prüfen",
  "ingresso.disegnate_comunque": "Trotzdem exportieren",
  "ingresso.disegnate_scelto_uno":
    "{n} Dokument mit Daten aus dem gezeichneten Teil wird mit einem Hinweis im Bericht exportiert.",
  "ingresso.disegnate_scelto_altro":
    "{n} Dokumente mit Daten aus dem gezeichneten Teil werden mit einem Hinweis im Bericht exportiert.",
  "ingresso.nome_ripulito": "Der Dateiname enthielt Personendaten: Ich habe sie ersetzt.",

  "motivo.email_forma":
    "gültige Form einer E-Mail-Adresse (keine Prüfsumme: Die Form ist der einzige Nachweis)",
  "motivo.iban_qr":
    "gültige IBAN-Prüfsumme (Mod 97), IID im Bereich der QR-Rechnung (30000-31999)",
  "motivo.iban_ch": "gültige IBAN-Prüfsumme (Mod 97)",
  "motivo.iban_int": "gültige IBAN-Prüfsumme (Mod 97) und die für das Land erwartete Länge",
  "motivo.avs": "gültige EAN-13-Prüfsumme",
  "motivo.avs_vecchio":
    "AHV-Nummer im alten Format (11 Ziffern, bis 2008 verwendet): an der Form erkannt, ohne Prüfsumme",
  "motivo.uid": "gültige UID-Prüfsumme mit den Gewichten 5,4,3,2,7,6,5,4",
  "motivo.egrid": "gültige EGRID-Prüfsumme (Mod 97)",
  "motivo.carta": "gültige Luhn-Prüfsumme und IIN eines bekannten Kartennetzes",
  "motivo.qr":
    "im Bild der Seite gelesener QR-Code (auch der Zahlteil einer QR-Rechnung): deckt den ganzen Code ab",
  "motivo.targa_speciale":
    "Format eines schweizerischen Sonderkennzeichens (Militär, Gewerbe oder diplomatisches Korps)",
  "motivo.targa": "Kantonskürzel und Kontrollschildnummer in gültigem Format",
  "motivo.telefono": "bekannte schweizerische Netzvorwahl (keine Prüfsumme der Nummer)",
  "motivo.npa_registro": "PLZ im Verzeichnis der vergebenen Ortschaften (swisstopo)",
  "motivo.npa_nominale": "PLZ im nominellen Bereich 1000-9658, nicht im Ortschaftenverzeichnis",
  "motivo.azienda": "Firma, an der Rechtsform erkannt",
  "motivo.data_nascita":
    "Datum nach einem Hinweis auf die Geburt (Geburtsdatum, geboren am, née le, data di nascita ...)",
  "motivo.modulo_nome":
    "Feld eines ausgefüllten Formulars, dessen Name einen Personennamen angibt: erkannt an dem, was das Formular angibt, nicht am eingegebenen Wert",
  "motivo.modulo_recapito":
    "Feld eines ausgefüllten Formulars, dessen Name eine Postadresse angibt: erkannt an dem, was das Formular angibt, nicht am eingegebenen Wert",
  "motivo.cerca_utente":
    "entspricht dem gesuchten Begriff: wortweise verglichen, ohne Rücksicht auf Gross- und Kleinschreibung oder Satzzeichen am Rand",
  "motivo.nome_blocco_registro":
    "Zeile über einer Postadresse mit PLZ im swisstopo-Verzeichnis: an der Stellung im Adressblock erkannt, nicht anhand einer Namensliste",
  "motivo.nome_blocco_nominale":
    "Zeile über einer Postadresse mit PLZ nur im nominellen Bereich: an der Stellung im Adressblock erkannt, nicht anhand einer Namensliste",
  "motivo.blocco_indirizzo":
    "vollständiger Adressblock: die Zeilen zwischen Name und PLZ, in einem einzigen Rechteck abgedeckt",
  "motivo.nome_titolo":
    "Wörter mit grossem Anfangsbuchstaben nach einer Anrede (Herr, M., sig.ra ...)",
  "motivo.nome_cognome_virgola": "«Nachname, Vorname» mit einem Vornamen aus der Vornamenliste",
  "motivo.nome_battesimo": "2-3 grossgeschriebene Wörter, darunter ein Vorname aus der Liste",
  "motivo.nome_autore":
    "Nachname + Initiale in einem Literaturverzeichnis (Meier, H., Zivilprozessrecht; Rochat P.-A., Le bail)",
  "motivo.nome_citazione":
    "in einer Literaturangabe zitierte Autorin oder zitierter Autor (BSK ZGB I-Huber, Art. 28 N 4; CR CO I-Favre, art. 41)",
  "motivo.nome_iniziale":
    "eine Initiale mit Punkt neben einem grossgeschriebenen Wort (H. Meier, Meier H.)",
  "motivo.nome_modello":
    "Personenname, den ein lokales Modell (GLiNER) im Text des PDF gelesen hat, bestätigt durch die Vornamenliste oder durch einen Nachnamen, der neben einem bekannten Namen wiederkehrt",
  "motivo.rif_checksum":
    "Nummer mit gültiger Prüfziffer (QR-Referenz, RF ISO 11649 oder Postkonto)",
  "motivo.rif_etichetta":
    "Nummer nach einer Bezeichnung (Geschäfts-Nr., N° du cas, numero di pratica, Grundstück-Nr., particella, Konto ...)",
  "motivo.rif_forma":
    "unverwechselbare Form einer Verfahrensnummer (Bundesgericht, Gerichte der Kantone Zürich, Tessin und Genf)",
  "motivo.loc_registro_cella":
    "Ortschaft aus dem swisstopo-Verzeichnis zur PLZ in der Zelle links, auf derselben Linie oder in der Zeile darüber",
  "motivo.loc_bassa_destra":
    "bekannte Ortschaft oder Variante nach einer PLZ am Zeilenende (Zelle rechts oder Zeile darunter): geringe Sicherheit",
  "motivo.via_riga_logica":
    "Strasse in der Zelle links einer gültigen PLZ mit ihrer Ortschaft, auf derselben Tabellenzeile: nur die Wörter der Strasse",
  "motivo.loc_ripetuta":
    "Ortschaft, die bereits mit einem starken Anker (gültige PLZ aus dem Verzeichnis, auch in der Nachbarzelle) erkannt wurde und auf derselben Seite wieder vorkommt: geringe Sicherheit",
  "motivo.loc_dopo_domicilio_cella":
    "Ortschaft in der Zelle rechts einer Bezeichnung für Wohnsitz, Geburts- oder Heimatort: keine PLZ, daher geringe Sicherheit",
  "motivo.loc_variante":
    "Wort mit grossem Anfangsbuchstaben nach einer PLZ aus dem Verzeichnis, auch wenn es nicht die dort eingetragene Ortschaft ist (Variante, Ortsteil, zusammengesetzter Name): geringe Sicherheit",
  "motivo.loc_dopo_npa":
    "Ortschaft unmittelbar nach einer gültigen PLZ: Name aus dem swisstopo-Verzeichnis, auch in einer eigenen Zelle abgedeckt",
  "motivo.via_riga_npa":
    "Hausnummer und Wörter unmittelbar vor einer gültigen PLZ auf derselben Zeile: an der Stellung erkannt, nicht anhand einer Liste",
  "motivo.via_sopra_npa":
    "Zeile über einer gültigen PLZ mit Wörtern und Hausnummer: an der Stellung erkannt, auch ohne Namen darüber",
  "motivo.via_senza_civico":
    "Zeile über einer gültigen PLZ und unter einem Namen, die wie eine Ortschaft oder eine Strasse ohne Hausnummer aussieht: geringe Sicherheit",
  "motivo.loc_dopo_domicilio":
    "Ortschaft nach einer Angabe zu Wohnsitz, Geburts- oder Heimatort: keine PLZ, daher geringe Sicherheit",
  "motivo.via_lessico":
    "Strassenbezeichnung aus dem Wortschatz (de, fr, it) mit Hausnummer: keine PLZ auf der Zeile, daher geringe Sicherheit",
  "motivo.via_ancorata":
    "Wörter mit grossem Anfangsbuchstaben und Hausnummer, ohne Strassenbezeichnung, verankert an einer PLZ mit ihrer Ortschaft oder an einem starken Hinweis (Baugesuch, domicilie, wohnhaft)",
  "motivo.casella_postale":
    "Postfach mit seiner Nummer, in oder neben einem Adressblock (PLZ mit Ortschaft)",
  "motivo.nome_ruolo":
    "Personenname nach einer Parteibezeichnung (Istante, Debitore, Gesuchsteller, Requérant ...): an der Stellung erkannt, nicht anhand einer Namensliste",
  "motivo.complemento_indirizzo":
    "Adresszusatz zu einer Adresse mit PLZ (interno, scala, piano, appartamento, Wohnung, Stock, étage, c/o)",
  "motivo.ritrovato_disegnato":
    "dieselbe Angabe steht an anderer Stelle im Dokument und wurde hier im gezeichneten Teil gelesen",
  "motivo.invisibile": "unsichtbarer Text auf der Seite (verborgene Ebene)",
  "motivo.azienda_irregolare":
    "unregelmässiger Name, auf zwei Zeilen oder aus einem einzigen Wort: zu prüfen",
  "motivo.jahrgang": "«Jahrgang» kann auch der Jahrgang eines Weins oder einer Zeitschrift sein",
  "motivo.senza_etichetta": "ohne Bezeichnung genügt die Form allein nicht: zu prüfen",
  "motivo.pezzi": "in {n} getrennten Textstücken geschrieben",

  "err.sconosciuto": "Unbekannter Fehler.",
  "err.forma_pixel": "Die Pixel der Seite sind in einer unerwarteten Form angekommen: {forma}",
  "err.password_richiesta": "Dieses PDF ist durch ein Passwort geschützt.",
  "err.password_nessuna_attesa": "Kein Dokument wartet auf ein Passwort.",
  "err.password_errata": "Falsches Passwort: Das Dokument wurde nicht geöffnet.",
  "err.dialogo": "Die gewählte Datei kann nicht verwendet werden.",
  "err.file_non_trovato": "Datei nicht gefunden oder nicht lesbar.",
  "err.formato_non_supportato": "Format nicht unterstützt.",
  "err.pdf_protetto": "Dokument verschlüsselt oder geschützt.",
  "err.pdf_corrotto": "PDF beschädigt: Die Struktur der Datei ist ungültig.",
  "err.pdf_vuoto": "Das Dokument enthält keine Seiten.",
  "err.pagina_fuori_intervallo":
    "Seite {page} ausserhalb des Bereichs: Das Dokument hat {count} Seiten.",
  "err.pagina_illeggibile": "Seite {page} kann nicht gelesen werden: Das PDF ist beschädigt.",
  "err.render_fallito": "Die Seite kann nicht angezeigt werden: {reason}",
  "err.estrazione_fallita": "Der Text kann nicht gelesen werden: {reason}",
  "err.libreria_pdfium": "Die PDF-Bibliothek (PDFium) wurde nicht geladen: {reason}",
  "err.errore_pdfium": "Fehler der PDF-Engine: {reason}",
  "err.destinazione_uguale_originale":
    "Das Ziel ist das Original-PDF: Wählen Sie eine andere Datei.",
  "err.originale_cambiato":
    "Das Original-PDF hat sich während des Exports geändert: Öffnen Sie es erneut und versuchen Sie es noch einmal.",
  "err.export_motore_pagina": "Die PDF-Engine ist auf Seite {page} gescheitert: {reason}",
  "err.export_raster_incoerente": "Export abgebrochen: Seite {page} hat ein inkonsistentes Bild.",
  "err.pagina_troppo_grande": "Seite {page} hat Abmessungen ausserhalb der Grenzen.",
  "err.export_senza_cartella": "Der Zielpfad hat keinen Ordner, in dem gespeichert werden kann.",
  "err.export_io": "Die Zieldatei kann nicht geschrieben werden.",
  "err.export_non_verificabile": "Die erzeugte Datei lässt sich nicht prüfen: Export abgebrochen.",
  "err.export_verifica_fallita":
    "Die erzeugte Datei hat die Strukturprüfung nicht bestanden: Export abgebrochen.",
  "err.export_interrotto": "Export vor dem Ende abgebrochen: Es wurde keine Datei geschrieben.",
  "err.verifica_lettura": "Das PDF kann für die Prüfung nicht gelesen werden.",
  "err.verifica_troppe_pagine": "Das PDF enthält zu viele Seiten.",
  "err.verifica_non_ispezionabile": "Das PDF lässt sich nicht vollständig prüfen: {reason}",
  "err.documento_sconosciuto": "Das Dokument ist nicht geöffnet.",
  "err.rilevazione_in_corso": "Die Erkennung läuft: Warten Sie, bis sie abgeschlossen ist.",
  "err.rilevazione_non_conclusa": "Die Erkennung ist noch nicht abgeschlossen: Der Export wartet.",
  "err.dpi_non_valido": "Ungültiger DPI-Wert.",
  "err.termine_troppo_corto":
    "Der Begriff muss mindestens {min} Zeichen haben, Leerzeichen nicht mitgezählt.",
  "err.entita_non_del_documento": "Dieser Vorschlag gehört nicht zum geöffneten Dokument.",
  "err.nessun_dubbio": "Kein unsicherer Wert dieses Typs mit diesem Inhalt zu prüfen.",
  "err.suffisso_non_valido": "Der vorgeschlagene Dateiname ist ungültig.",
  "err.ocr_non_disponibile":
    "Die Texterkennung (OCR) ist auf diesem Computer nicht verfügbar: {reason}. Die gescannten Seiten wurden nicht gelesen.",
  "err.ocr_fallito": "Die Texterkennung (OCR) ist fehlgeschlagen: {reason}",
  "err.blocco_troppi_file": "Zu viele Dateien: Ein Stapel nimmt höchstens 200 auf.",
  "err.blocco_occupato":
    "Der Stapel wird gerade bearbeitet: Warten Sie, bis er fertig ist, oder halten Sie ihn an.",
  "err.blocco_riga_sconosciuta": "Unbekanntes Dokument des Stapels.",
  "err.blocco_riga_non_pronta": "Das Dokument ist nicht bereit für den Export.",
  "err.blocco_selezione_cambiata":
    "Die gespeicherten Kästchen unterscheiden sich von denen, mit denen die Dokumente vorbereitet wurden: Bereiten Sie sie vor dem Export erneut vor.",
  "err.blocco_nessuna_cartella": "Kein Zielordner gewählt.",
  "err.blocco_ora_non_valida": "Ungültige Uhrzeit für den Ordnernamen.",
  "err.blocco_nessun_pronto": "Kein Dokument ist bereit für den Export.",
  "err.blocco_nessuna_preparazione": "Bereiten Sie zuerst die Dokumente des Stapels vor.",
  "err.blocco_nessun_export": "Es wurde nichts exportiert: Es gibt keinen Bericht zu speichern.",
  "err.blocco_sottocartella": "Der neue Ordner für den Export kann nicht erstellt werden.",
  "err.blocco_non_piu_pronto":
    "Das Dokument war beim Export nicht mehr bereit: Bereiten Sie es erneut vor.",
  "err.mostra_nessun_export": "Kein Export zum Anzeigen.",
  "err.mostra_non_trovato":
    "Die exportierte Datei ist nicht mehr im Ordner: Sie wurde verschoben oder gelöscht.",
  "err.mostra_gestore_file":
    "Der Dateimanager wurde nicht geöffnet: Öffnen Sie den Ordner des Exports von Hand.",
  "err.finestra_non_chiusa":
    "Das Fenster konnte nicht geschlossen werden: Versuchen Sie es noch einmal.",
  "err.ingresso_in_corso":
    "Es werden bereits andere Dateien geöffnet: Warten Sie, bis dies abgeschlossen ist.",
  "err.ingresso_blocco_occupato":
    "Der Stapel wird gerade bearbeitet (Vorbereitung oder Export): Warten Sie, bis er fertig ist, oder halten Sie ihn an, und versuchen Sie es dann erneut.",
  "err.ingresso_rilevazione_in_corso":
    "Im geöffneten Dokument wird noch nach Daten gesucht: Warten Sie, bis dies abgeschlossen ist, und versuchen Sie es dann erneut.",
  "err.ingresso_attesa_password":
    "Ein Dokument wartet auf sein Passwort: Geben Sie es ein oder brechen Sie ab, und versuchen Sie es dann erneut.",
  "err.ingresso_cartella": "Der temporäre Arbeitsordner kann nicht vorbereitet werden.",
  "err.ingresso_interrotto": "Öffnen abgebrochen: Es wurde nichts hinzugefügt.",
  "err.ingresso_non_avviato":
    "Die abgelegten Dateien können nicht geöffnet werden: Versuchen Sie es erneut.",
  "err.ingresso_troppi_documenti":
    "Sie haben {scelti} Dokumente gewählt: Zusammen mit denen in der Liste wären es {totale}, zulässig sind höchstens {max}. Es wurde nichts hinzugefügt.",

  "tipo.email": "E-Mail-Adresse",
  "tipo.telefono": "Schweizer Telefonnummer",
  "tipo.iban": "IBAN",
  "tipo.iban_ch": "Schweizer IBAN",
  "tipo.avs": "AHV-Nummer",
  "tipo.uid": "Unternehmens-Identifikationsnummer (UID)",
  "tipo.targa_ch": "Schweizer Kontrollschild",
  "tipo.npa_ch": "PLZ (Postleitzahl)",
  "tipo.egrid": "EGRID (Grundstück-Identifikator)",
  "tipo.nome_persona": "Personenname",
  "tipo.carta_credito": "Kreditkarte",
  "tipo.codice_qr": "QR-Code",
  "tipo.url": "Webadresse",
  "tipo.ipv4": "IPv4-Adresse",
  "tipo.ipv6": "IPv6-Adresse",
  "tipo.data_nascita": "Geburtsdatum",
  "tipo.indirizzo": "Postadresse",
  "tipo.numero_pratica": "Geschäfts- oder Referenznummer",
  "tipo.numero_fondo": "Grundstücknummer (Parzelle)",
  "tipo.riferimento_pagamento": "Zahlungsreferenz",
  "tipo.conto_bancario": "Kontonummer",
  "tipo.nome_azienda": "Firmenname",
  "tipo.cercato_da_te": "Von Ihnen gesucht",
  "tipo.nomi_file": "Auch in den Dateinamen schwärzen",
};
