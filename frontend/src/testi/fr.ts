// The French texts. They are written with plain blanks before « : ; ! ? » and after «; the
// table turns those into no-break spaces, as French typography wants, so a line never starts
// with a colon or a closing guillemet.
import type { Chiave } from "./it";

const scritti: Record<Chiave, string> = {
  "app.vuoto": "Aucun document ouvert.",
  "app.precedente": "← Précédente",
  "app.successiva": "Suivante →",
  "app.pagina_di": "Page {n} sur {tot}",
  "app.preflight_uno": "Ce PDF contient une zone masquée sous laquelle le texte reste lisible",
  "app.preflight_altro": "Ce PDF contient {n} zones masquées sous lesquelles le texte reste lisible",
  "app.preflight_corpo":
    "La personne qui vous l'a transmis a peut-être masqué ces données sans les supprimer. Si vous l'exportez avec Velocarta, le texte disparaît réellement.",
  "app.chiudi_avviso": "Fermer l'avis",
  "app.root_mancante": "Élément #root introuvable.",
  "app.avviso_firma": "Ce PDF porte une signature électronique : l'export la supprime.",
  "app.avviso_troncato": "Le PDF semble incomplet ou endommagé : vérifiez le résultat.",
  "app.nota_export":
    "L'export transforme chaque page en image : le texte du PDF exporté ne pourra pas être sélectionné.",

  "barra.apri": "Ouvrir un PDF…",
  "barra.apertura": "Ouverture…",
  "barra.nessun_documento": "Aucun document ouvert",
  "barra.dpi": "DPI de l'export",
  "barra.esporta": "Exporter…",
  "barra.export_in_corso": "Export en cours…",
  "barra.chiudi_documento": "Fermer le document",
  "barra.lingua": "Langue",
  "barra.documento_uno": "Document · {n} page",
  "barra.documento_altro": "Document · {n} pages",

  "info.apri": "Informations",

  "guida.apri": "Mode d'emploi",
  "guida.invito": "Première utilisation ? Lisez « Mode d'emploi ».",

  "pw.titolo": "Mot de passe du PDF",
  "pw.password": "Mot de passe",
  "pw.annulla": "Annuler",
  "pw.apri": "Ouvrir",
  "pw.apertura": "Ouverture…",

  "perdi.titolo": "Des modifications n'ont pas été exportées",
  "perdi.corpo":
    "Si vous fermez maintenant, les masquages et les choix faits sur ce document seront perdus. Le fichier original n'est pas modifié.",
  "perdi.torna": "Revenir au document",
  "perdi.chiudi": "Fermer sans exporter",

  "pan.ricerca": "Recherche en cours…",

  "blocco.apri": "Plusieurs documents…",
  "blocco.titolo": "Plusieurs documents à la fois",
  "blocco.chiudi": "Fermer",

  "gruppo.nota": "Document du lot : contrôlez les pages, puis cliquez sur « Exporter ».",
  "gruppo.torna": "Revenir au lot",

  "avanzamento.lettura": "Lecture du document : {pagina} sur {pagine} pages",
  "avanzamento.ocr": "Lecture du scan : {pagina} sur {pagine} pages",
  "avanzamento.ricerca": "Recherche des données : {pagina} sur {pagine} pages",

  "ingresso.zona": "Déposez ici des PDF, des photos, des dossiers ou des fichiers ZIP",
  "ingresso.zona_blocco": "Déposez ici pour les ajouter au lot",
  "ingresso.in_corso": "Ouverture des fichiers…",
  "ingresso.ferma": "Arrêter",

  "motivo.email_forma":
    "forme d'adresse électronique valable (pas de somme de contrôle : la forme est la seule preuve)",
  "motivo.iban_qr":
    "somme de contrôle IBAN mod-97 valable, IID dans la plage de la QR-facture (30000-31999)",
  "motivo.iban_ch": "somme de contrôle IBAN mod-97 valable",
  "motivo.iban_int": "somme de contrôle IBAN mod-97 valable et longueur attendue pour le pays",
  "motivo.avs": "somme de contrôle EAN-13 valable",
  "motivo.avs_vecchio":
    "numéro AVS de l'ancien format (11 chiffres, en usage jusqu'en 2008) : reconnu à sa forme, sans somme de contrôle",
  "motivo.uid": "somme de contrôle IDE valable (poids 5,4,3,2,7,6,5,4)",
  "motivo.egrid": "somme de contrôle EGRID mod-97 valable",
  "motivo.carta": "somme de contrôle de Luhn valable et IIN d'un réseau de cartes reconnu",
  "motivo.qr":
    "code QR lu dans l'image de la page (y compris la section paiement d'une QR-facture) : couvre le code entier",
  "motivo.targa_speciale":
    "format de plaque spéciale suisse (militaire, professionnelle ou diplomatique)",
  "motivo.targa": "sigle cantonal et numéro de plaque au format valable",
  "motivo.telefono": "indicatif de réseau suisse reconnu (pas de somme de contrôle sur le numéro)",
  "motivo.npa_registro": "NPA figurant dans le répertoire des localités attribuées (swisstopo)",
  "motivo.npa_nominale":
    "NPA dans la plage nominale 1000-9658, absent du répertoire des localités",
  "motivo.azienda": "raison sociale reconnue à sa forme juridique",
  "motivo.data_nascita":
    "date précédée d'une mention de naissance (Geburtsdatum, geboren am, née le, data di nascita ...)",
  "motivo.modulo_nome":
    "champ d'un formulaire rempli dont le nom annonce un nom de personne : reconnu d'après ce que le formulaire déclare, non d'après la valeur saisie",
  "motivo.modulo_recapito":
    "champ d'un formulaire rempli dont le nom annonce une adresse postale : reconnu d'après ce que le formulaire déclare, non d'après la valeur saisie",
  "motivo.cerca_utente":
    "correspond au terme recherché : comparaison mot à mot, sans tenir compte des majuscules ni de la ponctuation en bordure",
  "motivo.nome_blocco_registro":
    "ligne au-dessus d'une adresse postale dont le NPA figure dans le répertoire swisstopo : reconnue par sa position dans le bloc, non d'après une liste de noms",
  "motivo.nome_blocco_nominale":
    "ligne au-dessus d'une adresse postale dont le NPA n'est que dans la plage nominale : reconnue par sa position dans le bloc, non d'après une liste de noms",
  "motivo.blocco_indirizzo":
    "bloc d'adresse complet : les lignes entre le nom et le NPA, couvertes par un seul rectangle",
  "motivo.nome_titolo": "mots à initiale majuscule après un titre de civilité (Herr, M., sig.ra ...)",
  "motivo.nome_cognome_virgola":
    "« Nom, Prénom » avec un prénom figurant dans la liste des prénoms",
  "motivo.nome_battesimo": "2-3 mots à majuscule, dont un prénom de la liste",
  "motivo.nome_autore":
    "nom + initiale dans une liste de publications (Meier, H., Zivilprozessrecht; Rochat P.-A., Le bail)",
  "motivo.nome_citazione":
    "auteur cité dans une note de doctrine (BSK ZGB I-Huber, Art. 28 N 4; CR CO I-Favre, art. 41)",
  "motivo.nome_iniziale":
    "une initiale suivie d'un point à côté d'un mot à majuscule (H. Meier, Meier H.)",
  "motivo.nome_modello":
    "nom de personne lu par un modèle local (GLiNER) dans le texte du PDF, confirmé par la liste des prénoms ou par un nom de famille répété à côté d'un nom connu",
  "motivo.rif_checksum":
    "numéro avec chiffre de contrôle valable (référence QR, RF ISO 11649 ou compte postal)",
  "motivo.rif_etichetta":
    "numéro précédé d'une désignation (Geschäfts-Nr., N° du cas, numero di pratica, Grundstück-Nr., particella, Konto ...)",
  "motivo.rif_forma":
    "forme caractéristique d'un numéro de cause (Tribunal fédéral, tribunaux de Zurich, du Tessin et de Genève)",
  "motivo.loc_registro_cella":
    "localité du répertoire swisstopo pour le NPA de la cellule de gauche, sur la même ligne ou sur la ligne du dessus",
  "motivo.loc_bassa_destra":
    "localité connue ou variante après un NPA qui termine sa ligne (cellule de droite ou ligne du dessous) : confiance faible",
  "motivo.via_riga_logica":
    "rue dans la cellule à gauche d'un NPA valable avec sa localité, sur la même ligne du tableau : seulement les mots de la rue",
  "motivo.loc_ripetuta":
    "localité déjà reconnue grâce à un ancrage fort (NPA valable du répertoire, même dans la cellule voisine) qui réapparaît sur la même page : confiance faible",
  "motivo.loc_dopo_domicilio_cella":
    "localité dans la cellule à droite d'une mention de domicile, de naissance ou d'origine : pas de NPA, donc confiance faible",
  "motivo.loc_variante":
    "mot à initiale majuscule après un NPA du répertoire, même s'il ne s'agit pas de la localité inscrite (variante, hameau, nom composé) : confiance faible",
  "motivo.loc_dopo_npa":
    "localité juste après un NPA valable : nom du répertoire swisstopo, couvert même lorsqu'il se trouve dans une cellule à part",
  "motivo.via_riga_npa":
    "numéro et mots juste avant un NPA valable sur la même ligne : reconnue par sa position, non d'après une liste",
  "motivo.via_sopra_npa":
    "ligne au-dessus d'un NPA valable, avec des mots et un numéro : reconnue par sa position, même sans nom au-dessus",
  "motivo.via_senza_civico":
    "ligne au-dessus d'un NPA valable, sous un nom, qui ressemble à une localité ou à une rue sans numéro : confiance faible",
  "motivo.loc_dopo_domicilio":
    "localité après une mention de domicile, de naissance ou d'origine : pas de NPA, donc confiance faible",
  "motivo.via_lessico":
    "mot désignant une voie, tiré du lexique (de, fr, it), avec le numéro : pas de NPA sur la ligne, donc confiance faible",
  "motivo.via_ancorata":
    "mots à initiale majuscule et numéro, sans mot désignant une voie, rattachés à un NPA avec sa localité ou à un indice fort (Baugesuch, domicilie, wohnhaft)",
  "motivo.casella_postale":
    "case postale avec son numéro, dans un bloc d'adresse ou à côté (NPA avec localité)",
  "motivo.nome_ruolo":
    "nom de personne après la désignation d'une partie (Istante, Debitore, Gesuchsteller, Requérant ...) : reconnu par sa position, non d'après une liste de noms",
  "motivo.complemento_indirizzo":
    "complément d'adresse rattaché à une adresse avec NPA (interno, scala, piano, appartamento, Wohnung, Stock, étage, c/o)",
  "motivo.invisibile": "texte invisible sur la page (calque masqué)",
  "motivo.azienda_irregolare": "nom irrégulier, sur deux lignes ou d'un seul mot : à contrôler",
  "motivo.jahrgang": "« Jahrgang » peut aussi désigner le millésime d'un vin ou l'année d'une revue",
  "motivo.senza_etichetta": "sans désignation, la forme seule ne suffit pas : à contrôler",
  "motivo.pezzi": "écrit en {n} fragments de texte séparés",

  "err.sconosciuto": "Erreur inconnue.",
  "err.forma_pixel": "les pixels de la page sont arrivés sous une forme inattendue : {forma}",
  "err.password_richiesta": "Ce PDF est protégé par un mot de passe.",
  "err.password_nessuna_attesa": "Aucun document n'attend de mot de passe.",
  "err.password_errata": "Mot de passe erroné : le document ne s'est pas ouvert.",
  "err.dialogo": "Le fichier choisi ne peut pas être utilisé.",
  "err.file_non_trovato": "Fichier introuvable ou illisible.",
  "err.formato_non_supportato": "Format non pris en charge.",
  "err.pdf_protetto": "Document chiffré ou protégé.",
  "err.pdf_corrotto": "PDF endommagé : la structure du fichier n'est pas valable.",
  "err.pdf_vuoto": "Le document ne contient aucune page.",
  "err.pagina_fuori_intervallo": "Page {page} hors limites : le document en compte {count}.",
  "err.render_fallito": "Impossible d'afficher la page : {reason}",
  "err.estrazione_fallita": "Impossible de lire le texte : {reason}",
  "err.libreria_pdfium": "La bibliothèque PDF (PDFium) ne s'est pas chargée : {reason}",
  "err.errore_pdfium": "Erreur du moteur PDF : {reason}",
  "err.destinazione_uguale_originale":
    "La destination est le PDF original : choisissez un autre fichier.",
  "err.originale_cambiato": "Le PDF original a changé pendant l'export : rouvrez-le et réessayez.",
  "err.export_motore_pagina": "Le moteur PDF a échoué sur la page {page}.",
  "err.export_raster_incoerente": "Export interrompu : la page {page} a une image incohérente.",
  "err.pagina_troppo_grande": "La page {page} a des dimensions hors limites.",
  "err.export_senza_cartella": "Le chemin de destination n'a pas de dossier où enregistrer.",
  "err.export_io": "Impossible d'écrire le fichier de destination.",
  "err.export_non_verificabile": "Le fichier produit ne peut pas être vérifié : export annulé.",
  "err.export_verifica_fallita":
    "Le fichier produit n'a pas passé la vérification structurelle : export annulé.",
  "err.verifica_lettura": "Impossible de lire le PDF pour la vérification.",
  "err.verifica_troppe_pagine": "Le PDF contient trop de pages.",
  "err.verifica_non_ispezionabile": "Le PDF ne peut pas être entièrement inspecté : {reason}",
  "err.documento_sconosciuto": "Le document n'est pas ouvert.",
  "err.rilevazione_in_corso": "Détection en cours : attendez qu'elle se termine.",
  "err.rilevazione_non_conclusa": "La détection n'est pas encore terminée : l'export attend.",
  "err.dpi_non_valido": "Valeur DPI non valable.",
  "err.termine_troppo_corto":
    "Le terme doit comporter au moins {min} caractères, espaces non compris.",
  "err.entita_non_del_documento": "Cette proposition n'appartient pas au document ouvert.",
  "err.nessun_dubbio": "Aucune valeur douteuse à contrôler avec ce type et cette valeur.",
  "err.suffisso_non_valido": "Le nom proposé pour le fichier n'est pas valable.",
  "err.ocr_non_disponibile":
    "La reconnaissance de texte (OCR) n'est pas disponible sur cet ordinateur : {reason}. Les pages scannées n'ont pas été lues.",
  "err.ocr_fallito": "La reconnaissance de texte (OCR) a échoué : {reason}",
  "err.blocco_troppi_file": "Trop de fichiers : un lot en accepte au maximum 200.",
  "err.blocco_occupato": "Le lot est en cours de traitement : attendez la fin ou arrêtez-le.",
  "err.blocco_riga_sconosciuta": "Document du lot inconnu.",
  "err.blocco_riga_non_pronta": "Le document n'est pas prêt pour l'export.",
  "err.blocco_selezione_cambiata":
    "Les cases enregistrées diffèrent de celles qui ont servi à préparer les documents : préparez-les à nouveau avant d'exporter.",
  "err.blocco_nessuna_cartella": "Aucun dossier de destination choisi.",
  "err.blocco_ora_non_valida": "Heure non valable pour le nom du dossier.",
  "err.blocco_nessun_pronto": "Aucun document prêt à être exporté.",
  "err.blocco_nessuna_preparazione": "Préparez d'abord les documents du lot.",
  "err.blocco_nessun_export": "Aucun export effectué : il n'y a pas de rapport à enregistrer.",
  "err.blocco_sottocartella": "Impossible de créer le nouveau dossier pour l'export.",
  "err.blocco_non_piu_pronto":
    "Le document n'était plus prêt au moment de l'export : préparez-le à nouveau.",
  "err.mostra_nessun_export": "Aucun export à afficher.",
  "err.mostra_non_trovato":
    "Le fichier exporté n'est plus dans le dossier : il a été déplacé ou supprimé.",
  "err.mostra_gestore_file":
    "Le gestionnaire de fichiers ne s'est pas ouvert : ouvrez vous-même le dossier de l'export.",
  "err.finestra_non_chiusa": "Impossible de fermer la fenêtre : réessayez.",
  "err.ingresso_in_corso": "D'autres fichiers sont déjà en cours d'ouverture : attendez la fin.",
  "err.ingresso_blocco_occupato":
    "Le lot est en cours de traitement (préparation ou export) : attendez la fin ou arrêtez-le, puis réessayez.",
  "err.ingresso_rilevazione_in_corso":
    "La recherche des données dans le document ouvert n'est pas terminée : attendez la fin, puis réessayez.",
  "err.ingresso_attesa_password":
    "Un document attend son mot de passe : saisissez-le ou annulez, puis réessayez.",
  "err.ingresso_cartella": "Impossible de préparer le dossier de travail temporaire.",
  "err.ingresso_interrotto": "Ouverture interrompue : rien n'a été ajouté.",
  "err.ingresso_troppi_documenti":
    "Vous avez choisi {scelti} documents : avec ceux déjà dans la liste, il y en aurait {totale}, le maximum est de {max}. Rien n'a été ajouté.",

  "tipo.email": "Adresse électronique",
  "tipo.telefono": "Téléphone suisse",
  "tipo.iban": "IBAN",
  "tipo.iban_ch": "IBAN suisse",
  "tipo.avs": "Numéro AVS",
  "tipo.uid": "Numéro IDE d'entreprise",
  "tipo.targa_ch": "Plaque suisse",
  "tipo.npa_ch": "NPA (numéro postal)",
  "tipo.egrid": "EGRID (identificateur d'immeuble)",
  "tipo.nome_persona": "Nom de personne",
  "tipo.carta_credito": "Carte de crédit",
  "tipo.codice_qr": "Code QR",
  "tipo.url": "Adresse web",
  "tipo.ipv4": "Adresse IPv4",
  "tipo.ipv6": "Adresse IPv6",
  "tipo.data_nascita": "Date de naissance",
  "tipo.indirizzo": "Adresse postale",
  "tipo.numero_pratica": "Numéro de dossier ou référence",
  "tipo.numero_fondo": "Numéro d'immeuble (parcelle)",
  "tipo.riferimento_pagamento": "Référence de paiement",
  "tipo.conto_bancario": "Numéro de compte",
  "tipo.nome_azienda": "Nom d'entreprise",
  "tipo.cercato_da_te": "Recherché par vous",
  "tipo.nomi_file": "Caviarder aussi dans les noms de fichiers",
};

function spaziInsecabili(testo: string): string {
  return testo.replace(/ ([:;!?»])/g, "\u00a0$1").replace(/« /g, "«\u00a0");
}

export const fr = Object.fromEntries(
  Object.entries(scritti).map(([chiave, testo]) => [chiave, spaziInsecabili(testo)]),
) as Record<Chiave, string>;
