/*
 * Checks the commands that list, add and remove coverings on a document's pages. Each adding or
 * removing command answers with the document's whole list, so the tests compare that list with
 * what was sent and with what list_redactions gives later. Coverings come from three sources, told
 * apart by their origin: an area drawn by hand, lines of chosen text, and accepted findings.
 * Rectangles are put in order and held within the page as displayed, and a refused request leaves
 * the list as it was.
 */
#include "commands/coverings.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "commands/comandi_prova.hpp"
#include "review/review_decisions.hpp"
#include "testo/tipo_entita.hpp"

namespace velocarta::commands {
namespace {

using prova::con_documento;
using prova::errore;
using prova::errore_di;
using prova::json_di;

// {x0, y0, x1, y1, origin} of a listed covering, to compare whole.
struct Vista {
    double x0, y0, x1, y1;
    std::string origin;
    // Coordinates are compared exactly, without a tolerance; this works because the tests use
    // whole and half numbers, which a double holds without rounding.
    friend bool operator==(const Vista&, const Vista&) = default;
};
// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of Vista; without it a failed comparison would not print readable values.
void PrintTo(const Vista& v, std::ostream* os) {
    *os << "(" << v.x0 << ", " << v.y0 << ", " << v.x1 << ", " << v.y1 << ") " << v.origin;
}
Vista vista(const nlohmann::json& r) {
    return {r["x0"].get<double>(), r["y0"].get<double>(), r["x1"].get<double>(),
            r["y1"].get<double>(), r["origin"].get<std::string>()};
}

class CoveringsTest : public ::testing::Test {
  protected:
    // Two A4 pages, the second turned by a quarter.
    testo::Uuid apri() {
        return prova::registra_pdf(*comandi.stato, cartella, "atto.pdf",
                                   fixture::pdf_semplice({{}, {.rotate = 90}}));
    }
    nlohmann::json elenco(const testo::Uuid& id) {
        return json_di(comandi.chiama("list_redactions", con_documento(id)));
    }
    // The rectangle is pasted into the payload as raw text, so that a test can send what a JSON
    // object could not hold, such as the same key twice.
    runtime::Answer copri(const testo::Uuid& id, int pagina, std::string_view rect) {
        return comandi.chiama("add_redaction",
                              con_documento(id, "\"page\":" + std::to_string(pagina) +
                                                    ",\"rect\":" + std::string(rect)));
    }
    runtime::Answer copri_testo(const testo::Uuid& id, std::string_view rects, int pagina = 0) {
        return comandi.chiama("add_text_redaction",
                              con_documento(id, "\"page\":" + std::to_string(pagina) +
                                                    ",\"rects\":" + std::string(rects)));
    }
    // The covering's id is passed as text, in the form in which the listed coverings carry it.
    runtime::Answer togli(const testo::Uuid& id, const std::string& redazione) {
        return comandi.chiama("remove_redaction",
                              con_documento(id, "\"redactionId\":\"" + redazione + "\""));
    }

    fixture::CartellaTemporanea cartella;
    prova::Comandi comandi;
};

TEST_F(CoveringsTest, AnAreaIsOrderedAndHeldWithinThePageAsDisplayed) {
    const auto id = apri();
    EXPECT_EQ(elenco(id), nlohmann::json::array());
    struct Caso {
        int pagina;
        const char* rect;
        Vista attesa;
        const char* perche;
    };
    // The same corners give different results per page: -20,-20,700,900 is cut to 595 by 842 on
    // page 0, while on the turned page 1 the width 700 fits into 842 and just the height is cut,
    // from 900 to 595. For 700,10,800,20 both x values fall back to 595, which leaves a width of
    // zero.
    const Caso casi[] = {
        {0,
         R"({"x0":300,"y0":200,"x1":100,"y1":50})",
         {100, 50, 300, 200, "manuale_area"},
         "corners in any order"},
        {0,
         R"({"x0":-20,"y0":-20,"x1":700,"y1":900,"altro":true})",
         {0, 0, 595, 842, "manuale_area"},
         "held within A4; other keys ignored"},
        {1, "[-20,-20,700,900]", {0, 0, 700, 595, "manuale_area"}, "a turned A4 is 842 × 595"},
        {0,
         "[700,10,800,20]",
         {595, 10, 595, 20, "manuale_area"},
         "beside the page: kept with zero width on its edge"},
        {0, "[10.5,20,30,40]", {10.5, 20, 30, 40, "manuale_area"}, "an array of four numbers"},
    };
    // All rows go into one document, so the expected length grows by one with each row, including
    // the one of zero width.
    std::size_t stored = 0;
    for (const auto& caso : casi) {
        const auto lista = json_di(copri(id, caso.pagina, caso.rect));
        // An ASSERT and not an EXPECT, because back() on an empty list would be undefined.
        ASSERT_EQ(lista.size(), ++stored) << caso.perche;
        EXPECT_EQ(vista(lista.back()), caso.attesa) << caso.perche;
        EXPECT_EQ(lista.back()["page"], caso.pagina) << caso.perche;
    }
    EXPECT_EQ(elenco(id).size(), stored);
}

TEST_F(CoveringsTest, ABadRectangleOrPageIsRefusedAndNothingIsStored) {
    const auto id = apri();
    const std::string prefisso = "invalid args `rect` for command `add_redaction`: ";
    struct Caso {
        const char* rect;
        std::string motivo;
    };
    // The fourth row has two faults, a boolean for y0 and no y1. The wrong type is the one
    // reported, because it is met while the fields are read, before the check for missing ones.
    const Caso casi[] = {
        {"[10,20,30]", "invalid length 3, expected struct RectDto with 4 elements"},
        // The JSON reader alone would keep the last x0 without a word.
        {R"({"x0":1,"y0":2,"x1":3,"y1":4,"x0":500})", "duplicate field `x0`"},
        {R"({"x0":1,"y0":2,"x1":3})", "missing field `y1`"},
        {R"({"x0":1,"y0":true,"x1":3})", "invalid type: boolean `true`, expected f64"},
        {"\"10 20 30 40\"", "invalid type: string \"10 20 30 40\", expected struct RectDto"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(prova::testo_fallimento(copri(id, 0, caso.rect)), prefisso + caso.motivo)
            << caso.rect;
    }
    // The second rectangle also lacks x0 and x1, but the repeated y1 is reported first. The list
    // is read as a whole before anything is stored.
    EXPECT_EQ(prova::testo_fallimento(copri_testo(id, R"([[1,2,3,4],{"y1":1,"y1":2}])")),
              "invalid args `rects` for command `add_text_redaction`: duplicate field `y1`")
        << "the valid first rectangle is not stored either";

    // The engine's text names the index; the parameter counts pages from 1.
    auto fuori = errore("pagina PageIndex(2) fuori intervallo: il documento ne ha 2", "motore",
                        "pagina_fuori_intervallo");
    // Page index 2 is the third page, so the parameter says 3 while the message keeps the index 2;
    // count is the document's two pages.
    fuori.params = {{"count", "2"}, {"page", "3"}};
    EXPECT_EQ(errore_di(copri(id, 2, "[1,2,3,4]")), fuori);
    EXPECT_EQ(errore_di(copri_testo(id, "[]", 2)), fuori) << "checked also without rectangles";
    // Covers all the refusals above at once: had one of them stored something, the list would not
    // be empty.
    EXPECT_EQ(elenco(id), nlohmann::json::array());

    // The id belongs to no open session. The page and rectangle sent with it are well formed, so
    // the refusal can come from the missing document alone.
    const auto chiuso = testo::nuovo_uuid_v4();
    for (const auto& risposta : {copri(chiuso, 0, "[1,2,3,4]"), copri_testo(chiuso, "[]"),
                                 togli(chiuso, testo::testo_uuid(chiuso)),
                                 comandi.chiama("list_redactions", con_documento(chiuso))}) {
        EXPECT_EQ(errore_di(risposta),
                  errore("documento non aperto", "sessione", "documento_sconosciuto"));
    }
}

TEST_F(CoveringsTest, EachLineOfATextChoiceIsACoveringOfItsOwn) {
    const auto id = apri();
    // An area is stored first, to show that the text coverings are added behind it and do not
    // replace it.
    json_di(copri(id, 0, "[1,1,5,5]"));
    const auto lista = json_di(copri_testo(id, "[[10,10,90,20],[10,22,90,32],[-5,34,60,44]]"));
    ASSERT_EQ(lista.size(), 4U);
    EXPECT_EQ(vista(lista[0]).origin, "manuale_area");
    std::set<std::string> ids;
    // Starts at 1 to pass over the area covering at the front, which has another origin.
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(vista(lista[i]).origin, "manuale_testo");
        ids.insert(lista[i]["id"].get<std::string>());
    }
    EXPECT_EQ(ids.size(), 3U) << "three different ids";
    // Text rectangles are held within the page like areas: the x0 of -5 becomes 0 and the other
    // values stay.
    EXPECT_EQ(vista(lista[3]), (Vista{0, 34, 60, 44, "manuale_testo"}));
    EXPECT_EQ(json_di(copri_testo(id, "[]")), lista) << "an empty choice stores nothing";

    // A text covering removed stays one of text in the set, and the others keep their order.
    const auto dopo = json_di(togli(id, lista[2]["id"].get<std::string>()));
    // The middle line, lista[2], is gone; the rest is compared whole, so ids, origins and order
    // must all be unchanged.
    EXPECT_EQ(dopo, (nlohmann::json{lista[0], lista[1], lista[3]}));
}

TEST_F(CoveringsTest, RemovingACoveringOfAFindingLeavesItsOtherCoveringAndKeepsTheFinding) {
    const auto id = apri();
    // One finding with two rectangles on page 0, as for a name that runs over two lines. Each
    // rectangle is expected to give a covering of its own.
    auto entita =
        testo::nuova_entita(testo::Tipo::nome_persona, 0, {{10, 10, 60, 20}, {10, 30, 60, 40}},
                            "Anna Meier", "anna meier", "regola", "motivo", 0.95F, true);
    // The id is copied now because the entity is moved into the session below and must not be read
    // after that.
    const auto finding = entita.id;
    // The session mutex is held while the lambda runs, so commands that need the session are
    // called after it has returned and not inside it.
    prova::con_sessione(*comandi.stato, id, [&](state::DocumentSession& s) {
        s.entities.push_back(std::move(entita));
        // Accepting the finding is what brings its coverings into the list; their origin is then
        // automatica.
        review::session_set_entity_review(s, finding, true);
    });
    const auto prima = elenco(id);
    ASSERT_EQ(prima.size(), 2U);
    EXPECT_EQ(vista(prima[0]).origin, "automatica");

    const auto dopo = json_di(togli(id, prima[0]["id"].get<std::string>()));
    // Removing one covering leaves the finding's other one in place, with the same id and data.
    EXPECT_EQ(dopo, nlohmann::json{prima[1]});
    const auto stato = json_di(comandi.chiama("list_entities", con_documento(id)));
    ASSERT_EQ(stato["entities"].size(), 1U);
    // Losing one of its two coverings is enough for the finding to count as no longer accepted,
    // although the other still covers its part of the page.
    EXPECT_EQ(stato["entities"][0]["accepted"], false);
    EXPECT_EQ(stato["entities"][0]["reviewed_by_user"], false) << "its flags stay";
    // The command's answer shows accepted as false; the stored decision is read straight from the
    // session to fix it as rifiutata.
    prova::con_sessione(*comandi.stato, id, [](const state::DocumentSession& s) {
        EXPECT_EQ(s.entities[0].decision, testo::Decisione::rifiutata);
    });

    // The same id again, or one that names nothing: the list unchanged, no error.
    EXPECT_EQ(json_di(togli(id, prima[0]["id"].get<std::string>())), dopo);
    EXPECT_EQ(json_di(togli(id, testo::testo_uuid(testo::nuovo_uuid_v4()))), dopo);
}

}  // namespace
}  // namespace velocarta::commands
