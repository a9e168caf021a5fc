/*
 * Runs preflight_document and mostra_export by name and compares their JSON answers and error
 * records. Each test builds its PDFs from fixture pages, registers them as open sessions in the
 * state the command harness also uses, then calls a command with the document's id. The preflight
 * tests measure text under black boxes: how many zones, on which page, at which rectangle, and
 * what a page that cannot be rendered does to the result. The export test runs no export: it
 * writes the record that mostra_export looks up, then changes the file behind it.
 */
#include "commands/preflight_reveal.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "commands/comandi_prova.hpp"
#include "support/documenti_analisi.hpp"
#include "support/documenti_campione.hpp"
#include "support/variabile_ambiente.hpp"

namespace velocarta::commands {
namespace {

namespace fs = std::filesystem;
using prova::con_documento;
using prova::errore;
using prova::errore_di;
using prova::json_di;

// A name under a black box: readable text that a viewer does not show.
fixture::PaginaFixture pagina_nascosta() {
    // The rectangle's corners are in PDF points from the bottom left, and the text starts at (100,
    // 700) inside them. On a page 842 points high the top edge 715 lies 842 - 715 = 127 points
    // down and the bottom edge 690 lies 152 down, which gives the bounds checked in the first
    // test.
    return {.contenuto = fixture::testo_in(100, 700, "Mario Rossi Bellinzona") + "\n" +
                         fixture::rettangolo_nero(95, 690, 230, 715)};
}

class PreflightRevealTest : public ::testing::Test {
  protected:
    testo::Uuid apri(const std::vector<fixture::PaginaFixture>& pagine) {
        return prova::registra_pdf(*comandi.stato, cartella, "atto.pdf",
                                   fixture::pdf_semplice(pagine));
    }

    // Writes the record straight into last_exports, replacing an earlier one for the same id. The
    // session lock ends with this function, so a command called next can take it.
    void registra_export(const testo::Uuid& id, const fs::path& percorso) {
        state::SessionLock sessioni(*comandi.stato);
        sessioni.data().last_exports.insert_or_assign(id, percorso);
    }

    // Declared before comandi, so it is destroyed after it: the folder outlives the state whose
    // documents came from it.
    fixture::CartellaTemporanea cartella;
    prova::Comandi comandi;
};

TEST_F(PreflightRevealTest, AHiddenTextOnTheFirstPageIsFlaggedAsPageOne) {
    const auto id = apri({pagina_nascosta(), {.contenuto = fixture::testo_in(100, 700, "Atto")}});
    const auto esito =
        runtime::answer_json(comandi.chiama("preflight_document", con_documento(id)));
    ASSERT_TRUE(esito.has_value());
    const auto json = nlohmann::ordered_json::parse(*esito);
    // Parsed as ordered_json, the answer keeps the order it was written in, so this compares the
    // order of the keys as well as their names.
    std::vector<std::string> chiavi;
    for (const auto& [chiave, valore] : json.items()) chiavi.push_back(chiave);
    EXPECT_EQ(chiavi, (std::vector<std::string>{"misura_valida", "pagine", "pagine_fallite",
                                                "zone_segnalate", "zone"}));
    EXPECT_EQ(json["misura_valida"], true);
    EXPECT_EQ(json["pagine"], 2);
    EXPECT_EQ(json["pagine_fallite"], 0);
    EXPECT_EQ(json["zone_segnalate"], 1);
    ASSERT_EQ(json["zone"].size(), 1U);
    const auto& zona = json["zone"][0];
    EXPECT_EQ(zona["page"], 1);
    // The words' boxes, top-left origin: under the box drawn from 127 to 152 points down.
    const auto& r = zona["rect"];
    EXPECT_GE(r["x0"].get<double>(), 95);
    EXPECT_LE(r["x1"].get<double>(), 230);
    EXPECT_GE(r["y0"].get<double>(), 127);
    EXPECT_LE(r["y1"].get<double>(), 152);
    // Without this, an empty rectangle lying within the bounds above would pass.
    EXPECT_LT(r["x0"].get<double>(), r["x1"].get<double>());

    const auto pulito = json_di(
        comandi.chiama("preflight_document",
                       con_documento(prova::registra_pdf(*comandi.stato, cartella, "pulito.pdf",
                                                         fixture::pdf_semplice({{}, {}, {}})))));
    // The whole answer is compared as text. The keys are sorted here, with zone before
    // zone_segnalate, because json_di does not keep the written order that the check above reads.
    EXPECT_EQ(
        pulito.dump(),
        R"({"misura_valida":true,"pagine":3,"pagine_fallite":0,"zone":[],"zone_segnalate":0})");
}

TEST_F(PreflightRevealTest, BoxesDrawnTightToTheLettersAreFlaggedOnTheirPages) {
    // A court page with each line one kerned run, as office suites write it: clean, then with
    // a black rectangle drawn over a name from the descender to the top of the capitals, then
    // with a redaction marked over it and never applied, shown as a black box.
    const auto righe = prova::testo_denso(70, 6, 12);
    const auto scrittura = prova::Scrittura::tj_crenato;
    // The box is worked out for one way of writing the line, so the same scrittura must go to
    // contenuto below; otherwise the letters would stand elsewhere than under the box.
    const auto sul_nome = prova::riquadro_sulle_lettere(righe[0], "Hans Muster", scrittura);
    auto costruttore = prova::costruttore_documento();
    // Returns the number of the annotation's object, which the third page names in /Annots as "N 0
    // R". The object lives in this builder, so the builder itself has to be moved into
    // pdf_semplice below.
    const int redazione =
        fixture::aggiungi_redazione(costruttore, sul_nome, fixture::AspettoRedazione::nero);
    const auto testo = prova::contenuto(righe, scrittura);
    const std::vector<fixture::PaginaFixture> pagine = {
        {.contenuto = testo},
        {.contenuto =
             testo + fixture::rettangolo_nero(sul_nome[0], sul_nome[1], sul_nome[2], sul_nome[3])},
        {.contenuto = testo, .voci_extra = "/Annots [" + std::to_string(redazione) + " 0 R]"},
    };
    const auto id = prova::registra_pdf(*comandi.stato, cartella, "atto.pdf",
                                        fixture::pdf_semplice(pagine, "", std::move(costruttore)));

    const auto json = json_di(comandi.chiama("preflight_document", con_documento(id)));
    EXPECT_EQ(json["misura_valida"], true);
    EXPECT_EQ(json["pagine"], 3);
    EXPECT_EQ(json["zone_segnalate"], 2);
    ASSERT_EQ(json["zone"].size(), 2U);
    // The first page is clean, so zone 0 belongs to page 2 and zone 1 to page 3.
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& zona = json["zone"][i];
        EXPECT_EQ(zona["page"], i + 2);
        // The name's letters, from the top of the page as displayed.
        const auto& r = zona["rect"];
        // Sideways the zone must follow the name within 1.5 points. Vertically it may be taller
        // than the box but must cover it: 842 minus the box's top and bottom turns them into
        // distances from the top of the page.
        EXPECT_NEAR(r["x0"].get<double>(), sul_nome[0], 1.5);
        EXPECT_NEAR(r["x1"].get<double>(), sul_nome[2], 1.5);
        EXPECT_LE(r["y0"].get<double>(), 842 - sul_nome[3]);
        EXPECT_GE(r["y1"].get<double>(), 842 - sul_nome[1]);
    }
}

TEST_F(PreflightRevealTest, APageThatCannotBeRenderedMakesTheMeasureInvalidAndKeepsTheZones) {
    // At 150 dpi this page would need 30000 × 30000 pixels, beyond what the engine renders.
    const auto id = apri({pagina_nascosta(), {.larghezza = 14400, .altezza = 14400}});
    const auto json = json_di(comandi.chiama("preflight_document", con_documento(id)));
    EXPECT_EQ(json["misura_valida"], false);
    EXPECT_EQ(json["pagine"], 2);
    EXPECT_EQ(json["pagine_fallite"], 1);
    EXPECT_EQ(json["zone_segnalate"], 1);
}

TEST_F(PreflightRevealTest, AMissingDocumentWritesOnlyTheFirstTraceLine) {
    const auto chiuso = apri({{}});
    ASSERT_TRUE(state::remove_document_session(*comandi.stato, chiuso));
    // One id was open and then closed, the other was never registered: both must get the same
    // error.
    for (const auto& id : {chiuso, testo::nuovo_uuid_v4()}) {
        const fixture::VariabileAmbiente traccia("VELOCARTA_TRACCIA_COMANDI", "1");
        // GoogleTest allows one capture of stderr at a time, so each round has to collect its own
        // before the next begins.
        testing::internal::CaptureStderr();
        const auto risposta = comandi.chiama("preflight_document", con_documento(id));
        const std::string scritto = testing::internal::GetCapturedStderr();
        EXPECT_EQ(errore_di(risposta),
                  errore("documento non aperto", "sessione", "documento_sconosciuto"));
        EXPECT_NE(scritto.find(" preflight_document inizio thread="), std::string::npos);
        EXPECT_EQ(scritto.find("preflight_document fine"), std::string::npos);
    }
}

TEST_F(PreflightRevealTest, MostraExportShowsTheLastExportWhileItsFileIsThere) {
    const auto id = apri({{}});
    // The document is open but has no entry in last_exports, which is a different error from an
    // entry whose file is gone.
    EXPECT_EQ(errore_di(comandi.chiama("mostra_export", con_documento(id))),
              errore("nessun export da mostrare", "mostra", "mostra_nessun_export"));

    fs::create_directory(cartella / "reale");
    fs::create_directory_symlink(cartella / "reale", cartella / "collegata");
    fixture::scrivi_file(cartella / "reale" / "atto-redatto.pdf", "%PDF");
    registra_export(id, cartella / "collegata" / "atto-redatto.pdf");
    ASSERT_TRUE(state::remove_document_session(*comandi.stato, id));
    EXPECT_EQ(runtime::answer_json(comandi.chiama("mostra_export", con_documento(id))), "null")
        << "the record outlives the closed document";
    // The record names the file through the link "collegata"; the shell receives the resolved path
    // through "reale".
    EXPECT_EQ(comandi.shell->reveals(),
              (std::vector<fs::path>{fs::canonical(cartella / "reale" / "atto-redatto.pdf")}));

    comandi.shell->set_reveal_failure("nessun gestore file sul bus");
    EXPECT_EQ(errore_di(comandi.chiama("mostra_export", con_documento(id))),
              errore("il gestore file non si e' aperto: nessun gestore file sul bus", "mostra",
                     "mostra_gestore_file"));

    // Only the file goes; the record stays, so the answer is mostra_non_trovato and not
    // mostra_nessun_export.
    fs::remove(cartella / "reale" / "atto-redatto.pdf");
    EXPECT_EQ(errore_di(comandi.chiama("mostra_export", con_documento(id))),
              errore("il file esportato non c'e' piu'", "mostra", "mostra_non_trovato"));
}

}  // namespace
}  // namespace velocarta::commands
