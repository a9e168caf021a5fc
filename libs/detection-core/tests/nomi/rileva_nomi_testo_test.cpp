#include "nomi/rileva_nomi_testo.hpp"

#include <gtest/gtest.h>

#include "support/golden.hpp"
#include "support/pagina_prova.hpp"

namespace velocarta::nomi {
namespace {

using prova::PaginaProva;
using prova::Parola;

std::vector<testo::Entita> rileva(const PaginaProva& pagina) {
    const auto righe = pagina.righe();
    std::vector<testo::Entita> entita;
    rileva_nomi_testo(righe, entita);
    return entita;
}

using Attesi = std::vector<std::pair<std::string, std::string>>;

// (rule code, text) of each finding, in list order.
Attesi regole_testi(const std::vector<testo::Entita>& entita) {
    Attesi r;
    for (const auto& e : entita) r.emplace_back(e.rule_code, e.text);
    return r;
}

TEST(RilevaNomiTesto, NothingWithoutNames) {
    std::vector<testo::Entita> entita;
    rileva_nomi_testo({}, entita);
    EXPECT_TRUE(entita.empty());
    EXPECT_TRUE(rileva(PaginaProva().riga("Herr")).empty()) << "a lone title";
    EXPECT_TRUE(rileva(PaginaProva().riga("Hans")).empty()) << "a lone first name";
}

TEST(RilevaNomiTesto, NameFieldLabelsInALine) {
    const auto etichetta = "ch_nome_dopo_etichetta";
    EXPECT_EQ(regole_testi(rileva(PaginaProva().riga("Cognome: Rossi Nome: Mario"))),
              (Attesi{{etichetta, "Rossi"}, {etichetta, "Mario"}}))
        << "each value from the token after its label";
    EXPECT_EQ(regole_testi(rileva(PaginaProva().riga("Name: d'amico"))),
              (Attesi{{"ch_nome_dopo_etichetta_minuscolo", "d'amico"}}));

    // Without its colon a label takes a value only when the value stands apart from it; one
    // page word with a box per token keeps both on one line whatever the gap.
    PaginaProva lontano;
    lontano.riga({Parola("Nachname Keller").con_pezzi(2.5)});
    EXPECT_EQ(regole_testi(rileva(lontano)), (Attesi{{etichetta, "Keller"}}));
    PaginaProva vicino;
    vicino.riga({Parola("Nachname Keller").con_pezzi()});
    EXPECT_TRUE(rileva(vicino).empty());
}

TEST(RilevaNomiTesto, PublicationListLines) {
    // Two entries, a separator and a year: a publication list by itself.
    const auto autore = "ch_nome_autore_iniziale";
    EXPECT_EQ(regole_testi(rileva(PaginaProva().riga("Meier G.; Keller P. 2019"))),
              (Attesi{{autore, "Meier G.;"}, {autore, "Keller P."}}));
    // A single entry is one only on a page with three lines of separated entries.
    const auto pagina = [](std::size_t righe_elenco) {
        PaginaProva p;
        for (std::size_t k = 0; k < righe_elenco; ++k) p.riga("Meier G.; Keller P. 2019");
        p.riga("Brunner T. 2019");
        return p;
    };
    EXPECT_EQ(regole_testi(rileva(pagina(2))).back(),
              (std::pair<std::string, std::string>{"ch_nome_con_iniziale", "Brunner T."}));
    EXPECT_EQ(regole_testi(rileva(pagina(3))).back(),
              (std::pair<std::string, std::string>{autore, "Brunner T."}));
}

TEST(RilevaNomiTesto, DoctrinePages) {
    // Cited authors count only on a page with four doctrine markers, in any case, dots trimmed.
    const auto pagina = [](std::string_view marcatori) {
        PaginaProva p;
        p.riga(marcatori);
        p.riga("siehe Brunner, S. 5");
        return p;
    };
    EXPECT_TRUE(rileva(pagina("VGL. BGE 140 III 1; bge 141")).empty()) << "three markers";
    EXPECT_EQ(regole_testi(rileva(pagina("VGL. BGE 140 III 1; bge 141, vgl."))),
              (Attesi{{"ch_nome_autore_citato", "Brunner,"}}));
}

TEST(RilevaNomiTesto, LaterPassesSeeEarlierFindings) {
    // The line rules find Peter Schmid first; the role label then covers nothing new.
    EXPECT_EQ(regole_testi(rileva(PaginaProva().riga("Mieter: Peter Schmid"))),
              (Attesi{{"ch_nome_di_battesimo", "Peter Schmid"}}));
    EXPECT_EQ(regole_testi(rileva(PaginaProva().riga("Mieter: Quirin Schmid"))),
              (Attesi{{"ch_nome_dopo_ruolo", "Quirin Schmid"}}));
}

// Whole pages, each listing every finding, so that a change to any rule shows as a readable
// difference in the listing.
void confronta(std::string_view nome, const PaginaProva& pagina) {
    EXPECT_TRUE(prova::uguale_al_golden(nome, prova::elenco_entita(rileva(pagina))));
}

// A German court decision's party block: a numbered role label, a lawyer after his titles,
// and a party whose role word is not in the role list (found by its first name).
TEST(RilevaNomiTestoGolden, ParteiblockEinesUrteils) {
    PaginaProva p;
    p.riga("Obergericht des Kantons Zürich");
    p.riga("Urteil vom 14. März 2023");
    p.riga("in Sachen");
    p.riga("1. der Gesuchsteller: Quirin Keller,");
    p.riga("vertreten durch Rechtsanwalt Dr. iur. Peter Brunner,");
    p.riga("gegen");
    p.riga("Gesuchsgegnerin: Anna Müller-Weber,");
    p.riga("betreffend Eheschutz");
    confronta("nomi/golden/parteiblock_urteil.txt", p);
}

// A French letter head: a form of address alone on its line, the addressee below, a name
// after "M." in the subject and the salutation.
TEST(RilevaNomiTestoGolden, EnTeteDeLettre) {
    PaginaProva p;
    p.riga("Étude Favre & Associés");
    p.riga("Madame");
    p.riga("Sophie Dubois");
    p.riga("Rue du Lac 12");
    p.riga("1003 Lausanne");
    p.riga("Lausanne, le 3 mai 2024");
    p.riga("Concerne : succession de M. Jean-Marc Favre");
    p.riga("Madame Dubois,");
    confronta("nomi/golden/en_tete_lettre.txt", p);
}

// An Italian police report's persons: surname and first-name labels on one line, a combined
// label, a witness after sig.ra and an officer found by his first name.
TEST(RilevaNomiTestoGolden, RapportoDiPolizia) {
    PaginaProva p;
    p.riga("Polizia cantonale");
    p.riga("Rapporto d'intervento");
    p.riga("Persone coinvolte");
    p.riga("Cognome: Rossi Nome: Mario");
    p.riga("Cognome e nome: Bianchi Luca");
    p.riga("Nato il 12.03.1980 a Bellinzona");
    p.riga("Testimone: sig.ra Giulia Verdi");
    p.riga("Agente: app. Marco Ferrari");
    confronta("nomi/golden/rapporto_polizia.txt", p);
}

// A German lease's parties: a company landlord (an authority word, no person), two tenants
// found by their first names before the role label, a representative after her titles, and
// the signatures as a list of surnames in capitals (the pair without a listed first name too).
TEST(RilevaNomiTestoGolden, ParteienEinesMietvertrags) {
    PaginaProva p;
    p.riga("Mietvertrag");
    p.riga("zwischen");
    p.riga("Vermieterin: Immobilien Keller AG, Bahnhofstrasse 5, 8001 Zürich");
    p.riga("und");
    p.riga("Mieter: Peter Schmid und Maria Schmid-Rossi");
    p.riga("vertreten durch Frau lic. iur. Sandra Huber");
    p.riga("Unterschriften der Mieter:");
    p.riga("SCHMID Peter, SCHMID-ROSSI Quirin, HUBER Sandra");
    confronta("nomi/golden/parteien_mietvertrag.txt", p);
}

}  // namespace
}  // namespace velocarta::nomi
