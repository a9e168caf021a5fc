/*
 * Sends the command that saves the selection through the real dispatcher and checks its answer,
 * the file it writes and what it does to a batch already prepared. Most tests fill the batch with
 * prepara() first, then call salva(), which returns once the answer is there. A selection that
 * differs from the frozen one resets the rows before the file is written, so a failed write still
 * leaves a reset batch, while a busy batch or bad arguments stop the command before either step.
 * The fixture and the dispatcher share the same state objects, so the tests read the results
 * straight from them.
 */
#include "blocco/commands_blocco.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "blocco/blocco.hpp"
#include "blocco/selezione_salvata.hpp"
#include "ingresso/stato_ingresso.hpp"
#include "lib/lib.hpp"
#include "support/richiesta_prova.hpp"
#include "support/sessione_prova.hpp"
#include "support/variabile_ambiente.hpp"

namespace velocarta::blocco {
namespace {

namespace fs = std::filesystem;

// The user's folders point into the test's own folder; the dispatch holds all four states.
class SalvaSelezioneTest : public ::testing::Test {
  protected:
    // Follows from XDG_CONFIG_HOME, which the fixture sets to this "config" folder.
    fs::path file() const { return cartella_ / "config" / "velocarta" / "blocco-selezione.json"; }

    // Opened as binary so that line ends are compared byte by byte; a file that cannot be opened
    // gives an empty string.
    std::string contenuto(const fs::path& percorso) const {
        std::ifstream in(percorso, std::ios::binary);
        std::ostringstream testo;
        testo << in.rdbuf();
        return testo.str();
    }

    runtime::Answer salva(std::string_view argomenti) {
        auto prova = prova::richiesta("blocco_salva_selezione", prova::json(argomenti));
        EXPECT_TRUE(lib::invoke_handler(dispatcher_, prova.request));
        return prova::attendi(prova.answer);
    }

    // For answers that must succeed: anything else is recorded as a failure together with its
    // text, and null is returned because a fatal assertion cannot leave a function that returns a
    // value.
    static nlohmann::ordered_json risposta(const runtime::Answer& answer) {
        const auto* json = std::get_if<runtime::JsonAnswer>(&answer);
        if (json == nullptr) {
            ADD_FAILURE() << runtime::answer_json(answer).value_or("byte");
            return nullptr;
        }
        return nlohmann::ordered_json::parse(json->json);
    }

    // A row left by a preparation in `stato_riga`, with its own open document.
    void riga(StatoRiga stato_riga) {
        // Fills in the fields that go with the state, so that a reset has something to clear and a
        // kept row has something to lose. The batch is changed without its mutex, before any
        // command is sent.
        RigaBlocco nuova;
        nuova.id = static_cast<std::uint32_t>(blocco_->dati.righe.size());
        nuova.nome = "r" + std::to_string(nuova.id) + ".pdf";
        nuova.stato = stato_riga;
        nuova.pagine = 1;
        if (stato_riga == StatoRiga::fermo) nuova.motivi = {MotivoRiga::ocr};
        if (stato_riga == StatoRiga::errore) nuova.errore = state::CodiceErrore("pdf_corrotto");
        if (stato_riga == StatoRiga::esportato || stato_riga == StatoRiga::esportato_a_mano) {
            nuova.uscita = "r" + std::to_string(nuova.id) + "-redatto.pdf";
            nuova.verifica = "ok";
        }
        // Every row gets an open session, even one in error, so the number of open sessions later
        // tells how many rows were reset.
        nuova.id_documento = prova::registra_pdf(*stato_, cartella_, nuova.nome,
                                                 fixture::pdf_semplice({fixture::PaginaFixture{}}));
        blocco_->dati.righe.push_back(std::move(nuova));
    }

    // Rows in every state a preparation and an export leave, prepared with {email, iban}.
    void prepara() {
        // The order matters to the tests: positions 0 to 3 are rows that a new selection resets, 4
        // and 5 are exported rows that it keeps.
        for (const auto s :
             {StatoRiga::pronto, StatoRiga::fermo, StatoRiga::errore, StatoRiga::non_elaborato,
              StatoRiga::esportato, StatoRiga::esportato_a_mano}) {
            riga(s);
        }
        // The selection the rows count as prepared with; the command compares the new one with
        // this and not with the file, which does not exist yet.
        blocco_->dati.selezione_congelata = state::Selezione{{"email", "iban"}, false, {}};
        blocco_->dati.sottocartella = "/esportati/Velocarta";
        blocco_->dati.rapporto = Rapporto{StatoRapporto::salvato, "rapporto-velocarta.csv"};
    }

    // Declared before the variables built from its path. Members are destroyed in reverse order,
    // so the folder outlives them.
    fixture::CartellaTemporanea cartella_;
    fixture::VariabileAmbiente home_{"HOME", (cartella_ / "home").string()};
    fixture::VariabileAmbiente config_{"XDG_CONFIG_HOME", (cartella_ / "config").string()};
    fixture::VariabileAmbiente cache_{"XDG_CACHE_HOME", (cartella_ / "cache").string()};
    fixture::VariabileAmbiente tmpdir_{"TMPDIR", cartella_.percorso().string()};
    std::shared_ptr<state::AppState> stato_ = state::app_state_new();
    std::shared_ptr<Blocco> blocco_ = std::make_shared<Blocco>();
    lib::Dispatcher dispatcher_{
        runtime::ManagedStates{stato_, blocco_,
                               std::make_shared<ingresso::StatoIngresso>(std::string("nessuna")),
                               std::make_shared<runtime::CodaApertura>()},
        lib::command_table()};
};

TEST_F(SalvaSelezioneTest, WritesTheFileAndAnswersTheSelectionView) {
    // The codes come unsorted, one of them twice and one unknown. Both the file and the answer
    // hold "iban" and then "nomi_file" once, and the unknown code is dropped without an error.
    const auto json = risposta(salva(
        R"({"caselleDisattivate":["nomi_file","codice_ignoto","iban","nomi_file"],"privacyMassima":false})"));
    // Fixes the exact bytes: two spaces for each level and no line end after the last brace.
    EXPECT_EQ(contenuto(file()),
              "{\n  \"caselle_disattivate\": [\n    \"iban\",\n    \"nomi_file\"\n  ],\n"
              "  \"privacy_massima\": false\n}");
    EXPECT_EQ(
        json["selezione"].dump(),
        R"({"caselle_disattivate":["iban","nomi_file"],"privacy_massima":false,"avviso":null})");
    EXPECT_EQ(json["blocco"]["righe"], nlohmann::ordered_json::array());
    EXPECT_EQ(json["blocco"]["max_file"], 200);
    // Fatal, because the checks below read index 21, the last of the 22.
    ASSERT_EQ(json["caselle"].size(), 22U);
    EXPECT_EQ(json["caselle"][0].dump(), R"({"codice":"email","etichetta":"Indirizzo email"})");
    EXPECT_EQ(json["caselle"][21].dump(), R"({"codice":"nomi_file","etichetta":"Nomi dei file"})");
    std::vector<std::string> chiavi;
    for (const auto& [chiave, valore] : json.items()) chiavi.push_back(chiave);
    EXPECT_EQ(chiavi, (std::vector<std::string>{"blocco", "selezione", "caselle"}));

    // A second save replaces the first: the list read back is empty and not joined with the
    // earlier codes.
    risposta(salva(R"({"caselleDisattivate":[],"privacyMassima":true})"));
    EXPECT_EQ(read_saved_selection(file()), (state::Selezione{{}, true, {}}));
}

TEST_F(SalvaSelezioneTest, TheSameCodesInAnotherOrderResetNothing) {
    prepara();
    // A copy, because the command works on the same vector and a reference would compare it with
    // itself.
    const auto prima = blocco_->dati.righe;
    // Without the repeated code and regardless of order this is {email, iban}, equal to the frozen
    // selection, so all six sessions stay open and the report is kept.
    risposta(salva(R"({"caselleDisattivate":["iban","email","iban"],"privacyMassima":false})"));
    EXPECT_EQ(prova::sessioni_aperte(*stato_), 6U);
    for (std::size_t i = 0; i < prima.size(); ++i) {
        EXPECT_EQ(blocco_->dati.righe[i].stato, prima[i].stato) << i;
    }
    EXPECT_TRUE(blocco_->dati.selezione_congelata.has_value());
    EXPECT_TRUE(blocco_->dati.rapporto.has_value());
}

// Dropping "email" from the frozen pair is enough to make the preparation stale for the rows that
// were not exported.
TEST_F(SalvaSelezioneTest, ADifferentSelectionReturnsUnexportedRowsToWaiting) {
    prepara();
    const auto json = risposta(salva(R"({"caselleDisattivate":["iban"],"privacyMassima":false})"));
    const auto& righe = json["blocco"]["righe"];
    ASSERT_EQ(righe.size(), 6U);
    // Ready, stopped, in error and not processed: all four lose their reasons, error, document and
    // page count (1 before, 0 now).
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(righe[i]["stato"], "in_attesa");
        EXPECT_EQ(righe[i]["motivi"], nlohmann::ordered_json::array());
        EXPECT_TRUE(righe[i]["errore"].is_null());
        EXPECT_TRUE(righe[i]["id_documento"].is_null());
        EXPECT_EQ(righe[i]["pagine"], 0);
    }
    // Exported rows keep their result, because the files they describe have already been written.
    EXPECT_EQ(righe[4]["stato"], "esportato");
    EXPECT_EQ(righe[4]["uscita"], "r4-redatto.pdf");
    EXPECT_EQ(righe[4]["verifica"], "ok");
    EXPECT_EQ(righe[5]["stato"], "esportato_a_mano");
    EXPECT_FALSE(righe[5]["id_documento"].is_null());
    // Six sessions were open and four rows were reset, which leaves those of the two exported
    // rows.
    EXPECT_EQ(prova::sessioni_aperte(*stato_), 2U);
    // The frozen selection, the export subfolder and the report belong to the batch as a whole and
    // are forgotten, even though exported rows remain.
    EXPECT_TRUE(json["blocco"]["selezione_congelata"].is_null());
    EXPECT_TRUE(json["blocco"]["sottocartella"].is_null());
    EXPECT_TRUE(json["blocco"]["rapporto"].is_null());
}

TEST_F(SalvaSelezioneTest, ABusyBatchRefusesAndWritesNothing) {
    prepara();
    // Set by hand in place of a running preparation. The selection sent differs from the frozen
    // one, so without the refusal the rows would be reset.
    blocco_->dati.in_corso = true;
    const auto answer = salva(R"({"caselleDisattivate":["email"],"privacyMassima":true})");
    EXPECT_EQ(
        runtime::answer_json(answer),
        R"({"category":"blocco","code":"blocco_occupato","message":"il blocco e' occupato"})");
    // prepara() writes no selection file, so a file found here could only come from the refused
    // command.
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(prova::sessioni_aperte(*stato_), 6U);
    EXPECT_EQ(blocco_->dati.righe[0].stato, StatoRiga::pronto);
}

TEST_F(SalvaSelezioneTest, AFolderThatCannotBeMadeFailsAfterTheReset) {
    prepara();
    // A plain file takes the place of the "config" folder, so the folder below it cannot be made
    // and the system's own error text reaches the answer.
    fixture::scrivi_file(cartella_ / "config", "un file, non una cartella");
    const auto answer = salva(R"({"caselleDisattivate":[],"privacyMassima":false})");
    EXPECT_EQ(runtime::answer_json(answer),
              R"({"category":"blocco","code":"export_io","message":"Not a directory"})");
    // The reset has already happened when the write fails: the row waits again and only the two
    // exported rows keep their sessions, although no selection was saved.
    EXPECT_EQ(blocco_->dati.righe[0].stato, StatoRiga::in_attesa);
    EXPECT_EQ(prova::sessioni_aperte(*stato_), 2U);
}

TEST_F(SalvaSelezioneTest, ArgumentsAreRequiredAndTyped) {
    // Bad arguments end as a failure of the call itself and not as one of the command's own
    // errors, which carry a category and a code.
    EXPECT_EQ(prova::testo_fallimento(salva(R"({"caselleDisattivate":[]})")),
              "invalid args `privacyMassima` for command `blocco_salva_selezione`: command "
              "blocco_salva_selezione missing required key privacyMassima");
    // The list is checked item by item: "iban" passes, and the number after it makes the whole
    // argument fail.
    EXPECT_EQ(prova::testo_fallimento(
                  salva(R"({"caselleDisattivate":["iban",1],"privacyMassima":false})")),
              "invalid args `caselleDisattivate` for command `blocco_salva_selezione`: invalid "
              "type: integer `1`, expected a string");
    EXPECT_FALSE(fs::exists(file()));
}

}  // namespace
}  // namespace velocarta::blocco
