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
  "app.ripresa": "L'affichage a été redémarré après une erreur ; votre travail est conservé.",
  "app.ripresa_persa":
    "L'affichage a été redémarré après une erreur ; le document « {nome} » n'a pas pu être rétabli : ouvrez-le à nouveau.",
  "app.ripresa_esportato": "Dernier export : « {file} » dans {cartella}.",
  "app.ripresa_attesa": "Rétablissement de l'affichage…",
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
  "info.titolo": "À propos de Velocarta",
  "info.versione": "Version de l'application",
  "info.pdfium": "PDFium (moteur PDF)",
  "info.pdfium_licenza": "Licence de PDFium",
  "info.pdfium_licenza_testo":
    "BSD à 3 clauses et Apache 2.0, avec les licences de ses composants (textes complets ci-dessous).",
  "info.licenze": "Licences de tiers",
  "info.caricamento": "Chargement…",
  "info.errore": "Impossible de lire les informations.",
  "info.chiudi": "Fermer",

  "guida.apri": "Mode d'emploi",
  "guida.invito": "Première utilisation ? Lisez « Mode d'emploi ».",

  "guida.titolo": "Comment fonctionne Velocarta",
  "guida.indice": "Chapitres",
  "guida.chiudi": "Fermer",
  "guida.avanti": "Suivant →",
  "guida.indietro": "← Précédent",
  "guida.breve.titolo": "En bref : cinq étapes",
  "guida.breve.intro":
    "Velocarta caviarde les données personnelles d'un PDF et en crée une copie épurée, prête à être transmise. Le fichier original n'est pas modifié.",
  "guida.breve.locale":
    "**Tout se passe sur votre ordinateur.** Velocarta ne se connecte pas à Internet et n'envoie les documents nulle part.",
  "guida.breve.p1":
    "[1] **Ouvrez le PDF** avec « {apri} » ou faites-le glisser dans la fenêtre.",
  "guida.breve.p2":
    "[2] **Attendez la recherche** : Velocarta lit chaque page et caviarde de lui-même les données personnelles qu'il reconnaît.",
  "guida.breve.p3":
    "[3] **Contrôlez** la liste dans le panneau de droite, surtout « {da_controllare} », et caviardez à la main ce qui manque.",
  "guida.breve.p4":
    "[4] **Exportez** avec « {esporta} » : une nouvelle copie est créée, avec des caviardages noirs.",
  "guida.breve.p5":
    "[5] **Consultez le rapport** : sous « {verifica} », vous voyez qu'il ne reste aucun texte caché dans la copie. Vous pouvez ensuite la transmettre.",
  "guida.aprire.titolo": "Ouvrir un document",
  "guida.aprire.a1":
    "[1] Cliquez sur « {apri} » et choisissez un PDF, ou faites glisser le fichier dans la fenêtre.",
  "guida.aprire.a2":
    "Vous pouvez aussi faire glisser des photos, des dossiers ou des fichiers ZIP dans la fenêtre : Velocarta en reprend les documents qu'il sait lire.",
  "guida.aprire.a3":
    "[2] Le nom du fichier et le nombre de pages s'affichent en haut ; « {chiudi_doc} » ferme le document.",
  "guida.aprire.a4": "[3] Parcourez les pages avec « {prec} » et « {succ} ».",
  "guida.aprire.a5":
    "Si le PDF est protégé par un mot de passe, Velocarta vous le demande avant de l'ouvrir. Le mot de passe n'est pas enregistré.",
  "guida.aprire.avvisi": "Avis à l'ouverture",
  "guida.aprire.v1":
    "**Signature électronique** : l'export la supprime, car la copie est un nouveau fichier.",
  "guida.aprire.v2":
    "**PDF incomplet ou endommagé** : certaines parties peuvent manquer ; vérifiez soigneusement le résultat.",
  "guida.aprire.v3":
    "**Zones masquées avec du texte dessous** : la personne qui vous a transmis le PDF a masqué des données sans les supprimer. Avec l'export, le texte disparaît réellement.",
  "guida.trova.titolo": "Ce que Velocarta trouve",
  "guida.trova.intro":
    "[1] Velocarta recherche les données personnelles sur chaque page et les couvre d'une barre noire. [2] Chaque donnée trouvée apparaît dans la liste du panneau de droite.",
  "guida.trova.th1": "Groupe",
  "guida.trova.th2": "Données reconnues",
  "guida.trova.g1": "Personnes",
  "guida.trova.d1": "Noms de personnes, dates de naissance, numéros AVS",
  "guida.trova.g2": "Coordonnées",
  "guida.trova.d2":
    "Adresses postales, NPA et localités, numéros de téléphone suisses, adresses e-mail, adresses web et IP",
  "guida.trova.g3": "Argent",
  "guida.trova.d3":
    "IBAN, numéros de compte, cartes de crédit, références de paiement, codes QR des factures",
  "guida.trova.g4": "Entreprises et immeubles",
  "guida.trova.d4": "Noms d'entreprises, numéros IDE, numéros d'immeuble et EGRID",
  "guida.trova.g5": "Autres",
  "guida.trova.d5": "Numéros de dossier et de cause, plaques d'immatriculation, termes que vous recherchez",
  "guida.trova.nomi":
    "**Noms de personnes.** Ils sont reconnus par un modèle qui fonctionne sur votre ordinateur, aidé par des listes de prénoms et par la place dans le texte : après un titre comme « Monsieur », au-dessus d'une adresse, après un rôle comme « Requérant ».",
  "guida.trova.gia":
    "Ce que Velocarta trouve est **déjà caviardé** : vous retirez les caviardages erronés et ajoutez ceux qui manquent.",
  "guida.trova.nota":
    "La recherche automatique ne trouve pas tout. Parcourez toujours chaque page avant d'exporter.",
  "guida.pannello.titolo": "Le panneau de droite",
  "guida.pannello.h1": "[1] {oscurate}",
  "guida.pannello.p1":
    "La liste des données caviardées, chacune avec sa page. Cliquez sur une entrée pour la voir sur la page.",
  "guida.pannello.u1": "Décochez une entrée pour laisser cette donnée lisible.",
  "guida.pannello.u2": "« {seleziona} » et « {deseleziona} » s'appliquent à toute la liste.",
  "guida.pannello.u3":
    "Les entrées sans chiffre de contrôle figurent en tête de liste : examinez-les en premier.",
  "guida.pannello.h2": "[2] {da_controllare}",
  "guida.pannello.p2":
    "Les cas incertains sont regroupés ici : ils sont déjà caviardés, mais doivent être examinés.",
  "guida.pannello.u4":
    "« {non_oscurare} » laisse la donnée lisible ; « {oscura_di_nuovo} » la caviarde à nouveau.",
  "guida.pannello.u5":
    "Parmi les noms, « {non_nome} » retire une entrée qui n'est pas un nom de personne.",
  "guida.pannello.p3":
    "Une fois tout examiné, cliquez sur « {conferma} » (pour les noms, sur « {conferma_nomi} »).",
  "guida.pannello.h3": "[3] {cosa_oscurare}",
  "guida.pannello.p4":
    "Une case par type de donnée, avec le nombre de caviardages, par exemple « {esempio_casella} ».",
  "guida.pannello.u6": "Décochez la case pour laisser lisibles toutes les données de ce type.",
  "guida.pannello.u7": "Cochez-la de nouveau pour les caviarder à nouveau.",
  "guida.pannello.p5": "Les cases s'appliquent au document ouvert.",
  "guida.pannello.h4": "[4] {privacy}",
  "guida.pannello.p6":
    "En règle générale, la barre s'étend jusqu'au mot suivant, de sorte que la longueur de la donnée ne se devine pas. Avec « {privacy} », elle va jusqu'à la fin de la ligne : davantage de texte est masqué, mais plus rien ne trahit la longueur.",
  "guida.pannello.h5": "[5] {ovunque}",
  "guida.pannello.p7":
    "Saisissez un terme, par exemple un nom de famille, puis cliquez sur « {oscura} » : Velocarta le caviarde sur toutes les pages où il figure.",
  "guida.mano.titolo": "Caviarder à la main",
  "guida.mano.intro":
    "Si vous voyez une donnée encore lisible, caviardez-la vous-même avec les outils situés au-dessus de la page.",
  "guida.mano.m1":
    "[1] « {modo_area} » : tracez un rectangle sur ce qui doit être masqué, y compris des signatures, des timbres ou des photos.",
  "guida.mano.m2":
    "« {modo_testo} » : cliquez sur un mot ou faites glisser sur le texte, puis choisissez « {copri_questa} » ou « {copri_tutte} ».",
  "guida.mano.m3":
    "[2] Les caviardages faits à la main ont un bord orange ; le × dans le coin les retire et Ctrl+Z annule le dernier.",
  "guida.mano.m4":
    "[3] La liste « {redazioni} » du panneau les réunit tous : « {vai} » affiche la page, « {togli} » retire le caviardage.",
  "guida.mano.m5":
    "« {modo_seleziona} » (ou Échap) revient au mode normal ; « {adatta} » ajuste la page à la fenêtre.",
  "guida.scansioni.titolo": "Scans et pages sans texte",
  "guida.scansioni.p1":
    "[1] Un scan est une image de la page : il ne contient pas de texte. Velocarta le lit par reconnaissance de texte (OCR), toujours sur votre ordinateur.",
  "guida.scansioni.p2":
    "[2] Le panneau signale les pages lues de cette manière : l'OCR peut mal lire une lettre ou sauter un mot, et la donnée n'est alors pas trouvée.",
  "guida.scansioni.p3": "Sur ces pages, soyez particulièrement attentif :",
  "guida.scansioni.u1": "aux écritures manuscrites, timbres et signatures, que l'OCR ne lit pas ;",
  "guida.scansioni.u2": "au texte de travers, pâle ou très petit ;",
  "guida.scansioni.u3": "aux tableaux et formulaires remplis ;",
  "guida.scansioni.u4": "[3] ce qui reste lisible, caviardez-le avec « {modo_area} ».",
  "guida.esportare.titolo": "Exporter",
  "guida.esportare.s1":
    "[1] Choisissez la résolution sous « {dpi} », dans les options d'export :",
  "guida.esportare.s1a": "150 : le fichier le plus léger, pour des textes simples ;",
  "guida.esportare.s1b": "200 : convient presque toujours ;",
  "guida.esportare.s1c": "300 : image plus nette et fichier plus volumineux.",
  "guida.esportare.s2":
    "[2] Cliquez sur « {esporta} » et choisissez l'emplacement. Le nom proposé se termine par « {suffisso} ».",
  "guida.esportare.s3":
    "[3] Si certaines parties n'ont pas été lues de manière fiable, Velocarta vous en avertit d'abord :",
  "guida.esportare.s3a": "« {torna} » vous ramène au document pour les contrôler ;",
  "guida.esportare.s3b":
    "« {esporta_comunque} » exporte malgré tout, si vous les avez déjà contrôlées et caviardées à la main.",
  "guida.esportare.copia":
    "**Comment la copie exportée est constituée.** Chaque page devient une image : les données caviardées n'existent donc plus dans le fichier et ne peuvent être récupérées ni en sélectionnant ni en copiant le texte. Pour la même raison, le texte de la copie ne peut plus être sélectionné. Les métadonnées, pièces jointes, formulaires, commentaires et signets disparaissent également.",
  "guida.esportare.h_report": "Le rapport d'export",
  "guida.esportare.r0": "Après l'export, un rapport résume le résultat :",
  "guida.esportare.r1": "le nom du fichier, le dossier, le nombre de pages et la taille ;",
  "guida.esportare.r2":
    "le nombre de caviardages prévus et le nombre de ceux qui ont été peints dans les pages ;",
  "guida.esportare.r3":
    "« {verifica} » : la copie est relue pour s'assurer qu'elle ne contient ni texte, ni métadonnées, ni pièces jointes, ni formulaires, ni scripts ;",
  "guida.esportare.r4": "un bouton ouvre le dossier qui contient la copie.",
  "guida.esportare.r5":
    "Si la vérification échoue, le titre du rapport l'indique : ne transmettez pas ce fichier.",
  "guida.lingua.titolo": "Langue",
  "guida.lingua.p1":
    "[1] Choisissez la langue de l'interface dans le menu en haut : italien, allemand, français ou anglais. Velocarta la conserve pour le prochain démarrage. La recherche de données fonctionne pour les documents en allemand, en français et en italien, quelle que soit la langue choisie.",
  "guida.faq.titolo": "Questions fréquentes",
  "guida.faq.q1": "Mon fichier original est-il modifié ?",
  "guida.faq.a1":
    "Non. Velocarta n'écrit jamais dans le fichier original : l'export crée toujours un nouveau fichier, avec « {suffisso} » dans son nom.",
  "guida.faq.q2": "Mes documents passent-ils par Internet ?",
  "guida.faq.a2":
    "Non. Tout se passe sur votre ordinateur, y compris la lecture des scans et la reconnaissance des noms. Velocarta ne se connecte pas à Internet.",
  "guida.faq.q3": "Pourquoi ne puis-je pas sélectionner le texte de la copie ?",
  "guida.faq.a3":
    "Parce que chaque page est devenue une image : ainsi, les données caviardées ne peuvent pas être récupérées. Pour travailler sur le texte, utilisez l'original.",
  "guida.faq.q4": "Un mot qui n'est pas une donnée personnelle a été caviardé. Que faire ?",
  "guida.faq.a4":
    "Décochez l'entrée sous « {oscurate} », ou cliquez sur « {non_oscurare} » si l'entrée figure sous « {da_controllare} ».",
  "guida.faq.q5": "Puis-je fermer sans exporter ?",
  "guida.faq.a5":
    "Oui, mais les caviardages et les choix effectués sont perdus : Velocarta vous le demande avant de fermer.",
  "guida.piu.titolo": "Plusieurs documents à la fois",
  "guida.piu.intro":
    "Pour de nombreux PDF à traiter de la même manière, utilisez « {gruppo_apri} » : les documents sont préparés l'un après l'autre avec la même sélection.",
  "guida.piu.g1":
    "« {gruppo_scegli} » : choisissez jusqu'à 200 PDF ou faites-les glisser dans la fenêtre.",
  "guida.piu.g2":
    "Choisissez les cases des types de données et enregistrez la sélection : elle s'applique à tous les documents du lot.",
  "guida.piu.g3":
    "« {gruppo_prepara} » : les documents sans cas douteux passent à l'état « {stato_pronto} », les autres à l'état « {stato_fermo} ».",
  "guida.piu.g4":
    "Pour un document à l'état « {stato_fermo} », cliquez sur « {gruppo_rivedi} » ou « {gruppo_controlla} » : il s'ouvre comme un document seul. Une fois terminé : « {gruppo_torna} ».",
  "guida.piu.g5":
    "« {gruppo_esporta} » : les copies sont placées dans un nouveau dossier, avec un rapport ; aucun fichier existant n'est écrasé.",
  "guida.piu.fine":
    "Ici aussi, la recherche automatique ne trouve pas tout : « {stato_pronto} » ne signifie pas exempt de données personnelles.",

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
  "chiusura.export_titolo": "Un export est en cours",
  "chiusura.export_corpo":
    "Si vous fermez maintenant, l'export s'interrompt et le fichier qu'il écrit n'est pas enregistré. D'un lot, les documents déjà écrits restent, avec leur rapport.",
  "chiusura.export_torna": "Revenir à l'export",
  "chiusura.export_chiudi": "Fermer et interrompre l'export",

  // Export options, the export confirmation and the export report.
  "export.suffisso": "-caviardé",
  "export.opzioni": "Options d'export",
  "export.opzioni_dpi":
    "Plus de DPI = image plus nette et fichier plus lourd. 200 convient presque toujours.",
  "conf.titolo": "Certaines parties n'ont pas été lues",
  "conf.corpo":
    "N'ont pas été lus : {cosa}. N'exportez que si vous les avez contrôlés et couverts à la main.",
  "conf.fallita": "la recherche des données a échoué",
  "conf.tutto": "tout le document",
  "conf.senza_testo_uno": "la page {elenco}, sans texte lisible",
  "conf.senza_testo_altro": "{n} pages sans texte lisible ({elenco})",
  "conf.non_analizzate_uno": "{n} page non analysée",
  "conf.non_analizzate_altro": "{n} pages non analysées",
  "conf.titolo_ocr": "Pages lues par la reconnaissance de texte",
  "conf.ocr_uno":
    "La page {elenco} est une numérisation lue par la reconnaissance de texte (OCR), qui peut se tromper : vérifiez que les données sont couvertes.",
  "conf.ocr_altro":
    "{n} pages ({elenco}) sont des numérisations lues par la reconnaissance de texte (OCR), qui peut se tromper : vérifiez que les données sont couvertes.",
  "conf.ocr_incompleta_uno":
    "Sur la page {elenco}, une partie n'a pas été lue entièrement : contrôlez-la et couvrez à la main ce qu'il faut.",
  "conf.ocr_incompleta_altro":
    "Sur {n} pages ({elenco}), une partie n'a pas été lue entièrement : contrôlez-les et couvrez à la main ce qu'il faut.",
  "conf.titolo_densita": "Beaucoup de détections du même type",
  "conf.densita":
    "Page {pagina} : {n} éléments de type « {tipo} » reconnus — contrôlez avant d'exporter.",
  "conf.torna": "Retour au document",
  "conf.esporta_comunque": "Exporter quand même",
  "rep.aria": "Rapport d'export",
  "rep.ok": "PDF exporté",
  "rep.ko": "Vérification structurelle échouée",
  "rep.file": "Fichier",
  "rep.cartella": "Enregistré dans",
  "rep.pagine": "Pages",
  "rep.dimensione": "Taille",
  "rep.dettagli": "Détails techniques",
  "rep.redazioni": "Caviardages",
  "rep.redazioni_dett": "{richieste} caviardages demandés, {dipinte} peints",
  "rep.dpi": "DPI",
  "rep.verifica": "Vérification structurelle",
  "rep.chiudi": "Fermer",
  "rep.esito_assente": "absent",
  "rep.esito_presente": "présent",
  "mostra.cartella": "Afficher dans le dossier",
  "ver.has_document_info": "Informations du document",
  "ver.has_xmp_metadata": "Métadonnées XMP",
  "ver.has_annotations": "Annotations",
  "ver.has_forms": "Formulaires",
  "ver.has_attachments": "Pièces jointes",
  "ver.has_javascript": "JavaScript",
  "ver.has_optional_content": "Contenu optionnel",
  "ver.has_outlines": "Signets",
  "ver.has_incremental_update": "Mise à jour incrémentielle",
  "ver.has_forbidden_structure": "Structure interdite",

  "pan.ricerca": "Recherche en cours…",

  // Page tools, reminders and the text choice.
  "modo.gruppo": "Outils sur la page",
  "modo.seleziona": "Sélectionner",
  "modo.area": "Couvrir une zone",
  "modo.testo": "Couvrir du texte",
  "modo.promemoria_area":
    "Faites glisser sur ce que vous voulez cacher · Échap pour arrêter · Ctrl+Z annule",
  "modo.promemoria_testo": "Cliquez sur un mot ou faites glisser sur le texte · Échap pour arrêter",
  "modo.senza_testo":
    "Il n'y a pas de texte à choisir sur cette page (un scan sans texte lu) : utilisez « Couvrir une zone ».",
  "modo.zoom_meno": "Réduire",
  "modo.zoom_piu": "Agrandir",
  "modo.zoom_adatta": "Ajuster",
  "modo.copri_questa": "Couvrir celle-ci",
  "modo.copri_tutte": "Couvrir les {n} dans le document",
  "modo.invio": "Entrée",
  "modo.scelta": "Texte choisi",
  "modo.togli_copertura": "Retirer le masque",
  "modo.annulla": "Annuler",
  "modo.nota_grigio":
    "Aperçu transparent pour vérifier le texte. Dans le PDF exporté, les masques seront noirs.",

  // The one-time hint about covering by hand.
  "suggerimento.titolo": "Il manque quelque chose ?",
  "suggerimento.corpo":
    "Choisissez « Couvrir une zone » et faites glisser sur la page, ou « Couvrir du texte » et cliquez sur les mots. Vous le trouvez toujours ici.",
  "suggerimento.ok": "J'ai compris",

  // Page rendering status.
  "pag.rendering": "Affichage de la page…",

  // The list of coverings made by hand.
  "lista.titolo": "Couverts à la main ({n})",
  "lista.vuota":
    "Aucun. Si vous voyez une donnée encore lisible, utilisez « Couvrir une zone » ou « Couvrir du texte » dans la barre au-dessus de la page.",
  "lista.rimuovi": "Retirer ce masque",
  "lista.voce_area": "Zone {w}×{h}",
  "lista.voce_testo": "Texte",
  "lista.voce_ovunque": "Partout dans le document",
  "lista.pagina": "Page {pagina}",
  "lista.vai": "Voir",
  "lista.togli": "Retirer",

  // Review panel.
  "pan.titolo": "Caviardé automatiquement ({n} sur {tot})",
  "pan.cosa_oscurare": "Que caviarder",
  "pan.casella": "{tipo} — {n} sur {tot}",
  "pan.privacy": "Confidentialité maximale",
  "pan.privacy_spiega":
    "D'habitude, la barre s'étend jusqu'au mot suivant, pour qu'on ne devine pas la longueur de la donnée. Avec la confidentialité maximale, elle va jusqu'au bout de la ligne et couvre aussi les mots suivants (plus de texte caché, aucun indice sur la longueur).",
  "pan.ovunque_label": "Caviarder partout dans le document",
  "pan.ovunque_esempio": "p. ex. Laura Bernasconi",
  "pan.ovunque_cerco": "Recherche…",
  "pan.ovunque_oscura": "Caviarder",
  "pan.conteggio": "{tipo} : {n}",
  "pan.seleziona_tutto": "Tout sélectionner",
  "pan.deseleziona_tutto": "Tout désélectionner",
  "pan.senza_checksum": "{n} à regarder en premier : elles sont en tête de liste.",
  "pan.non_analizzate_uno": "{n} page n'a pas été analysée : vérifiez-la à la main.",
  "pan.non_analizzate_altro": "{n} pages n'ont pas été analysées : vérifiez-les à la main.",
  "pan.senza_testo_uno":
    "La page {elenco} n'a pas de texte lisible : vérifiez-la et couvrez avec « Couvrir une zone ».",
  "pan.senza_testo_altro":
    "{n} pages sans texte lisible ({elenco}) : vérifiez-les et couvrez avec « Couvrir une zone ».",
  "pan.ocr_uno": "La page {elenco} a été lue par OCR : vérifiez que les données sont couvertes.",
  "pan.ocr_altro":
    "{n} pages ont été lues par OCR ({elenco}) : vérifiez que les données sont couvertes.",
  "pan.ocr_incompleta_uno": "Page {elenco} : l'OCR n'a pas tout lu, vérifiez-la à la main.",
  "pan.ocr_incompleta_altro":
    "{n} pages ({elenco}) : l'OCR n'a pas tout lu, vérifiez-les à la main.",
  "pan.ner_caricamento":
    "Le modèle des noms de personne ne s'est pas chargé : les noms que seul le modèle trouve manquent. Vérifiez les noms à la main.",
  "pan.ner_lettura":
    "Le modèle des noms de personne n'a pas lu tout le texte : certains noms peuvent manquer. Vérifiez les noms à la main.",
  "pan.modulo_uno":
    "{n} champ de formulaire rempli : son contenu figure dans l'image exportée, vérifiez-le.",
  "pan.modulo_altro":
    "{n} champs de formulaire remplis : leur contenu figure dans l'image exportée, vérifiez-les.",
  "pan.non_esaustiva":
    "La recherche ne trouve pas tout : vérifiez toujours la page. Elle reconnaît les adresses e-mail, les IBAN, les numéros suisses comme AVS et IDE, et les noms de personne. Ce qu'elle trouve est déjà coché ; les cas incertains apparaissent sous « À contrôler ». Pour couvrir une valeur sur toutes les pages, utilisez « Caviarder partout dans le document ».",
  "pan.fallita":
    "La recherche des données a échoué : rien n'a été caviardé automatiquement. Couvrez à la main ce qui doit être caché.",
  "pan.non_letto":
    "Aucune page n'a de texte lisible : la recherche n'a rien pu lire. Couvrez à la main avec « Couvrir une zone ».",
  "pan.nessuna_entita": "Aucune donnée trouvée dans ce document.",
  "pan.voce": "{tipo} — {testo} (page {n})",
  "pan.gruppo": "{tipo} — {testo} ({volte})",
  "pan.gruppo_tutte": "Toutes les occurrences de « {testo} »",
  "pan.da_controllare": "à contrôler",
  "pan.non_visibile": "invisible sur la page",
  "pan.disegnata_con_dati":
    "Texte dessiné comme graphique sur les pages {elenco}, lu par OCR : vérifiez que tout est couvert.",
  "pan.disegnata_non_letta":
    "Texte dessiné comme graphique sur les pages {elenco}, non lu : vérifiez-les et couvrez avec « Couvrir une zone ».",
  "pan.perche": "Pourquoi ?",

  // Doubtful findings.
  "dub.titolo_nomi": "Noms à contrôler",
  "dub.titolo": "À contrôler",
  "dub.spiega_nomi":
    "Ils ressemblent à des noms de personne mais ce n'est pas sûr : ils sont déjà caviardés. Retirez ceux qui ne sont pas des noms.",
  "dub.spiega":
    "Le détecteur n'est pas sûr de ceux-ci : ils sont déjà caviardés. Retirez ceux qui ne doivent pas l'être.",
  "dub.conferma_nomi": "Ce sont tous des noms",
  "dub.conferma": "Tout confirmer",
  "dub.non_nome": "Pas un nom",
  "dub.non_oscurare": "Ne pas caviarder",
  "dub.oscura_di_nuovo": "Caviarder à nouveau",
  "dub.volte_uno": "{n} fois",
  "dub.volte_altro": "{n} fois",
  "dub.dove_uno": "page {elenco}",
  "dub.dove_altro": "pages {elenco}",
  "dub.e_altre": "{elenco} et {n} autres",
  "dub.riga_dove": "{volte}, {dove}",
  "dub.controllato": "(contrôlé)",
  "dub.non_oscurato": "(non caviardé)",

  // Outcome of covering a term everywhere.
  "ovunque.non_trovato": "« {testo} » introuvable.",
  "ovunque.trovato_uno": "« {testo} » trouvé {n} fois.",
  "ovunque.trovato_altro": "« {testo} » trouvé {n} fois.",

  "blocco.apri": "Plusieurs documents…",
  "blocco.titolo": "Plusieurs documents à la fois",
  "blocco.chiudi": "Fermer",

  // Batch screen: the intro, the selection, the rows, the preparation, the export and its report.
  "blocco.intro":
    "Choisissez les PDF (au plus {max}) : ils sont préparés l'un après l'autre avec la sélection enregistrée. Les documents à contrôler restent arrêtés et vous les revoyez à la main ; pour les autres, une confirmation suffit.",
  "blocco.scegli": "Choisir les documents…",
  "blocco.nuovo": "Nouveau lot",
  "blocco.selezione_titolo": "Quoi caviarder (sélection enregistrée)",
  "blocco.selezione_privacy":
    "Confidentialité maximale : les barres vont jusqu'au bout de la ligne",
  "blocco.selezione_assente":
    "Aucune sélection enregistrée : toutes les cases sont cochées et la confidentialité maximale est désactivée.",
  "blocco.selezione_illeggibile":
    "La sélection enregistrée n'a pas pu être lue : toutes les cases sont cochées et la confidentialité maximale est désactivée.",
  "blocco.selezione_cambiata":
    "La sélection a changé : les documents déjà préparés repassent en attente et doivent être préparés à nouveau.",
  "blocco.selezione_da_salvare":
    "Cases modifiées : enregistrez la sélection pour l'appliquer. Tant qu'elle n'est pas enregistrée, « Préparer » et « Exporter » restent désactivés.",
  "blocco.salva_selezione": "Enregistrer la sélection",
  "blocco.prepara": "Préparer les documents",
  "blocco.ferma": "Arrêter après ce document",
  "blocco.stato.in_attesa": "En attente",
  "blocco.stato.in_preparazione": "En préparation…",
  "blocco.stato.pronto": "Prêt pour l'export",
  "blocco.stato.fermo": "À contrôler",
  "blocco.stato.errore": "Erreur",
  "blocco.stato.non_elaborato": "Non traité (arrêté)",
  "blocco.stato.in_esportazione": "En cours d'export…",
  "blocco.stato.esportato": "Exporté",
  "blocco.stato.esportato_a_mano": "Exporté à la main",
  "blocco.motivo.rilevazione": "la recherche des données n'est pas allée jusqu'au bout",
  "blocco.motivo.densita": "trop d'éléments du même type sur une page",
  "blocco.motivo.senza_testo": "pages sans texte lisible",
  "blocco.motivo.ocr": "numérisation lue par la reconnaissance de texte (peut se tromper)",
  "blocco.motivo.ocr_incompleta": "lecture OCR restée incomplète",
  "blocco.motivo.modulo": "champs de formulaire remplis",
  "blocco.motivo.disegnata": "données lues dans la partie dessinée (images, graphiques)",
  "blocco.motivo.disegnata_non_letta": "partie dessinée non lue ou lue en partie seulement",
  "blocco.motivo.prevolo": "zone couverte avec du texte lisible dessous",
  "blocco.motivo.troncato": "le fichier semble incomplet ou endommagé",
  "blocco.motivo.password": "protégé par un mot de passe",
  "blocco.motivo.modificato":
    "modifié après le contrôle : exportez-le depuis le document (« Revoir à la main »)",
  "blocco.firmato": "signature numérique (l'export la retire)",
  "blocco.rivedi": "Revoir à la main",
  "blocco.controlla": "Contrôler",
  "blocco.esporta": "Exporter les documents prêts…",
  "blocco.conferma_titolo": "Exporter le lot ?",
  "blocco.conferma_esporta_uno": "{n} document prêt sera exporté.",
  "blocco.conferma_esporta_altro": "{n} documents prêts seront exportés.",
  "blocco.conferma_restano_uno": "{n} document à contrôler reste de côté.",
  "blocco.conferma_restano_altro": "{n} documents à contrôler restent de côté.",
  "blocco.conferma_cartella":
    "Les fichiers vont dans un nouveau dossier à l'intérieur de celui choisi, avec le rapport ; aucun fichier existant n'est écrasé.",
  "blocco.conferma_selezione": "Sélection appliquée : {selezione}",
  "blocco.selezione_tutti": "tous les types",
  "blocco.selezione_esclusi": "types exclus : {elenco}",
  "blocco.selezione_privacy_si": "confidentialité maximale activée",
  "blocco.selezione_privacy_no": "confidentialité maximale désactivée",
  "blocco.conferma_limite":
    "La détection automatique ne garantit pas de tout trouver : une donnée non reconnue reste lisible. « Prêt » ne veut pas dire sans données personnelles.",
  "blocco.conferma_si": "Exporter",
  "blocco.annulla": "Annuler",
  "blocco.sottocartella": "Enregistrés dans le sous-dossier « {nome} » du dossier choisi.",
  "blocco.export_fermato_uno":
    "Export arrêté : {n} document écrit dans le sous-dossier ; les autres restent prêts pour un nouvel export.",
  "blocco.export_fermato_altro":
    "Export arrêté : {n} documents écrits dans le sous-dossier ; les autres restent prêts pour un nouvel export.",
  "blocco.rapporto_salvato": "Rapport enregistré : {nome} (dans le dossier de l'export).",
  "blocco.rapporto_da_risalvare":
    "Le rapport enregistré ne comprend pas les derniers exports à la main : enregistrez-le à nouveau (l'ancien fichier reste, le nouveau prend un autre nom).",
  "blocco.rapporto_non_salvato":
    "Le rapport n'a pas été enregistré : les résultats restent ci-dessous.",
  "blocco.rapporto_riprova": "Enregistrer à nouveau le rapport",
  "blocco.n_pronti_uno": "{n} prêt",
  "blocco.n_pronti_altro": "{n} prêts",
  "blocco.n_fermi_uno": "{n} à contrôler",
  "blocco.n_fermi_altro": "{n} à contrôler",
  "blocco.n_errori_uno": "{n} erreur",
  "blocco.n_errori_altro": "{n} erreurs",
  "blocco.n_attesa_uno": "{n} à préparer",
  "blocco.n_attesa_altro": "{n} à préparer",

  "gruppo.nota": "Document du lot : contrôlez les pages, puis cliquez sur « Exporter ».",
  "gruppo.torna": "Revenir au lot",

  "avanzamento.lettura": "Lecture du document : {pagina} sur {pagine} pages",
  "avanzamento.ocr": "Lecture du scan : {pagina} sur {pagine} pages",
  "avanzamento.ricerca": "Recherche des données : {pagina} sur {pagine} pages",

  "ingresso.zona": "Déposez ici des PDF, des photos, des dossiers ou des fichiers ZIP",
  "ingresso.zona_blocco": "Déposez ici pour les ajouter au lot",
  "ingresso.in_corso": "Ouverture des fichiers…",
  "ingresso.ferma": "Arrêter",

  // Intake: adding to a batch, what was not taken in, the drawn-data prompt, cleaned names.
  "ingresso.aggiungi": "En ajouter d'autres…",
  "ingresso.contatore": "{n} sur {max}",
  "ingresso.nomi_cambiati_uno": "{n} nom de fichier nettoyé des données personnelles",
  "ingresso.nomi_cambiati_altro": "{n} noms de fichier nettoyés des données personnelles",
  "ingresso.nt_titolo": "Non traités",
  "ingresso.nt_residui_uno": "{n} fichier système ignoré (.DS_Store, Thumbs.db…)",
  "ingresso.nt_residui_altro": "{n} fichiers système ignorés (.DS_Store, Thumbs.db…)",
  "ingresso.nt_non_mostrate_uno": "… et encore {n} élément, non affiché ici",
  "ingresso.nt_non_mostrate_altro": "… et encore {n} éléments, non affichés ici",
  "ingresso.nt_mostra_altre": "Afficher la suite",
  "ingresso.motivo.tipo_non_supportato":
    "{dettaglio} : type de fichier non traité dans cette version",
  "ingresso.motivo.archivio_con_password":
    "archive protégée par un mot de passe : extrayez-la et glissez les fichiers",
  "ingresso.motivo.cifratura_non_supportata":
    "archive avec un chiffrement non pris en charge : extrayez-la et glissez les fichiers",
  "ingresso.motivo.archivio_danneggiato": "archive endommagée ou incomplète",
  "ingresso.motivo.archivio_troppo_grande": "archive trop grande ou suspecte : non ouverte",
  "ingresso.motivo.cartella_troppo_grande":
    "dossier trop grand ou trop profond : pas exploré jusqu'au bout",
  "ingresso.motivo.voce_pericolosa": "nom dangereux dans l'archive : non extrait",
  "ingresso.motivo.link_simbolico": "lien symbolique : non suivi",
  "ingresso.motivo.doppione": "doublon de {dettaglio}",
  "ingresso.motivo.tipo_non_riconosciuto": "type de fichier non reconnu",
  "ingresso.motivo.foto_troppo_grande": "photo trop grande (plus de 100 mégapixels)",
  "ingresso.motivo.foto_non_leggibile": "photo illisible",
  "ingresso.motivo.cartella_illeggibile": "illisible (droits d'accès ou fichier déplacé)",
  "ingresso.motivo.metodo_non_supportato":
    "compressé avec la méthode {dettaglio}, que cette version ne sait pas lire : extrayez l'archive avec un autre programme et glissez les fichiers",
  "ingresso.motivo.voce_speciale":
    "enregistré comme fichier spécial (tube ou périphérique), non comme document : non extrait",
  "ingresso.motivo.archivio_autoestraente":
    "archive auto-extractible (un programme contenant une archive ZIP), ni ouverte ni lancée : extrayez-la et glissez les fichiers",
  "ingresso.nessuno_titolo": "Aucun document à traiter",
  "ingresso.nessuno_corpo": "Je n'ai rien ouvert. Voici ce que je n'ai pas traité et pourquoi :",
  "ingresso.nessuno_vuoto": "Je n'ai rien ouvert : il n'y avait aucun PDF ni aucune photo à traiter.",
  "ingresso.chiudi": "Fermer",
  "ingresso.foto": "photo",
  "ingresso.disegnate_corpo_uno":
    "{n} document est arrêté uniquement parce que des données ont été lues dans la partie dessinée (images, graphiques). Contrôlez-le vous-même, ou exportez-le quand même avec un avertissement dans le rapport.",
  "ingresso.disegnate_corpo_altro":
    "{n} documents sont arrêtés uniquement parce que des données ont été lues dans la partie dessinée (images, graphiques). Contrôlez-les vous-même, ou exportez-les quand même avec un avertissement dans le rapport.",
  "ingresso.disegnate_controllo": "Je les contrôle",
  "ingresso.disegnate_comunque": "Exporter quand même",
  "ingresso.disegnate_scelto_uno":
    "{n} document avec des données de la partie dessinée sera exporté avec un avertissement dans le rapport.",
  "ingresso.disegnate_scelto_altro":
    "{n} documents avec des données de la partie dessinée seront exportés avec un avertissement dans le rapport.",
  "ingresso.nome_ripulito":
    "Le nom du fichier contenait des données personnelles : je les ai remplacées.",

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
  "motivo.ritrovato_disegnato":
    "la même donnée figure ailleurs dans le document et a été lue ici dans la partie dessinée",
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
  "err.pagina_illeggibile": "La page {page} ne peut pas être lue : le PDF est endommagé.",
  "err.render_fallito": "Impossible d'afficher la page : {reason}",
  "err.estrazione_fallita": "Impossible de lire le texte : {reason}",
  "err.libreria_pdfium": "La bibliothèque PDF (PDFium) ne s'est pas chargée : {reason}",
  "err.errore_pdfium": "Erreur du moteur PDF : {reason}",
  "err.destinazione_uguale_originale":
    "La destination est le PDF original : choisissez un autre fichier.",
  "err.originale_cambiato": "Le PDF original a changé pendant l'export : rouvrez-le et réessayez.",
  "err.export_motore_pagina": "Le moteur PDF a échoué sur la page {page} : {reason}",
  "err.export_raster_incoerente": "Export interrompu : la page {page} a une image incohérente.",
  "err.pagina_troppo_grande": "La page {page} a des dimensions hors limites.",
  "err.export_senza_cartella": "Le chemin de destination n'a pas de dossier où enregistrer.",
  "err.export_io": "Impossible d'écrire le fichier de destination.",
  "err.export_non_verificabile": "Le fichier produit ne peut pas être vérifié : export annulé.",
  "err.export_verifica_fallita":
    "Le fichier produit n'a pas passé la vérification structurelle : export annulé.",
  "err.export_interrotto": "Export interrompu avant la fin : aucun fichier n'a été écrit.",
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
  "err.ingresso_non_avviato": "Impossible d'ouvrir les fichiers déposés : réessayez.",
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
