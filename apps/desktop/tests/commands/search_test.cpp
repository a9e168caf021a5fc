/*
 * Searches a small document for terms with count_everywhere and redact_everywhere, and checks the
 * answers together with the session behind them. SetUp registers the document; conta and copri
 * send a term; cercate and termini read the findings and the stored terms straight from the
 * session. Covering a term stores it and adds findings with their coverings, and from then on a
 * count of that term comes from those findings instead of the pages. The later tests follow this
 * link through rejecting, switching off, removing coverings and a new analysis.
 */
#include "commands/search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "commands/comandi_prova.hpp"
#include "support/documenti_analisi.hpp"
#include "testo/tipo_entita.hpp"

namespace velocarta::commands {
namespace {

using prova::con_documento;
using prova::errore;
using prova::errore_di;
using prova::json_di;

// Three A4 pages: two of text, the last without any.
std::string documento() {
    // The expected numbers below depend on this text. Müller matches on the first three lines,
    // once as part of Schmid-Müller. "Hans" ends the second line and "Peter" starts the third, so
    // "Hans Peter" matches just on the second page. Anna Keller stands twice on the first page and
    // once on the second.
    return fixture::pdf_semplice({
        {.contenuto = prova::contenuto({
             {72, 760, "Herr Jürg Müller wohnt in Bern."},
             {72, 740, "Bei Frau MÜLLER war auch Hans"},
             {72, 720, "Peter Schmid-Müller wohnt nebenan."},
             {72, 700, "Anna Keller und Anna Keller"},
         })},
        {.contenuto = prova::contenuto({{72, 760, "Hans Peter Keller und Anna Keller"}})},
        {},
    });
}

std::string con_termine(const testo::Uuid& id, std::string_view termine) {
    // dump() adds the quotes and escapes the term, so the tab in " a\tb " reaches the command as
    // valid JSON.
    return con_documento(id, "\"text\":" + nlohmann::json(termine).dump());
}

class SearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        id = prova::registra_pdf(*comandi.stato, cartella, "atto.pdf", documento());
    }
    runtime::Answer conta(std::string_view termine) {
        return comandi.chiama("count_everywhere", con_termine(id, termine));
    }
    runtime::Answer copri(std::string_view termine) {
        return comandi.chiama("redact_everywhere", con_termine(id, termine));
    }
    // The review state as text, so two snapshots are equal only if ids, values and order agree
    // too.
    std::string stato_json() {
        return runtime::answer_json(comandi.chiama("list_entities", con_documento(id)))
            .value_or("");
    }
    // Returns copies made inside con_sessione, so a test can compare them with the session after
    // later commands have changed it.
    std::vector<testo::Entita> cercate() {
        std::vector<testo::Entita> trovate;
        prova::con_sessione(*comandi.stato, id, [&](const state::DocumentSession& s) {
            for (const auto& e : s.entities) {
                if (e.kind.valore == testo::Tipo::cercato_da_te) trovate.push_back(e);
            }
        });
        return trovate;
    }
    // The terms as they were stored, in the order of the covers that stored them.
    std::vector<std::string> termini() {
        std::vector<std::string> testi;
        prova::con_sessione(*comandi.stato, id, [&](const state::DocumentSession& s) {
            for (const auto& t : s.search_terms) testi.push_back(t.text);
        });
        return testi;
    }

    fixture::CartellaTemporanea cartella;
    prova::Comandi comandi;
    testo::Uuid id{};
};

state::ErroreComando troppo_corto() {
    auto atteso = errore("il termine dev'essere lungo almeno 3 caratteri, spazi esclusi",
                         "parametro", "termine_troppo_corto");
    // The limit travels as a text parameter beside the message and is part of the expected record.
    atteso.params = {{"min", "3"}};
    return atteso;
}

TEST_F(SearchTest, ATermNeedsThreeCharactersOtherThanWhiteSpaceAndARunningAnalysisComesFirst) {
    struct Caso {
        const char* termine;
        bool accettato;
    };
    // White space is left out of the length and punctuation is not: " a\tb " counts two characters
    // and is refused, while "a-b" and "12." count three. The accepted terms do not occur in the
    // document, hence the count 0.
    const Caso casi[] = {
        {"ab", false}, {" a\tb ", false}, {"a b c", true}, {"a-b", true}, {"12.", true},
    };
    for (const auto& caso : casi) {
        const auto risposta = conta(caso.termine);
        if (caso.accettato) {
            EXPECT_EQ(json_di(risposta), 0) << caso.termine;
        } else {
            EXPECT_EQ(errore_di(risposta), troppo_corto()) << caso.termine;
        }
    }
    EXPECT_EQ(errore_di(copri("ab")), troppo_corto());

    // The running state is set by hand, with no analysis behind it. "ab" was refused for its
    // length above and now gets the running error, which shows that the state is checked before
    // the term.
    prova::con_sessione(*comandi.stato, id, [](state::DocumentSession& s) {
        s.detection_state = state::StatoRilevazione::in_corso;
    });
    const auto in_corso =
        errore("rilevazione in corso: aspetta che finisca", "rilevazione", "rilevazione_in_corso");
    EXPECT_EQ(errore_di(conta("ab")), in_corso);
    EXPECT_EQ(errore_di(copri("ab")), in_corso);
    EXPECT_EQ(errore_di(copri("Müller")), in_corso);
    EXPECT_TRUE(termini().empty());
    EXPECT_TRUE(cercate().empty());

    // The term is long enough and the id was never registered, so the unknown document is the only
    // reason to refuse.
    const auto chiuso = testo::nuovo_uuid_v4();
    for (const char* comando : {"count_everywhere", "redact_everywhere"}) {
        EXPECT_EQ(errore_di(comandi.chiama(comando, con_termine(chiuso, "Müller"))),
                  errore("documento non aperto", "sessione", "documento_sconosciuto"));
    }
}

TEST_F(SearchTest, WordsMatchWithoutCaseOrEdgePunctuationButWithTheirAccentsAndOnOneLine) {
    struct Caso {
        const char* termine;
        int attese;
        const char* perche;
    };
    const Caso casi[] = {
        {"müller", 3, "Müller, MÜLLER and the part of Schmid-Müller after its hyphen"},
        {"MÜLLER", 3, "capitals"},
        {"Muller", 0, "without its umlaut"},
        {"Hans Peter", 1, "only where both words stand on one line"},
        {"(Bern)", 1, "edge punctuation of term and word"},
        {"Anna Keller", 3, "on two pages; the page without text adds nothing"},
    };
    // Taken before the first count, to show after the loop that six counts left the review state
    // as it was.
    const auto prima = stato_json();
    for (const auto& caso : casi) {
        EXPECT_EQ(json_di(conta(caso.termine)), caso.attese) << caso.perche;
    }
    EXPECT_EQ(stato_json(), prima) << "counting changes nothing";
    EXPECT_TRUE(termini().empty());
}

TEST_F(SearchTest, CoveringATermMakesAcceptedFindingsWithOneCoveringPerBox) {
    const auto risposta = json_di(copri("Anna Keller"));
    // found counts findings, not boxes: three findings with two rectangles each give the 3 × 2 = 6
    // coverings checked below.
    EXPECT_EQ(risposta["found"], 3);
    const auto& stato = risposta["state"];
    ASSERT_EQ(stato["entities"].size(), 3U);
    std::set<std::uint32_t> pagine;
    for (const auto& e : stato["entities"]) {
        EXPECT_EQ(e["kind"], "regola_utente");
        EXPECT_EQ(e["kind_code"], "cercato_da_te");
        EXPECT_EQ(e["text"], "Anna Keller");
        EXPECT_EQ(e["normalized_value"], "anna keller");
        EXPECT_EQ(e["rects"].size(), 2U);
        EXPECT_EQ(e["accepted"], true);
        EXPECT_EQ(e["needs_confirmation"], false);
        EXPECT_EQ(e["reviewed_by_user"], false);
        pagine.insert(e["page"].get<std::uint32_t>());
    }
    // Pages are numbered from 0 here, and the set folds the two findings of the first page into
    // one entry.
    EXPECT_EQ(pagine, (std::set<std::uint32_t>{0, 1}));
    ASSERT_EQ(stato["redactions"].size(), 6U);
    for (const auto& r : stato["redactions"]) EXPECT_EQ(r["origin"], "ovunque");
    // The state in the answer already carries the same list that list_redactions returns.
    EXPECT_EQ(stato["redactions"], json_di(comandi.chiama("list_redactions", con_documento(id))));
    const auto cercate_ora = cercate();
    const auto ricerca = cercate_ora.front().kind.search_id;
    EXPECT_TRUE(std::all_of(cercate_ora.begin(), cercate_ora.end(), [&](const auto& e) {
        return e.kind.search_id == ricerca;
    })) << "one search, one id";

    // Three full stops pass the length rule but hold no word: nothing found, the term stored.
    EXPECT_EQ(json_di(copri("..."))["found"], 0);
    EXPECT_EQ(json_di(conta("...")), 0);
    EXPECT_EQ(termini(), (std::vector<std::string>{"Anna Keller", "..."}));
}

TEST_F(SearchTest, ATermCoveredBeforeIsCountedByItsOwnSearchesAlsoWhereItMatchedAfterAHyphen) {
    EXPECT_EQ(json_di(copri("Müller"))["found"], 3);
    const auto hyphen = cercate();
    ASSERT_EQ(hyphen.size(), 3U);
    // Looked up by its text, since the other two findings come from words standing alone.
    const auto schmid = std::find_if(hyphen.begin(), hyphen.end(),
                                     [](const auto& e) { return e.text == "Schmid-Müller"; });
    ASSERT_NE(schmid, hyphen.end());
    EXPECT_EQ(schmid->normalized_value, "schmid-müller") << "the whole word, not the term";

    // The same term in other case, with white space and a comma: no page is searched again.
    EXPECT_EQ(json_di(conta("  MÜLLER, ")), 3);
    // Decisions do not matter; the findings in the session do.
    json_di(comandi.chiama("set_entity_review",
                           con_documento(id, "\"entityId\":\"" + testo::testo_uuid(schmid->id) +
                                                 "\",\"accepted\":false")));
    EXPECT_EQ(json_di(conta("müller")), 3);
    // Takes one finding out of the session behind the commands' back. The pages still hold three
    // matches, so the 2 that follows can come only from the findings.
    prova::con_sessione(*comandi.stato, id, [&](state::DocumentSession& s) {
        std::erase_if(s.entities, [&](const auto& e) { return e.id == hyphen[0].id; });
    });
    EXPECT_EQ(json_di(conta("müller")), 2);

    const auto ancora = json_di(copri("Müller,"));
    // The erased finding does not return: the term is already stored, so covering it again works
    // on the two findings left.
    EXPECT_EQ(ancora["found"], 2);
    EXPECT_EQ(cercate().size(), 2U) << "nothing added";
    EXPECT_EQ(termini(), std::vector<std::string>{"Müller"}) << "not stored again";
    EXPECT_TRUE(std::all_of(ancora["state"]["entities"].begin(), ancora["state"]["entities"].end(),
                            [](const auto& e) { return e["accepted"] == true; }))
        << "covering again accepts the rejected finding";
}

TEST_F(SearchTest, CoveringSwitchesTheBoxOfSearchedTermsOnAndAcceptsItsFindingsAgain) {
    // Three findings with one box each. They share the type box "Cercato da te" with the findings
    // of the term covered later.
    json_di(copri("Müller"));
    const auto spenta = json_di(comandi.chiama(
        "set_type_enabled", con_documento(id, R"("kind":"Cercato da te","enabled":false)")));
    ASSERT_EQ(spenta["type_boxes"].size(), 1U);
    EXPECT_EQ(spenta["type_boxes"][0]["enabled"], false);
    EXPECT_EQ(spenta["type_boxes"][0]["checked"], 0);

    const auto risposta = json_di(copri("Hans Peter"));
    EXPECT_EQ(risposta["found"], 1);
    const auto& casella = risposta["state"]["type_boxes"][0];
    EXPECT_EQ(casella["label"], "Cercato da te");
    EXPECT_EQ(casella["enabled"], true);
    // Three findings of Müller and one of Hans Peter. The three that were unchecked by switching
    // the box off are checked again, although the new cover was for another term.
    EXPECT_EQ(casella["total"], 4);
    EXPECT_EQ(casella["checked"], 4);
    EXPECT_EQ(risposta["state"]["redactions"].size(), 5U) << "three of Müller, two of Hans Peter";
}

// Undoing a cover everywhere removes its coverings one by one: the last one takes the term and
// its findings back, and the review state is again the one from before the cover.
TEST_F(SearchTest, RemovingEveryCoveringOfATermTakesTheTermBack) {
    const std::string prima = stato_json();
    const auto muller = json_di(copri("Müller"))["state"]["redactions"];
    const auto anna = json_di(copri("Anna Keller"))["state"]["redactions"];
    // New coverings come last: those of the second cover.
    std::vector<std::string> di_anna;
    // The second answer lists 3 + 6 = 9 coverings, so those from index 3 on belong to Anna Keller.
    for (std::size_t i = muller.size(); i < anna.size(); ++i) di_anna.push_back(anna[i]["id"]);
    ASSERT_EQ(di_anna.size(), 6U) << anna;
    const auto togli = [&](const std::string& redazione) {
        return json_di(comandi.chiama("remove_redaction",
                                      con_documento(id, "\"redactionId\":\"" + redazione + "\"")));
    };

    // While one covering stays, every finding stays: the uncovered one kept, not dropped.
    for (std::size_t i = 0; i + 1 < di_anna.size(); ++i) togli(di_anna[i]);
    auto cercate_ora = cercate();
    // Three of Müller and three of Anna Keller, although five coverings of the latter are gone.
    EXPECT_EQ(cercate_ora.size(), 6U);
    EXPECT_EQ(termini(), (std::vector<std::string>{"Müller", "Anna Keller"}));

    togli(di_anna.back());
    cercate_ora = cercate();
    ASSERT_EQ(cercate_ora.size(), 3U);
    for (const auto& e : cercate_ora) EXPECT_NE(e.text, "Anna Keller");
    EXPECT_EQ(termini(), std::vector<std::string>{"Müller"});
    EXPECT_EQ(json_di(conta("anna keller")), 3) << "searched again, not counted from the store";

    // Müller's coverings, the last of the document's.
    for (const auto& r : json_di(comandi.chiama("list_redactions", con_documento(id)))) {
        togli(r["id"]);
    }
    // Equal as text to the snapshot from before both covers: no finding, covering or type box is
    // left behind.
    EXPECT_EQ(stato_json(), prima);
    EXPECT_TRUE(termini().empty());
}

TEST_F(SearchTest, ANewAnalysisSearchesTheStoredTermsAgainAndTheirCountFollows) {
    EXPECT_EQ(json_di(copri("Müller"))["found"], 3);
    std::set<testo::Uuid> prima;
    // The ids tell old findings from new ones, as the texts are the same before and after the
    // analysis.
    for (const auto& e : cercate()) prima.insert(e.id);

    // The findings are read right after this call, so the test relies on the answer coming once
    // they are stored.
    json_di(comandi.chiama("detect_entities", con_documento(id)));
    // Where the OCR read a word otherwise, its reading may add a finding of its own.
    const auto dopo = cercate();
    ASSERT_GE(dopo.size(), 3U);
    for (const auto& e : dopo) EXPECT_FALSE(prima.contains(e.id)) << "new findings of the analysis";
    // Compared with the findings present and not with 3, because a reading by the OCR may have
    // added some.
    EXPECT_EQ(json_di(conta("müller")), dopo.size()) << "the analysis's searches joined the term's";
}

}  // namespace
}  // namespace velocarta::commands
