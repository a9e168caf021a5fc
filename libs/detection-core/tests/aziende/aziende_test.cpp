/*
 * Runs rileva_aziende on small pages built word by word and compares the company names it finds
 * with what is expected. Tables of short cases go through rileva and controlla, which checks the
 * text, confidence, doubt flag and reason of each finding. Separate tests cover what the tables
 * leave out: gaps between words, rectangles, hidden text and the line count. Two whole pages are
 * compared with golden files.
 */
#include "aziende/aziende.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/golden.hpp"
#include "support/pagina_prova.hpp"
#include "testo/motivi.hpp"

namespace velocarta::aziende {
namespace {

using prova::PaginaProva;
using prova::Parola;

// Passes the number of lines on the page as the count, so the whole page is searched;
// SoloLeRigheRichieste tries a smaller count and one that is too large.
std::vector<testo::Entita> rileva(const PaginaProva& pagina) {
    const auto righe = pagina.righe();
    std::vector<testo::Entita> entita;
    rileva_aziende(righe, righe.size(), entita);
    return entita;
}

// Builds the expected reason from the same texts the program uses, so a change of wording does not
// break the tests. The order counts, because the whole string is compared: base text, doubt, then
// invisibility.
std::string motivo(bool irregolare, bool visibile) {
    std::string testo(testo::testo_motivo("azienda"));
    if (irregolare) testo += testo::testo_motivo("azienda_irregolare");
    if (!visibile) testo += testo::testo_motivo("invisibile");
    return testo;
}

// dubbio decides three expectations at once: the confirmation flag, a confidence of 0.5 instead of
// 0.8, and the extra sentence in the reason.
struct Atteso {
    std::string_view testo;
    bool dubbio;
};

// Each finding's text, confidence, doubt flag and reason, in list order.
void controlla(const std::vector<testo::Entita>& trovate, const std::vector<Atteso>& attese,
               std::string_view caso) {
    // A wrong count ends this function before the loop can index past the findings. It does not
    // end the calling test, so a test that goes on to index the list needs its own size check.
    ASSERT_EQ(trovate.size(), attese.size()) << caso << "\n" << prova::elenco_entita(trovate);
    for (std::size_t i = 0; i < attese.size(); ++i) {
        const auto& e = trovate[i];
        EXPECT_EQ(e.text, attese[i].testo) << caso;
        EXPECT_EQ(e.normalized_value, attese[i].testo) << caso;
        EXPECT_EQ(e.kind, testo::Tipo::nome_azienda) << caso;
        EXPECT_EQ(e.rule_code, "ch_aziende") << caso;
        EXPECT_EQ(e.needs_confirmation, attese[i].dubbio) << caso;
        EXPECT_EQ(e.confidence, attese[i].dubbio ? 0.5F : 0.8F) << caso;
        // The visibility is taken from the finding itself, so a wrong visible flag passes here;
        // TestoNascosto checks the flag directly.
        EXPECT_EQ(e.reason, motivo(attese[i].dubbio, e.visible)) << caso;
    }
}

// Each entry of righe is one line of the page. Empty attese means that nothing may be found.
struct Caso {
    std::vector<std::string_view> righe;
    std::vector<Atteso> attese;
    std::string_view perche;
};

TEST(RilevaAziende, PagineDiEsempio) {
    // One name word before the form leaves a doubt, two make the name sure. In this table a form
    // that leads the name, or a name running over two lines, is doubtful whatever its word count.
    // Several cases turn on "AG" having other readings: "AG 1234" is a plate and "5000 Aarau AG"
    // ends in a canton, yet "Muster Bau AG 1234 Vessy" keeps its company because a place follows
    // the number.
    const Caso casi[] = {
        {{"Muster Bau AG"}, {{"Muster Bau AG", false}}, "two name words"},
        {{"Bau AG"}, {{"Bau AG", true}}, "one name word"},
        {{"Die Muster Bau AG"}, {{"Muster Bau AG", false}}, "the article stops the scan"},
        {{"Banque de la Gare SA"},
         {{"Banque de la Gare SA", false}},
         "article after a preposition"},
        {{"Fiduciaire du Lac Sàrl"}, {{"Fiduciaire du Lac Sàrl", false}}, "connector inside"},
        {{"Lago & Figli Società anonima"},
         {{"Lago & Figli Società anonima", false}},
         "two-token form"},
        {{"Vertrag mit der Muster Bau AG"}, {{"Muster Bau AG", false}}, "preposition and article"},
        {{"Mieterin: Muster Bau AG"}, {{"Muster Bau AG", false}}, "a label ends the scan"},
        {{"Muster und AG"}, {}, "a connector right before the form"},
        {{"Art. 12 AG"}, {}, "a number right before the form"},
        {{"gemäss 12 Muster AG"}, {{"Muster AG", true}}, "a leading number is dropped"},
        {{"Muster Bau AG in Liquidation"},
         {{"Muster Bau AG in Liquidation", false}},
         "liquidation tail"},
        {{"Muster Bau AG in Bern"}, {{"Muster Bau AG", false}}, "no tail"},
        {{"Alpha AG und Beta GmbH"},
         {{"Alpha AG", true}, {"Beta GmbH", true}},
         "the scan from GmbH stops at AG; und dropped"},
        {{"Eins Zwei Drei Vier Fünf Sechs AG"},
         {{"Zwei Drei Vier Fünf Sechs AG", false}},
         "five name words at most"},
        {{"Muster AG 1234"}, {}, "cantonal plate"},
        {{"Muster Bau AG 1234 Vessy"}, {{"Muster Bau AG", false}}, "postcode and its place"},
        {{"Convocation AG ordinaire"}, {}, "general assembly"},
        {{"Notre AG"}, {}, "general assembly"},
        {{"5000 Aarau AG"}, {}, "canton after postcode and place"},
        {{"Rapport Annuel AG ordinaire"},
         {{"Rapport Annuel AG", false}},
         "two name words, no determiner"},
        {{"Stiftung Sonnenhalde"}, {{"Stiftung Sonnenhalde", true}}, "leading form"},
        {{"Stiftung für Kunst"}, {}, "a connector right after the leading form"},
        {{"Stiftung Sonnenhalde, Bern"},
         {{"Stiftung Sonnenhalde", true}},
         "the comma ends the name after its word"},
        {{"Verein Freunde der Musik"}, {{"Verein Freunde", true}}, "the article ends the name"},
        {{"Muster Genossenschaft Bern"},
         {{"Muster Genossenschaft Bern", true}},
         "the form before and after the name merge; both parts irregular"},
        {{"Muster Bau AG."}, {{"Muster Bau AG.", false}}, "a final period stays"},
        {{"«Muster Bau AG»."}, {{"Muster Bau AG", false}}, "period after guillemets goes"},
        {{"(Muster Bau AG),"}, {{"Muster Bau AG", false}}, "brackets and comma trimmed"},
        {{"Muster Bau S.A."}, {{"Muster Bau S.A.", false}}, "the period of S.A. stays"},
        {{"Muster Immobilien", "AG"}, {{"Muster Immobilien AG", true}}, "form on the next line"},
        {{"Muster Immobilien", "AG in Liquidation"},
         {{"Muster Immobilien AG in Liquidation", true}},
         "form and tail on the next line"},
        {{"MUSTER IMMOBILIEN", "AG"}, {}, "a heading in capitals"},
        {{"Anna Muster", "AG"}, {}, "a person's name above"},
        {{"Muster Immobilien", "Bau AG"},
         {{"Muster Immobilien Bau AG", true}},
         "a one-word name continues on the line above"},
        {{"Stiftung", "Sonnenhalde Bern"},
         {{"Stiftung Sonnenhalde Bern", true}},
         "leading form alone"},
        {{"STIFTUNG", "Sonnenhalde Bern"}, {}, "no leading form in capitals"},
        {{"Stiftung", "Sonnenhalde, Bern"}, {}, "a comma in the line below"},
    };
    for (const auto& caso : casi) {
        // A new page for each case, since names may continue on the next line and would otherwise
        // run from one case into another.
        PaginaProva pagina;
        for (const auto riga : caso.righe) pagina.riga(riga);
        controlla(rileva(pagina), caso.attese, caso.perche);
    }
}

// Tokens of one page word (a form field, a merged word) are judged as one name: no gaps, no
// backward scan.
TEST(RilevaAziende, NomeInUnaParola) {
    struct CasoParola {
        std::string_view testo;
        std::vector<Atteso> attese;
        std::string_view perche;
    };
    // The whole text sits in one page word, which allows names that separate words would not give,
    // such as "Muster eBay AG" with its lower-case start. A plain lower-case word such as "bau"
    // still rules the name out. When a stop word or a connector in last place breaks the single
    // name, the usual scan takes over and can find a shorter one: "Muster AG" or "Stiftung
    // Muster".
    const CasoParola casi[] = {
        {"Muster Bau AG", {{"Muster Bau AG", false}}, "as with separate words"},
        {"Muster eBay AG", {{"Muster eBay AG", true}}, "a capital inside a lower-case word"},
        {"eBay AG", {{"eBay AG", true}}, "one lower-case name word alone"},
        {"Muster bau AG", {}, "a lower-case word"},
        {"- AG", {}, "a connector is no name"},
        {"Vertrag mit Muster AG", {{"Muster AG", true}}, "a stop word: the scan decides"},
        {"Fondation Les Oliviers", {{"Fondation Les Oliviers", true}}, "article after a form"},
        {"Fondation d'Arve", {{"Fondation d'Arve", true}}, "elided article"},
        {"Fondation pour tous", {}, "a lower-case word after the form"},
        {"Stiftung Muster und",
         {{"Stiftung Muster", true}},
         "a connector last: the scan after the form"},
    };
    for (const auto& caso : casi) {
        PaginaProva pagina;
        pagina.riga({Parola(caso.testo).con_pezzi()});
        controlla(rileva(pagina), caso.attese, caso.perche);
    }
    // The same words apart find neither name.
    PaginaProva apart;
    apart.riga("Muster eBay AG").riga("Fondation Les Oliviers");
    // Both texts give a doubtful name in the table above, so the empty list shows that sharing one
    // page word is what lets them through.
    controlla(rileva(apart), {}, "separate words");
}

// spazio(1.5) widens the gap before its word. On the first line it cuts off "Muster", which leaves
// "Bau AG" with one name word and so a doubt; on the second it keeps "in Liquidation" out of a
// name that stays sure. The third line expects nothing, because the leading form is cut off from
// its only name word, hence two findings for three lines.
TEST(RilevaAziende, DistanzeFraLeParole) {
    PaginaProva pagina;
    pagina.riga({Parola("Muster"), Parola("Bau").spazio(1.5), Parola("AG")});
    pagina.riga({Parola("Muster"), Parola("Bau"), Parola("AG"), Parola("in").spazio(1.5),
                 Parola("Liquidation")});
    pagina.riga({Parola("Stiftung"), Parola("Sonnenhalde").spazio(1.5)});
    controlla(rileva(pagina), {{"Bau AG", true}, {"Muster Bau AG", false}},
              "a gap ends a name and keeps the tail out");
}

TEST(RilevaAziende, RiquadriDiDueRighe) {
    PaginaProva pagina(3);
    pagina.riga("Muster Immobilien").riga("AG");
    const auto trovate = rileva(pagina);
    ASSERT_EQ(trovate.size(), 1U);
    // One rectangle per word, as left, top, right, bottom. The test page makes a character 5 wide,
    // a word gap 3 and a line step 14: "Muster" runs from 72 to 102, "Immobilien" from 105 to 155,
    // and "AG" starts again at 72 with its top at 86.
    const std::vector<testo::DocumentRect> attesi{
        {72, 72, 102, 82}, {105, 72, 155, 82}, {72, 86, 82, 96}};
    EXPECT_EQ(trovate[0].rects, attesi);
    EXPECT_EQ(trovate[0].page, 3U);

    PaginaProva sotto;
    sotto.riga("Stiftung").riga("Sonnenhalde Bern");
    const auto dopo = rileva(sotto);
    ASSERT_EQ(dopo.size(), 1U);
    // Here the form is on the upper line and the name below it. The order is still that of
    // reading: "Stiftung" is 40 wide and ends at 112, then "Sonnenhalde" and "Bern" follow on the
    // line at 86.
    const std::vector<testo::DocumentRect> in_ordine{
        {72, 72, 112, 82}, {72, 86, 127, 96}, {130, 86, 150, 96}};
    EXPECT_EQ(dopo[0].rects, in_ordine) << "the leading form first";
}

// A name counts as invisible when all its words are hidden. The second line mixes one hidden word
// with two visible ones and must come out visible, with no doubt in either case.
TEST(RilevaAziende, TestoNascosto) {
    PaginaProva pagina;
    pagina.riga({Parola("Muster").nascosta(), Parola("Bau").nascosta(), Parola("AG").nascosta()});
    pagina.riga({Parola("Alpha").nascosta(), Parola("Beta"), Parola("AG")});
    const auto trovate = rileva(pagina);
    controlla(trovate, {{"Muster Bau AG", false}, {"Alpha Beta AG", false}}, "hidden layer");
    // Repeats the size check because a failure inside controlla would not stop this test before
    // the indexing below.
    ASSERT_EQ(trovate.size(), 2U);
    EXPECT_FALSE(trovate[0].visible);
    // The reason is written out here because controlla derives its own from e.visible and would
    // agree with a wrong flag.
    EXPECT_EQ(trovate[0].reason, std::string(testo::testo_motivo("azienda")) +
                                     std::string(testo::testo_motivo("invisibile")));
    EXPECT_TRUE(trovate[1].visible) << "one visible word is enough";
}

TEST(RilevaAziende, SoloLeRigheRichieste) {
    PaginaProva pagina;
    pagina.riga("Alpha Beta AG").salta(3).riga("Gamma Delta AG");
    const auto righe = pagina.righe();
    std::vector<testo::Entita> entita;
    rileva_aziende(righe, 1, entita);
    controlla(entita, {{"Alpha Beta AG", false}}, "first line only");
    // The same vector is passed again without clearing it. The first call left one finding and
    // this one adds two, so "Alpha Beta AG" is expected twice. The count of 10 must stop at the
    // last line of the page.
    rileva_aziende(righe, 10, entita);
    controlla(entita,
              {{"Alpha Beta AG", false}, {"Alpha Beta AG", false}, {"Gamma Delta AG", false}},
              "appended, a count beyond the lines");
}

TEST(RilevaAziende, PagineIntere) {
    // A contract with names inside sentences, before an address and over two rows. The canton in
    // "5000 Aarau AG" stands right after a real foundation name, so both readings have to be
    // settled on one line.
    PaginaProva contratto;
    contratto.riga("Mietvertrag");
    contratto.salta();
    contratto.riga("zwischen der Muster Immobilien AG, Bahnhofstrasse 1, 8001 Zürich");
    contratto.riga("(Vermieterin) und der Stiftung Sonnenhalde, 5000 Aarau AG");
    contratto.riga("Die Verwaltung besorgt die Fiduciaire du Lac Sàrl in Liquidation.");
    contratto.salta();
    contratto.riga("Die ordentliche Generalversammlung der Alpha AG und Beta GmbH vom 12. Mai");
    contratto.riga({Parola("Mieter:"), Parola("Hans Keller").a(300)});
    // The name and its two-token form stand in a column at 300, one above the other, with the
    // label far to the left on the first row.
    contratto.riga({Parola("Vermieter:"), Parola("Lago & Figli").a(300)});
    contratto.riga({Parola("Società anonima").a(300)});
    EXPECT_TRUE(
        prova::uguale_al_golden("aziende/golden/contratto.txt",
                                prova::elenco_entita(rileva(contratto), prova::Riquadri::con)));

    // Puts the other meanings of "AG" next to real names: a general assembly in the first line and
    // a plate held in one page word. It also has a leading form alone above its name, and a name
    // inside guillemets with a period after them.
    PaginaProva convocation(1);
    convocation.riga("Convocation à notre AG ordinaire du 12 mai");
    convocation.riga("La Banque de la Gare SA, représentée par Muster Bau S.A.,");
    convocation.riga("Fondation");
    convocation.riga("Les Oliviers");
    convocation.riga({Parola("Véhicule"), Parola("AG 12345").con_pezzi()});
    convocation.riga("«Boulangerie Muster Sagl».");
    EXPECT_TRUE(
        prova::uguale_al_golden("aziende/golden/convocation.txt",
                                prova::elenco_entita(rileva(convocation), prova::Riquadri::con)));
}

}  // namespace
}  // namespace velocarta::aziende
