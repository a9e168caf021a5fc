/*
 * Checks how the value of a name field is read, both beside its label and below it.
 * particelle_nome takes the value from the tokens after the label, and valore_campo_chiuso decides
 * whether a range ends where a value may end. riga_sotto_entro and cifre_sotto_riga work on whole
 * lines instead, by position on the page: the first finds the nearest line under a given extent,
 * the second tells a table column of figures from a form. Distances are limited in line heights,
 * which are 10 points here.
 */
#include "nomi/valori_campo.hpp"

#include <gtest/gtest.h>

#include "support/pagina_prova.hpp"

namespace velocarta::nomi {
namespace {

using prova::PaginaLetta;
using prova::PaginaProva;
using prova::Parola;

// The value after the label token 0 of the page's first line.
std::optional<CandidatoNome> valore(const PaginaLetta& p) {
    const auto& token = p.token.at(0);
    // The search may run to the last token and starts at 1, just after the label.
    return particelle_nome(p.righe.at(0).parole, token, token.size(), 1);
}

TEST(ParticelleNome, ValuesAfterALabel) {
    struct Caso {
        std::vector<Parola> riga;
        std::optional<CandidatoNome> atteso;
        std::string_view perche;
    };
    constexpr auto maiuscolo = RegolaNome::dopo_etichetta;
    // Ranges count tokens from the label at 0, so a particle belongs to the value and fill moves
    // its start: with "----" at 1, the form field's Meier is {2, 3}. A following label ends the
    // value, but what stands before that label matters. "wohnt in Bern:" contains lower-case words
    // and rejects the whole value, whereas "Dr. Hans:" has none and leaves {1, 2}. A trailing
    // "von" has no name after it, so the end goes back from 4 to 3.
    const Caso casi[] = {
        {{"Name:", "Meier", "Hans"}, CandidatoNome{1, 3, maiuscolo}, "a capitalised value"},
        {{"Name:", "von", "Meier"}, CandidatoNome{1, 3, maiuscolo}, "starts at the particle"},
        {{"Name:", "van", "der", "Berg"}, CandidatoNome{1, 4, maiuscolo}, "two particles"},
        {{"Name:", "Meier", "Hans", "Geburtsdatum:"},
         CandidatoNome{1, 3, maiuscolo},
         "ends before the next label"},
        {{"Name:", "Meier", "Hans", "von"},
         CandidatoNome{1, 3, maiuscolo},
         "a trailing particle is given back"},
        {{"Name:", "Meier", "wohnt", "in", "Bern:"},
         std::nullopt,
         "a lower-case word before a label is running text"},
        {{"Name:", "Meier", "Dr.", "Hans:"},
         CandidatoNome{1, 2, maiuscolo},
         "no lower-case word before the label"},
        {{"Name:", "d'amico"},
         CandidatoNome{1, 2, RegolaNome::dopo_etichetta_minuscolo},
         "a lower-case elided surname"},
        {{"Name:", "de", "d'amico"},
         CandidatoNome{1, 3, RegolaNome::dopo_etichetta_minuscolo},
         "a particle before it"},
        {{"Name:", "d'amico", "wohnt"}, std::nullopt, "running text after the value"},
        {{"Name:", "meier"}, std::nullopt, "lower case without an elision"},
        {{"Name:", "----", "Meier"}, std::nullopt, "fill before the value of page text"},
        {{"Name:", "----", Parola("Meier").campo("Name")},
         CandidatoNome{2, 3, maiuscolo},
         "fill before the value of a form field"},
        {{"Name:", "----"}, std::nullopt, "only fill"},
    };
    for (const auto& caso : casi) {
        const PaginaLetta p(PaginaProva().riga(caso.riga));
        EXPECT_EQ(valore(p), caso.atteso) << caso.perche;
    }
}

TEST(ParticelleNome, AParticleSetApartIsNotTaken) {
    // "von" then "Meier" 2.5 heights away: the particle does not reach the name.
    PaginaProva p;
    p.riga({Parola("Name:"), Parola("von"), Parola("Meier").spazio(2.5)});
    // The builder's lines would be cut at the gap; read the words as one line on purpose.
    std::vector<const testo::ParolaPagina*> parole;
    for (const auto& w : p.parole()) parole.push_back(&w);
    const auto token = testo::token_parole(parole);
    // Neither the particle alone nor the distant Meier is offered as the value; the result is
    // empty.
    EXPECT_EQ(particelle_nome(parole, token, token.size(), 1), std::nullopt);
}

// The two numbers are a half-open token range. What counts is its last word and what follows it.
TEST(ValoreCampoChiuso, EndsCleanly) {
    const PaginaLetta dr(PaginaProva().riga("Meier Dr."));
    // "Dr." still calls for a name after it, so a value cannot end there, whereas the initial in
    // "Meier H." can.
    EXPECT_FALSE(valore_campo_chiuso(dr.righe[0].parole, dr.token[0], 0, 2)) << "abbreviation";
    const PaginaLetta h(PaginaProva().riga("Meier H."));
    EXPECT_TRUE(valore_campo_chiuso(h.righe[0].parole, h.token[0], 0, 2)) << "an initial";
    const PaginaLetta segue(PaginaProva().riga("Meier Hans"));
    EXPECT_FALSE(valore_campo_chiuso(segue.righe[0].parole, segue.token[0], 0, 1))
        << "a word follows at a normal distance";
    const PaginaLetta riempito(PaginaProva().riga("Meier ...."));
    EXPECT_TRUE(valore_campo_chiuso(riempito.righe[0].parole, riempito.token[0], 0, 1))
        << "fill follows";
    const PaginaLetta etichetta(PaginaProva().riga("Meier-Adresse"));
    EXPECT_FALSE(valore_campo_chiuso(etichetta.righe[0].parole, etichetta.token[0], 0, 1))
        << "a hyphen part is a form label";
    EXPECT_FALSE(valore_campo_chiuso(h.righe[0].parole, h.token[0], 1, 0)) << "reversed";
    // The line has two tokens, so an end of 3 is refused instead of being read past the end.
    EXPECT_FALSE(valore_campo_chiuso(h.righe[0].parole, h.token[0], 0, 3)) << "past the end";
}

// A line whose top lies `y` points below the page's first line (pitch 14).
void riga_a(PaginaProva& p, double y, std::string_view testo, double x = PaginaProva::margine) {
    // riga itself moves down one pitch, hence the - 1.0. A negative result moves back up, which
    // lets a test add a nearer line after a farther one: from 14 to 8 it is (8 - 14) / 14 - 1,
    // about -1.43.
    p.salta((PaginaProva::margine + y - p.y()) / 14.0 - 1.0).riga(testo, x);
}

// Finds a line by its text, so the tests need not know the order in which the builder returns
// lines. If the text is absent the result is righe.size(), which is not a valid index.
std::size_t indice(const std::vector<testo::RigaTesto>& righe, std::string_view testo) {
    for (std::size_t i = 0; i < righe.size(); ++i) {
        if (righe[i].testo == testo) return i;
    }
    return righe.size();
}

TEST(RigaSottoEntro, NearestLineBelowOnTheSamePage) {
    PaginaProva p;  // height 10
    p.riga("Cognome");
    riga_a(p, 14, "Meier");
    riga_a(p, 8, "Rossi");           // nearer
    riga_a(p, 8, "Altrove", 300.0);  // no horizontal overlap
    const PaginaLetta letta(std::move(p));
    const auto& r = letta.righe;
    const std::size_t cognome = indice(r, "Cognome");
    // The limit is 1.5 heights, or 15 points. Rossi at 8 and Meier at 14 both qualify and the
    // nearer wins; Altrove is also at 8 but starts at x 300, outside 72 to 107.
    EXPECT_EQ(riga_sotto_entro(r, cognome, 72, 107, 1.5), indice(r, "Rossi"));
    EXPECT_EQ(riga_sotto_entro(r, cognome, 72, 107, 0.7), std::nullopt) << "8 > 0.7 heights";
    // From 8 to 14 is 6 points, so the lower limit of 0.6 heights is itself still accepted.
    EXPECT_EQ(riga_sotto_entro(r, indice(r, "Rossi"), 72, 107, 1.5), indice(r, "Meier"))
        << "exactly 0.6 heights below";
    EXPECT_EQ(riga_sotto_entro(r, indice(r, "Rossi"), 300, 400, 1.5), std::nullopt)
        << "the extent decides the overlap";
    // The page has only four lines; an index past them gives no result.
    EXPECT_EQ(riga_sotto_entro(r, 9, 72, 107, 1.5), std::nullopt);

    PaginaProva vicina;
    vicina.riga("Cognome");
    riga_a(vicina, 5.5, "Meier");
    const PaginaLetta troppo(std::move(vicina));
    // Had the two words been merged into one line, the next check would pass without testing the
    // distance.
    ASSERT_EQ(troppo.righe.size(), 2U);
    EXPECT_EQ(riga_sotto_entro(troppo.righe, 0, 72, 107, 1.5), std::nullopt)
        << "less than 0.6 heights below";

    // The same line below, but on another page.
    PaginaProva prima(0);
    prima.riga("Cognome");
    PaginaProva seconda(1);
    // The "x" takes the first line of the second page, so that Rossi lies 8 below it, the same
    // height that matched on a single page.
    riga_a(seconda.riga("x", 400), 8, "Rossi");
    std::vector<testo::RigaTesto> righe = prima.righe();
    for (auto& riga : seconda.righe()) righe.push_back(std::move(riga));
    EXPECT_EQ(riga_sotto_entro(righe, 0, 72, 107, 1.5), std::nullopt);
}

TEST(CifreSottoRiga, FiguresUnderTheValueColumn) {
    // A table header "Name  Betrag" with figures below the second column.
    PaginaProva p;
    p.riga("Name").cella("Betrag", 200);
    p.riga("Meier").cella("120.50", 200);
    const PaginaLetta tabella(std::move(p));
    ASSERT_EQ(tabella.righe.size(), 4U);
    // The extents 72 to 92 and 200 to 230 are the columns under "Name" and "Betrag". Figures below
    // the second, with no form label below the first, mark a table.
    EXPECT_TRUE(cifre_sotto_riga(tabella.righe, 0, 1, 72, 92, 200, 230));

    PaginaProva m;
    m.riga("Name").cella("Betrag", 200);
    m.riga("Datum:").cella("120.50", 200);
    const PaginaLetta modulo(std::move(m));
    EXPECT_FALSE(cifre_sotto_riga(modulo.righe, 0, 1, 72, 92, 200, 230))
        << "a form label under the label column";

    PaginaProva t;
    t.riga("Name").cella("Betrag", 200);
    t.riga("Meier").cella("Hans", 200);
    const PaginaLetta testo_sotto(std::move(t));
    EXPECT_FALSE(cifre_sotto_riga(testo_sotto.righe, 0, 1, 72, 92, 200, 230)) << "no figures";
}

TEST(ValoriCampo, BareNameAndFormLabels) {
    EXPECT_TRUE(parola_nome_nuda("Nom:"));
    EXPECT_TRUE(parola_nome_nuda("NAME"));
    // The whole word has to match: "Prénom" ends in nom but names a different field.
    EXPECT_FALSE(parola_nome_nuda("Prénom"));
    EXPECT_TRUE(parola_etichetta_modulo("Adresse:"));
    EXPECT_TRUE(parola_etichetta_modulo("Localité"));
    EXPECT_FALSE(parola_etichetta_modulo("Meier"));
}

}  // namespace
}  // namespace velocarta::nomi
