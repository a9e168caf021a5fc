#include "passaggi/rileva_pagina.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prova_passaggi.hpp"
#include "support/golden.hpp"
#include "support/pagina_prova.hpp"

namespace velocarta::passaggi {
namespace {

using prova::PaginaProva;
using prova::Parola;

TEST(RilevaPagina, EmptyPage) {
    EXPECT_TRUE(rileva_pagina({}).empty());
}

TEST(RilevaPagina, BlocksOnlyOnAPageWithALinePitch) {
    PaginaProva allineata;
    righe_pdf(allineata, {"Herrn", "Hans Muster", "Bahnhofstrasse 12", "8001 Zürich"});
    const auto con_passo = regole_testi(rileva_pagina(allineata.parole()));
    ASSERT_FALSE(con_passo.empty());
    EXPECT_EQ(con_passo[0],
              (std::pair<std::string, std::string>{"ch_nome_blocco_indirizzo", "Hans Muster"}))
        << "block findings come first";
    EXPECT_EQ(con_passo[1].first, "ch_blocco_indirizzo");

    // The same lines, each starting 10 points further right: no pitch, no block.
    PaginaProva scalata;
    double x = 72.0;
    for (const auto t : {"Herrn", "Hans Muster", "Bahnhofstrasse 12", "8001 Zürich"}) {
        scalata.riga({run(t)}, x);
        x += 10.0;
    }
    for (const auto& [codice, testo_entita] : regole_testi(rileva_pagina(scalata.parole()))) {
        EXPECT_NE(codice, "ch_nome_blocco_indirizzo") << testo_entita;
        EXPECT_NE(codice, "ch_blocco_indirizzo") << testo_entita;
    }
}

TEST(RilevaPagina, LastBoxesWidenedOverContinuingPieces) {
    // The surname's last piece is drawn in a hidden layer, so piece merging leaves it apart; the
    // name found by its title still covers it.
    PaginaProva p;
    p.riga({run("Herr Hans Mül"), Parola("ler").spazio(0.03).nascosta()});
    const auto entita = rileva_pagina(p.parole());
    ASSERT_EQ(regole_testi(entita), (Attesi{{"ch_nome_dopo_titolo", "Hans Mül"}}));
    EXPECT_EQ(entita[0].rects.back().x1, p.parole()[1].riquadro.x1);
}

// Whole pages, each listing every finding with its boxes: the regression net for every rule
// the pass runs.
void confronta(std::string_view nome, const PaginaProva& pagina) {
    EXPECT_TRUE(prova::uguale_al_golden(
        nome, prova::elenco_entita(rileva_pagina(pagina.parole()), prova::Riquadri::con)));
}

// The first page of a German court decision: the court, the case number, the bench with its
// titles, the parties with a birth date and addresses in running text, the lawyer, a company.
TEST(RilevaPaginaGolden, ErsteSeiteEinesUrteils) {
    PaginaProva p;
    righe_pdf(p, {
                     "Obergericht des Kantons Zürich",
                     "I. Zivilkammer",
                     "Geschäfts-Nr.: LB230012-O/U",
                     "Urteil vom 14. März 2023",
                     "Mitwirkend: Oberrichter Dr. Peter Meier, Vorsitzender, Oberrichterin lic. "
                     "iur. Anna Keller und Gerichtsschreiber MLaw Luca Rossi",
                     "in Sachen",
                     "Hans Muster, geboren am 12. März 1980, Bahnhofstrasse 12, 8001 Zürich,",
                     "Kläger und Berufungskläger",
                     "vertreten durch Rechtsanwalt Dr. iur. Peter Brunner, Seestrasse 5, 8002 "
                     "Zürich,",
                     "gegen",
                     "Muster Bau AG, Industriestrasse 7, 8005 Zürich,",
                     "Beklagte und Berufungsbeklagte",
                     "betreffend Forderung",
                 });
    confronta("passaggi/golden/urteil_erste_seite.txt", p);
}

// A French letter: the sender's head with a P.O. box on the left, the recipient's block with
// its salutation line in the window on the right, the place and date, the salutation in the
// text.
TEST(RilevaPaginaGolden, LettreAvecBlocAdresse) {
    PaginaProva p;
    righe_pdf(p, {"Étude Favre & Associés", "Avocats", "Case postale 123, 1002 Lausanne"});
    p.salta(2);
    righe_pdf(p, {"Monsieur", "Jean Dupont", "Avenue de la Gare 10", "1003 Lausanne"}, 320.0);
    p.salta(2);
    righe_pdf(p, {
                     "Lausanne, le 3 mai 2024",
                     "Concerne : bail à loyer, appartement de 3 pièces",
                     "Monsieur Dupont,",
                     "Nous vous informons que votre bail sera résilié pour le 30 septembre 2024.",
                     "Veuillez agréer, Monsieur, nos salutations distinguées.",
                     "Me Sophie Favre, avocate",
                 });
    confronta("passaggi/golden/lettre_bloc_adresse.txt", p);
}

// An Italian registration form: labels in one column, the typed values in the next.
TEST(RilevaPaginaGolden, ModuloDiNotifica) {
    PaginaProva p;
    righe_pdf(p, {"Cancelleria comunale di Bellinzona", "Notifica di arrivo"});
    const auto campo = [&](std::string_view etichetta, std::string_view valore) {
        p.riga({run(etichetta), run(valore).a(240)});
    };
    campo("Cognome:", "Bernasconi");
    campo("Nome:", "Marco");
    campo("Data di nascita:", "05.05.1975");
    campo("Luogo d'origine:", "Lugano TI");
    campo("Indirizzo:", "Via Lugano 3");
    campo("NPA / Località:", "6500 Bellinzona");
    campo("Arrivo da:", "6900 Lugano");
    campo("Datore di lavoro:", "Ferrari Costruzioni SA");
    confronta("passaggi/golden/modulo_notifica.txt", p);
}

// A table of parties read by OCR: one page word per token, the cells far apart.
TEST(RilevaPaginaGolden, TabellaDelleParti) {
    PaginaProva p(0, 10.0, 16.0);
    p.spazio(0.4);
    p.riga("Elenco delle parti");
    const auto fila = [&](std::string_view ruolo, std::string_view nome, std::string_view via,
                          std::string_view npa, std::string_view luogo) {
        p.riga(ruolo).cella(nome, 160).cella(via, 280).cella(npa, 400).cella(luogo, 440);
    };
    fila("Ruolo", "Cognome Nome", "Indirizzo", "NPA", "Località");
    fila("Istante", "Rossi Mario", "Via Roma 7", "6900", "Lugano");
    fila("Convenuta", "Bianchi Laura", "Piazza Grande 2", "6600", "Locarno");
    fila("Interveniente", "Pedrazzini Sandro", "Via Cantonale 44", "6500", "Bellinzona");
    confronta("passaggi/golden/tabella_parti.txt", p);
}

// An Italian police report scanned and read by OCR (one word per token): officers and a person
// in running text, a birth date, a domicile and an address in the middle of a sentence.
TEST(RilevaPaginaGolden, RapportoDiPolizia) {
    PaginaProva p;
    p.spazio(0.4);
    p.riga("Polizia cantonale ticinese");
    p.riga("Rapporto d'intervento n. 2024/1234");
    p.riga("Il giorno 3 marzo 2024 alle ore 14.30 la pattuglia composta dagli agenti");
    p.riga("app. Marco Ferrari e sgt. Giulia Verdi è intervenuta in Via Cantonale 15,");
    p.riga("6900 Lugano, dove il signor Luca Bianchi, nato il 12.03.1980,");
    p.riga("domiciliato a Bellinzona, ha dichiarato quanto segue:");
    p.riga("Testimone: sig.ra Anna Galli, Via Motta 2, 6830 Chiasso");
    confronta("passaggi/golden/rapporto_polizia.txt", p);
}

// A German lease: a company landlord, a tenant after his title with his birth date, the
// object's address with its floor, the rent.
TEST(RilevaPaginaGolden, Mietvertrag) {
    PaginaProva p;
    righe_pdf(p, {
                     "Mietvertrag für Wohnräume",
                     "Vermieterin: Immobilien Keller AG, Bahnhofstrasse 5, 8001 Zürich",
                     "Mieter: Herr Peter Schmid, geboren am 3. April 1975",
                     "Mietobjekt: 3-Zimmerwohnung, 2. Stock, Seestrasse 8, 8002 Zürich",
                     "Mietbeginn: 1. Oktober 2024",
                     "Mietzins: CHF 1'850.- monatlich, zahlbar im Voraus",
                     "Zürich, 12. August 2024",
                 });
    confronta("passaggi/golden/mietvertrag.txt", p);
}

// The text of a payment slip's receipt: the creditor's and the debtor's blocks under their
// headings, the account and the reference between them.
TEST(RilevaPaginaGolden, Empfangsschein) {
    PaginaProva p(0, 8.0, 11.0);
    righe_pdf(p, {
                     "Empfangsschein",
                     "Konto / Zahlbar an",
                     "CH44 3199 9123 0008 8901 2",
                     "Robert Schneider AG",
                     "Rue du Lac 1268",
                     "2501 Biel",
                     "Referenz",
                     "21 00000 00003 13947 14300 09017",
                     "Zahlbar durch",
                     "Pia-Maria Rutschmann-Schnyder",
                     "Grosse Marktgasse 28",
                     "9400 Rorschach",
                     "Währung Betrag",
                     "CHF 1 949.75",
                 });
    confronta("passaggi/golden/empfangsschein.txt", p);
}

// French running text of a judgment that names nobody: case law citations, articles, dates,
// amounts and place names that no rule may take for personal data.
TEST(RilevaPaginaGolden, TexteSansPersonne) {
    PaginaProva p;
    righe_pdf(p, {
                     "Considérant en droit",
                     "1. Le Tribunal fédéral examine d'office la recevabilité des recours qui "
                     "lui sont soumis",
                     "(ATF 145 II 168 consid. 1; 141 III 395 consid. 2.1). La décision attaquée "
                     "est finale",
                     "au sens de l'art. 90 LTF et a été rendue par une autorité cantonale de "
                     "dernière instance.",
                     "2. Selon la jurisprudence, l'appréciation des preuves n'est arbitraire que "
                     "si le juge",
                     "n'a manifestement pas compris le sens et la portée d'un moyen de preuve "
                     "(ATF 140 III 264).",
                     "3. Le recours est rejeté. Les frais judiciaires, arrêtés à 3000 fr., sont "
                     "mis à la charge",
                     "du recourant. Lausanne, le 12 juin 2023. Au nom de la IIe Cour de droit "
                     "civil.",
                 });
    confronta("passaggi/golden/texte_sans_personne.txt", p);
}

// A municipal letter: the authority's own block (its heading repeats the locality), and the
// recipient's block after a form label.
TEST(RilevaPaginaGolden, LetteraDiUnComune) {
    PaginaProva p;
    righe_pdf(p, {"Gemeinde Zürich", "Stadthausquai 17", "8001 Zürich"});
    p.salta(2);
    righe_pdf(p, {"Empfänger: Frau Anna Keller", "Seefeldstrasse 40", "8008 Zürich"});
    p.salta(1);
    righe_pdf(p, {"Baubewilligung Nr. 2024-0117", "Sehr geehrte Frau Keller"});
    confronta("passaggi/golden/lettera_comune.txt", p);
}

// Names, addresses, a birth date, a case number and a company in running text, in the middle
// of a sentence, at its start and at its end.
constexpr std::string_view FRASI_REGOLE[] = {
    "Der Kläger Hans Muster, geboren am 03.04.1975, wohnt seit 2019 in Bern.",
    "Die Beklagte wohnt an der Seestrasse 5, 8002 Zürich, seit dem Jahr 2021.",
    "Herr Peter Beispiel erschien am 3. Mai 2023 persönlich vor Gericht.",
    "Das Verfahren FE230045-L betrifft die Muster Treuhand AG seit Januar.",
    "Bahnhofstrasse 12, 8001 Zürich ist die Adresse der Klägerin seit 2019.",
    "Die Zustellung erfolgt an Madame Sophie Favre, Rue du Lac 14, 1003 Lausanne",
};

// Each sentence as one text run, the way browsers and office suites draw a line.
TEST(RilevaPaginaGolden, FrasiInUnTratto) {
    confronta("passaggi/golden/frasi_regole_in_un_tratto.txt",
              pagina_di_frasi(FRASI_REGOLE, Forma::un_tratto));
}

// The same sentences drawn word by word.
TEST(RilevaPaginaGolden, FrasiParolaPerParola) {
    confronta("passaggi/golden/frasi_regole_parola_per_parola.txt",
              pagina_di_frasi(FRASI_REGOLE, Forma::parola_per_parola));
}

}  // namespace
}  // namespace velocarta::passaggi
