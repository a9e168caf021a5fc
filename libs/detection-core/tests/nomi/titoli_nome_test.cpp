/*
 * Checks the rules that propose name candidates within one line of tokens: after a title, surname
 * and first name around a comma, a listed first name, an initial, and the author rules for
 * publication lists and doctrine notes. Each case builds a one-line page, runs titoli_nome over it
 * and keeps the candidates of a single rule for comparison. The helpers that find author entries,
 * cut candidates around them and look for the line below are also called directly. Ranges are
 * half-open token positions counted from the start of the line.
 */
#include "nomi/titoli_nome.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "nomi/elenchi_autori.hpp"
#include "support/pagina_prova.hpp"

namespace velocarta::nomi {
namespace {

using prova::PaginaLetta;
using prova::PaginaProva;

constexpr auto titolo = RegolaNome::dopo_titolo;
constexpr auto virgola = RegolaNome::cognome_virgola_nome;
constexpr auto battesimo = RegolaNome::di_battesimo;
constexpr auto iniziale = RegolaNome::con_iniziale;

// Both page-level flags default to no, so a case has to ask for the publication or doctrine rules
// explicitly.
std::vector<CandidatoNome> candidati(std::string_view riga,
                                     ListaPubblicazioni lista = ListaPubblicazioni::no,
                                     NotaDottrina dottrina = NotaDottrina::no) {
    const PaginaLetta p(PaginaProva().riga(riga));
    // at() throws if the text produced no line, which fails the test instead of reading out of
    // bounds.
    return titoli_nome(p.righe.at(0).parole, p.token.at(0), lista, dottrina);
}

// titoli_nome returns the candidates of its rules together, and one line can satisfy several.
// Filtering keeps a case about one rule independent of the others; the remaining candidates keep
// their order.
std::vector<CandidatoNome> di_regola(std::vector<CandidatoNome> tutti, RegolaNome regola) {
    std::erase_if(tutti, [&](const CandidatoNome& c) { return c.regola != regola; });
    return tutti;
}

using Candidati = std::vector<CandidatoNome>;

TEST(TitoliNome, LineRules) {
    struct Caso {
        std::string_view riga;
        RegolaNome regola;
        Candidati attesi;
        std::string_view perche;
    };
    // In "Herr Dr. med. Hans Müller" the tokens 0 to 2 are titles, so the range is {3, 5}. A comma
    // stays attached to its word, so "Müller, Anna" is two tokens and gives {0, 2}. The five words
    // of "Hans Quirin Xeno Peter Meier" split at Peter, the next listed first name, into {0, 3}
    // and {3, 5}. An empty list means only that the rule in that row found nothing; another rule
    // may still match the line.
    const Caso casi[] = {
        {"Herr Dr. med. Hans Müller", titolo, {{3, 5, titolo}}, "titles and med. skipped"},
        {"Herr Hans Peter Max Meier", titolo, {{1, 4, titolo}}, "three name words at most"},
        {"M. Dupont", titolo, {{0, 2, titolo}}, "the French form is covered"},
        {"Mme Mlle Dupont", titolo, {{0, 3, titolo}}, "French forms only"},
        {"Herr Müller", titolo, {{1, 2, titolo}}, "starts at the name"},
        {"Hans M. Meier", titolo, {}, "M. after a capitalised word is an initial"},
        {"Herr: Hans Müller", titolo, {}, "a label"},
        {"Herr AG", titolo, {}, "two capitals"},
        {"Herr Frau Meier", titolo, {{2, 3, titolo}}, "Frau is a title part too"},
        {"Herr Herrn", titolo, {}, "a form of address only"},
        {"Müller, Anna", virgola, {{0, 2, virgola}}, "Cognome, Nome"},
        {"Keller Müller, Anna", virgola, {{0, 3, virgola}}, "a double surname"},
        {"Anna Müller, Peter", virgola, {}, "a list of names"},
        {"Müller, Anna Meier", virgola, {}, "the first name belongs to Meier"},
        {"Müller, ANNA", virgola, {}, "a first name in capitals"},
        {"Meier H.", iniziale, {{0, 2, iniziale}}, "initial after the surname"},
        {"H. Meier", iniziale, {{0, 2, iniziale}}, "initial before the surname"},
        {"H.-P. MEIER", iniziale, {{0, 2, iniziale}}, "capitals of more than 3 letters are strong"},
        {"Anna Maria Keller", battesimo, {{0, 3, battesimo}}, "a listed first name in the run"},
        {"Quirin Keller", battesimo, {}, "no listed first name"},
        {"Hans Quirin Xeno Peter Meier",
         battesimo,
         {{0, 3, battesimo}, {3, 5, battesimo}},
         "a long run in groups from each listed first name"},
        {"Hans Quirin Xeno Meier", battesimo, {{0, 4, battesimo}}, "four words stay one group"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(di_regola(candidati(caso.riga), caso.regola), caso.attesi)
            << caso.riga << ": " << caso.perche;
}

TEST(TitoliNome, CapitalSurnameLists) {
    // hans is a listed first name; quirin and xeno are not.
    const PaginaLetta p(PaginaProva().riga("MEIER Hans, MÜLLER Quirin, KELLER Xeno"));
    // The result holds the start of each pair that lacks a listed first name. Hans makes the line
    // credible as a list but his own pair at 0 is left out, because the first-name rule already
    // covers it.
    EXPECT_EQ(elenco_cognomi_maiuscoli(p.token[0]), (std::vector<std::size_t>{2, 4}));
    EXPECT_EQ(di_regola(candidati("MEIER Hans, MÜLLER Quirin, KELLER Xeno"), battesimo),
              (Candidati{{0, 2, battesimo}, {2, 4, battesimo}, {4, 6, battesimo}}))
        << "the listed pair by its run, the others by the list";

    // Three pairs were enough above, two are not, even with the listed Hans among them.
    const PaginaLetta due(PaginaProva().riga("MEIER Hans, MÜLLER Quirin"));
    EXPECT_TRUE(elenco_cognomi_maiuscoli(due.token[0]).empty()) << "two pairs are no list";
    const PaginaLetta senza(PaginaProva().riga("MEIER Xeno, MÜLLER Quirin, KELLER Xeno"));
    EXPECT_TRUE(elenco_cognomi_maiuscoli(senza.token[0]).empty()) << "no listed first name";
}

TEST(TitoliNome, PublicationList) {
    const auto riga = "Meier G., Keller C. A., 2019";
    const PaginaLetta p(PaginaProva().riga(riga));
    // The tokens are Meier, G., Keller, C., A. and 2019, so the second entry takes both initials
    // and ends at 5, before the year.
    EXPECT_EQ(cognome_con_iniziali(p.righe[0].parole, p.token[0]),
              (std::vector<Intervallo>{{0, 2}, {2, 5}}));
    const auto lista = candidati(riga, ListaPubblicazioni::si);
    EXPECT_EQ(
        di_regola(lista, RegolaNome::autore_iniziale),
        (Candidati{{0, 2, RegolaNome::autore_iniziale}, {2, 5, RegolaNome::autore_iniziale}}));
    EXPECT_TRUE(di_regola(lista, iniziale).empty()) << "initial candidates inside entries cut";
    // Shows that the empty result above comes from the list flag and not from a line the initial
    // rule would miss anyway.
    EXPECT_FALSE(di_regola(candidati(riga), iniziale).empty()) << "without the list flag";
}

// A return of true means the candidate stands as it is and nothing is added to pezzi. False means
// it is replaced by the pieces left outside the author entries.
TEST(TitoliNome, RitagliaCandidato) {
    const PaginaLetta p(PaginaProva().riga("Hans Meier G. , Keller"));
    const std::vector<Intervallo> autori{{1, 3}, {4, 5}};
    // Shared by the three calls, so the final comparison also proves that the first two added
    // nothing.
    std::vector<CandidatoNome> pezzi;
    EXPECT_TRUE(ritaglia_candidato(autori, p.token[0], {0, 5, titolo}, pezzi)) << "rule 0 stays";
    EXPECT_TRUE(ritaglia_candidato(autori, p.token[0], {0, 1, battesimo}, pezzi)) << "no overlap";
    // Taking {1, 3} and {4, 5} out of {0, 5} leaves {0, 1}, which is Hans, and {3, 4}, the lone
    // comma, which is dropped.
    EXPECT_FALSE(ritaglia_candidato(autori, p.token[0], {0, 5, battesimo}, pezzi));
    EXPECT_EQ(pezzi, (Candidati{{0, 1, battesimo}}))
        << "Hans is kept; the comma between the entries holds no letter";
}

TEST(TitoliNome, DoctrineNotes) {
    const auto citato = RegolaNome::autore_citato;
    struct Caso {
        std::string_view riga;
        Candidati attesi;
        std::string_view perche;
    };
    // Only the cited author is covered: in "Hans Meier, a.a.O. N 5" the range is {1, 2} and Hans
    // stays outside. "Meier/ Schmid," is split by the space into two tokens, so it gives {0, 2},
    // while "Meier/Schmid," is a single one.
    const Caso casi[] = {
        {"vgl. Meier/Schmid, a.a.O.", {{1, 2, citato}}, "a marker before, a comma after"},
        {"Hans Meier, a.a.O. N 5", {{1, 2, citato}}, "a.a.O. after the author"},
        {"Meier/ Schmid, Art. 28 N 5", {{0, 2, citato}}, "two parts and a locator"},
        {"Meier, Art. 28", {}, "one part needs a marker"},
        {"BSK ZGB I -Meier,", {{3, 4, citato}}, "a hyphenated author after a commentary"},
        {"vgl. Müller", {}, "no comma after the author"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(di_regola(candidati(caso.riga, ListaPubblicazioni::no, NotaDottrina::si), citato),
                  caso.attesi)
            << caso.riga << ": " << caso.perche;
        // Each line runs a second time without the doctrine flag, where the same words must yield
        // no cited author.
        EXPECT_TRUE(di_regola(candidati(caso.riga), citato).empty()) << "only on doctrine pages";
    }
}

TEST(TitoliNome, SmallLineTests) {
    // Brackets and commas around the year are ignored, but a letter attached to it, as in "2019a",
    // is not.
    EXPECT_TRUE(anno_quattro_cifre("(2019),"));
    EXPECT_FALSE(anno_quattro_cifre("1899"));
    EXPECT_FALSE(anno_quattro_cifre("2019a"));
    EXPECT_TRUE(iniziale_o_abbreviazione("Chr.;"));
    EXPECT_FALSE(iniziale_o_abbreviazione("Chr"));
    EXPECT_TRUE(parola_tutta_maiuscola("l'ANNA"));
    // A single capital with its full stop is an initial, not a word in capitals.
    EXPECT_FALSE(parola_tutta_maiuscola("A."));
    EXPECT_TRUE(nome_battesimo_non_maiuscolo("Anna"));
    EXPECT_FALSE(nome_battesimo_non_maiuscolo("ANNA"));
}

TEST(RigaSotto, WithinTwoLineHeights) {
    PaginaProva p;  // height 10, pitch 14
    p.riga("Herr Dr.");
    p.riga("Altrove", 400);       // 14 below, no overlap
    // The next line would lie at 28; half a pitch more, 7, puts it at 35, beyond the 20 that two
    // heights allow.
    p.salta(0.5).riga("Müller");  // 35 below: more than two heights
    const PaginaLetta lontana(std::move(p));
    EXPECT_EQ(riga_sotto(lontana.righe, 0), std::nullopt);

    PaginaProva q;
    q.riga("Herr Dr.").riga("Hans Müller");
    const PaginaLetta vicina(std::move(q));
    // One pitch is 14, within the limit of 20, and both lines start at the same margin, so they
    // overlap.
    EXPECT_EQ(riga_sotto(vicina.righe, 0), 1U);
    EXPECT_EQ(riga_sotto(vicina.righe, 1), std::nullopt);
}

}  // namespace
}  // namespace velocarta::nomi
