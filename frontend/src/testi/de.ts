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

  "guida.apri": "So funktioniert es",
  "guida.invito": "Zum ersten Mal hier? Lesen Sie «So funktioniert es».",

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

  "pan.ricerca": "Suche läuft…",

  "blocco.apri": "Mehrere Dokumente…",
  "blocco.titolo": "Mehrere Dokumente auf einmal",
  "blocco.chiudi": "Schliessen",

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
  "err.render_fallito": "Die Seite kann nicht angezeigt werden: {reason}",
  "err.estrazione_fallita": "Der Text kann nicht gelesen werden: {reason}",
  "err.libreria_pdfium": "Die PDF-Bibliothek (PDFium) wurde nicht geladen: {reason}",
  "err.errore_pdfium": "Fehler der PDF-Engine: {reason}",
  "err.destinazione_uguale_originale":
    "Das Ziel ist das Original-PDF: Wählen Sie eine andere Datei.",
  "err.originale_cambiato":
    "Das Original-PDF hat sich während des Exports geändert: Öffnen Sie es erneut und versuchen Sie es noch einmal.",
  "err.export_motore_pagina": "Die PDF-Engine ist auf Seite {page} gescheitert.",
  "err.export_raster_incoerente": "Export abgebrochen: Seite {page} hat ein inkonsistentes Bild.",
  "err.pagina_troppo_grande": "Seite {page} hat Abmessungen ausserhalb der Grenzen.",
  "err.export_senza_cartella": "Der Zielpfad hat keinen Ordner, in dem gespeichert werden kann.",
  "err.export_io": "Die Zieldatei kann nicht geschrieben werden.",
  "err.export_non_verificabile": "Die erzeugte Datei lässt sich nicht prüfen: Export abgebrochen.",
  "err.export_verifica_fallita":
    "Die erzeugte Datei hat die Strukturprüfung nicht bestanden: Export abgebrochen.",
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
