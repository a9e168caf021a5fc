/*
 * Runs the whole pass over documents of several pages, with a map from page number to what the
 * model returned for that page. A page's spans count only while its words still give the text
 * stored in its outcome. The spans are then confirmed with words gathered from the pages, names
 * accepted by shape alone are dropped when they recur at one height, and names beside a role word
 * are looked for again elsewhere. The last test sends one document through all of this and
 * compares it with a golden file.
 */
#include "nomi_modello/nomi_modello.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "nomi_modello/pagina_modello.hpp"
#include "support/golden.hpp"
#include "support/pagina_prova.hpp"

namespace velocarta::nomi_modello {
namespace {

using prova::PaginaProva;
using Esiti = std::map<std::uint32_t, modello_nomi::EsitoNerPagina>;
using Testi = std::vector<std::string>;

// Writes one line per counter in a fixed order, so that the golden comparison of the whole
// document covers the counters as well as the findings.
std::string elenco_contatori(const EsitoNomiModello& r) {
    const std::pair<std::string_view, std::uint64_t> contatori[] = {
        {"pagine_abbinate", r.pagine_abbinate},
        {"pagine_testo_diverso", r.pagine_testo_diverso},
        {"span_totali", r.span_totali},
        {"span_considerati", r.span_considerati},
        {"span_fuori_testo", r.span_fuori_testo},
        {"vuoti", r.vuoti},
        {"senza_maiuscola", r.senza_maiuscola},
        {"non_confermati_scartati", r.non_confermati_scartati},
        {"solo_etichette", r.solo_etichette},
        {"solo_forma_societaria", r.solo_forma_societaria},
        {"senza_token", r.senza_token},
        {"gia_nomi", r.gia_nomi},
        {"emessi", r.emessi},
        {"ripetuti", r.ripetuti},
        {"rimossi_intestazione", r.rimossi_intestazione},
    };
    std::string elenco;
    for (const auto& [nome, valore] : contatori)
        elenco += std::string(nome) + " " + std::to_string(valore) + "\n";
    return elenco;
}

TEST(NomiModello, PagesCountWhileTheirTextIsTheOneTheModelRead) {
    const PaginaProva p0 = PaginaProva(0).riga(staccate("Es erscheint Anna Keller"));
    PaginaProva p1 = PaginaProva(1).riga(staccate("Zeuge Peter Moser"));
    const PaginaProva p2 = PaginaProva(2).riga(staccate("Laura Frei"));
    const PaginaProva p3 = PaginaProva(3).riga(staccate("Maria Brunner"));
    Esiti esiti;
    esiti[0] = esito_letto(p0.parole(), {{"Anna Keller", 0.9F}});
    esiti[1] = esito_letto(p1.parole(), {{"Peter Moser", 0.9F}});
    // The outcome stored the page text just before, so the added word makes the two differ. Adding
    // it earlier would make page 1 match and bring its span into the result.
    p1.poi(std::string_view("heute"), 0.5);  // a later reading added a word
    esiti[3] = {std::nullopt, std::nullopt, modello_nomi::StatoPagina::non_disponibile};
    esiti[4] = esito_letto({}, {});
    auto pagine = prova::documento({p0, p1, p2, p3});
    pagine.emplace_back();  // a page without words

    const auto record = nomi_modello(pagine, esiti, {}, {});
    EXPECT_EQ(testi_entita(record.entita), Testi{"Anna Keller"});
    EXPECT_EQ(record.pagine_abbinate, 1U);
    EXPECT_EQ(record.pagine_testo_diverso, 1U) << "pages without an outcome or words are no count";
    EXPECT_EQ(record.span_totali, 1U);
}

TEST(NomiModello, ThePageSetChoosesTheConfirmationWords) {
    // Page 1 writes the surname beside a first name; page 0 holds it alone.
    const PaginaProva p0 = PaginaProva(0).riga(staccate("Vorgeladen ist Keller heute"));
    const PaginaProva p1 = PaginaProva(1).riga(staccate("Anna Keller"));
    // Keller is a single word, so it cannot pass by shape, and each case turns on whether the
    // surname from page 1 counts as a confirming word. Page 1 has no spans of its own.
    const Esiti esiti{{0, esito_letto(p0.parole(), {{"Keller", 0.9F}})},
                      {1, esito_letto(p1.parole())}};
    struct Caso {
        std::set<std::uint32_t> insieme;
        bool confermato;
        std::string_view perche;
    };
    // The span stands on page 0, so follow that page. With {1} it lies outside the set and page 1
    // inside, so the words of page 1 are not used and nothing confirms Keller. With {0} they are
    // used, and Anna Keller supplies the surname.
    const Caso casi[] = {
        {{}, true, "every page is outside the set"},
        {{1}, false, "page 0 is outside the set: only the words of such pages confirm it"},
        {{0}, true, "a page of the set is confirmed with the words of every page"},
        {{0, 1}, true, "every page in the set"},
    };
    for (const auto& c : casi) {
        const auto record = nomi_modello(prova::documento({p0, p1}), esiti, {}, c.insieme);
        EXPECT_EQ(testi_entita(record.entita), c.confermato ? Testi{"Keller"} : Testi{})
            << c.perche;
        EXPECT_EQ(record.non_confermati_scartati, c.confermato ? 0U : 1U) << c.perche;
    }
}

TEST(NomiModello, RunningHeadersAreRemoved) {
    struct Caso {
        std::string_view nome;
        std::vector<double> righe_sotto;  // per page, how far below the top the name stands
        bool tolto;
        std::string_view perche;
    };
    // One line is 14 points. {0, 1, 0} therefore still gives three pages at one height, while {0,
    // 0, 2} leaves two and the name stays. Frei Moser is accepted by shape, which makes it subject
    // to the test.
    const Caso casi[] = {
        {"Frei Moser", {0, 0, 0}, true, "the same height on three pages"},
        {"Frei Moser", {0, 1, 0}, true, "14 points lower is still the same height"},
        {"Frei Moser", {0, 0}, false, "two pages are not enough"},
        {"Frei Moser", {0, 0, 2}, false, "28 points lower is another place"},
        {"Anna Moser", {0, 0, 0}, false, "a first name confirmed it: no header test"},
    };
    for (const auto& c : casi) {
        std::vector<PaginaProva> pagine;
        for (std::uint32_t i = 0; i < c.righe_sotto.size(); ++i) {
            pagine.push_back(PaginaProva(i).salta(c.righe_sotto[i]).riga(staccate(c.nome)));
            pagine.back().riga(staccate("Text der Seite"));
        }
        prova::Documento documento;
        for (const auto& p : pagine) documento.push_back(p.parole());
        // Only page 0 has an outcome. The other pages contribute just their lines, which is
        // enough: the header test looks for the name in the words of the pages, not for a model
        // finding on each.
        const Esiti esiti{{0, esito_letto(pagine[0].parole(), {{c.nome, 0.97F}})}};
        const auto record = nomi_modello(documento, esiti, {}, {});
        EXPECT_EQ(record.entita.size(), c.tolto ? 0U : 1U) << c.perche;
        EXPECT_EQ(record.rimossi_intestazione, c.tolto ? 1U : 0U) << c.perche;
        EXPECT_EQ(record.emessi, c.tolto ? 0U : 1U) << c.perche;
        // Empty also when the name stays. The list holds positions in entita, and removing a
        // finding would shift the positions of those behind it.
        EXPECT_TRUE(record.non_confermati.empty()) << c.perche;
    }
}

TEST(NomiModello, WholeDocument) {
    const PaginaProva p0 = PaginaProva(0)
                               .riga(staccate("Anwesend : Anna Keller und Gemeinderat Moser ."))
                               .riga(staccate("Gemeinderat Moser eröffnet die Sitzung ."));
    const PaginaProva p1 = PaginaProva(1)
                               .riga(staccate("Antrag von Gemeinderat Moser :"))
                               .riga(staccate("Moser, Gemeinderat, stimmt zu ."))
                               .riga(staccate("Protokoll : Frau Laura"));
    // The other writings of Moser have no span, so only the search for repeats can add them: in
    // the second line of page 0, in the first of page 1, and in reversed order in its second.
    // Sitzung at 0.4 stays below the threshold of 0.5.
    const Esiti esiti{
        {0, esito_letto(p0.parole(),
                        {{"Anna Keller und Gemeinderat Moser", 0.85F}, {"Sitzung", 0.4F}})},
        {1, esito_letto(p1.parole(), {{"Frau Laura", 0.6F}})},
    };
    const auto pagine = prova::documento({p0, p1});
    // A rule already found the name in the page's last line.
    const RighePagina letta(p1.parole());
    // In the line "Protokoll : Frau Laura" token 3 is Laura, and the end 4 is exclusive. The
    // finding built from it covers the name inside the model's span on that page.
    const auto r = testo::testo_riquadri_intervallo(letta.righe[2].parole, letta.token[2], 3, 4);
    ASSERT_TRUE(r.has_value());
    const std::vector<testo::Entita> precedenti{
        testo::nuova_entita(testo::Tipo::nome_persona, 1, r->riquadri, r->testo, r->testo,
                            "ch_nome_dopo_titolo", "", 0.75F, true)};

    const auto record = nomi_modello(pagine, esiti, precedenti, {});
    EXPECT_TRUE(prova::uguale_al_golden(
        "nomi_modello/golden/documento.txt",
        prova::elenco_entita(record.entita, prova::Riquadri::con) + elenco_contatori(record)));
}

}  // namespace
}  // namespace velocarta::nomi_modello
