/*
 * Checks which file name and folder an export proposes, first by calling export_default_name
 * directly and then through export_document and the dialogs the test shell records. Documents are
 * opened from real files at chosen paths, because the proposal starts from the path held in the
 * session. The tests set the detection state, the switched-off boxes and the recorded folder by
 * hand, since these decide whether a name is kept, cleaned or replaced.
 */
#include "commands/export_naming.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "commands/comandi_prova.hpp"
#include "support/variabile_ambiente.hpp"
#include "testo/entita.hpp"
#include "testo/tipo_entita.hpp"

namespace velocarta::commands {
namespace {

namespace fs = std::filesystem;
using prova::con_documento;
using prova::errore;
using prova::errore_di;
using prova::json_di;

class ExportNamingTest : public ::testing::Test {
  protected:
    // A one-page document at `percorso` (its folders made), registered as a session.
    testo::Uuid apri(const fs::path& percorso) {
        fs::create_directories(percorso.parent_path());
        fixture::scrivi_file(percorso, fixture::pdf_semplice({{}}));
        auto documento = pdf::open_pdf_file(percorso);
        EXPECT_TRUE(documento.has_value()) << percorso;
        // EXPECT_TRUE does not stop the test, so a failed opening has to return here before the
        // document is dereferenced.
        if (!documento) return {};
        // The path registered with the session is what later supplies the name and the folder to
        // propose.
        return state::register_document_session(*comandi.stato, std::move(*documento), percorso)
            .value_or(testo::Uuid{});
    }

    std::optional<fs::path> cartella_proposta(const testo::Uuid& id) {
        // An empty result can mean a failed proposal or a proposal without a folder; the
        // expectation below reports the first case, so callers may read empty as the second.
        auto proposta = export_default_name(*comandi.stato, id, "-redatto", "it", {});
        EXPECT_TRUE(proposta.has_value());
        return proposta ? proposta->folder : std::nullopt;
    }

    std::vector<shell::SaveDialog> dialoghi() {
        std::vector<shell::SaveDialog> salvati;
        // The shell records dialogs of several kinds, so the save dialogs are picked out and
        // copied in the order they were shown.
        for (const auto& dialogo : comandi.shell->dialogs()) {
            if (const auto* salva = std::get_if<shell::SaveDialog>(&dialogo))
                salvati.push_back(*salva);
        }
        return salvati;
    }

    fixture::CartellaTemporanea cartella;
    prova::Comandi comandi;
};

TEST_F(ExportNamingTest, TheSelectionNamesTheBatchBoxesSwitchedOff) {
    const auto id = apri(cartella / "atto.pdf");
    prova::con_sessione(*comandi.stato, id, [](state::DocumentSession& sessione) {
        sessione.disabled_boxes = {"IBAN", "Nomi dei file", "Cercato da te", "nessuna"};
        sessione.privacy_massima = true;
        // Labels turn into batch codes: of the four switched off, IBAN becomes iban and the
        // file-name label becomes nomi_file, while the other two are dropped without an error.
        EXPECT_EQ(session_selection(sessione),
                  (state::Selezione{{"iban", "nomi_file"}, true, std::nullopt}))
            << "a searched term and an unknown label have no batch box";
    });
}

TEST_F(ExportNamingTest, TheNameIsCleanedOfTheDocumentsAndTheBatchsTerms) {
    using Stato = state::StatoRilevazione;
    // One row of the table: the document and session to set up, the arguments of the call, and the
    // proposal expected from them.
    struct Caso {
        std::string file;
        std::set<std::string> spente;  // box labels switched off
        Stato stato;
        // Chooses the language of the placeholder or of the generic name. The codes are matched
        // exactly, so "IT" in capitals falls back to English, as does no language.
        std::optional<std::string> lingua;
        // Terms that come from the batch instead of this document's own findings.
        std::vector<review::TermineNome> blocco;
        std::string atteso;
        // True when a term was taken out or the whole name was replaced. Turning a colon into an
        // underscore does not count.
        bool ripulito;
        const char* perche;
    };
    // The rows also fix which rule wins. A failed analysis gives a generic name, because the
    // findings cannot be relied on to clean the real one, but with the file-name box off the real
    // name stays even then.
    const std::vector<Caso> casi = {
        {"Ricorso Mario Rossi.pdf",
         {},
         Stato::conclusa,
         "it",
         {},
         "Ricorso [Nome]-redatto.pdf",
         true,
         "a finding of the document, in Italian"},
        {"Ricorso Mario Rossi.pdf",
         {},
         Stato::conclusa,
         "fr",
         {},
         "Ricorso [Nom]-redatto.pdf",
         true,
         "in French"},
        {"Ricorso Mario Rossi.pdf",
         {},
         Stato::conclusa,
         "IT",
         {},
         "Ricorso [Name]-redatto.pdf",
         true,
         "any other code is English"},
        {"Ricorso Mario Rossi.pdf",
         {"Nome di persona"},
         Stato::conclusa,
         "it",
         {},
         "Ricorso Mario Rossi-redatto.pdf",
         false,
         "its kind switched off"},
        {"Ricorso Mario Rossi.pdf",
         {"Nomi dei file"},
         Stato::conclusa,
         "it",
         {},
         "Ricorso Mario Rossi-redatto.pdf",
         false,
         "the file-name box switched off"},
        {"Ricorso Anna Bianchi.pdf",
         {},
         Stato::conclusa,
         "it",
         {{0, "Anna Bianchi"}},
         "Ricorso [Nome]-redatto.pdf",
         true,
         "a term found only in another batch row"},
        {"Atto: 3.pdf",
         {},
         Stato::conclusa,
         "it",
         {},
         "Atto_ 3-redatto.pdf",
         false,
         "nothing to clean, only made safe"},
        {"Ricorso Mario Rossi.pdf",
         {},
         Stato::fallita,
         "it",
         {},
         "Documento 001-redatto.pdf",
         true,
         "analysis failed"},
        {"Ricorso Mario Rossi.pdf",
         {},
         Stato::fallita,
         "de",
         {},
         "Dokument 001-redatto.pdf",
         true,
         "analysis failed, in German"},
        {"Ricorso Mario Rossi.pdf",
         {},
         Stato::fallita,
         std::nullopt,
         {},
         "Document 001-redatto.pdf",
         true,
         "analysis failed, no language"},
        {"Ricorso Mario Rossi.pdf",
         {"Nomi dei file"},
         Stato::fallita,
         "it",
         {},
         "Ricorso Mario Rossi-redatto.pdf",
         false,
         "analysis failed, file-name box off"},
    };
    for (std::size_t n = 0; n < casi.size(); ++n) {
        const auto& caso = casi[n];
        // Several rows use the same file name, so each gets a numbered folder of its own.
        const auto id = apri(cartella / std::to_string(n) / caso.file);
        prova::con_sessione(*comandi.stato, id, [&](state::DocumentSession& sessione) {
            sessione.detection_state = caso.stato;
            sessione.disabled_boxes = caso.spente;
            // Every row receives this same finding, including those whose file name does not
            // contain it; there the result must come from the batch terms or from the character
            // replacement alone.
            sessione.entities.push_back(testo::nuova_entita(
                testo::TipoEntita{testo::Tipo::nome_persona}, 0, {{10, 10, 60, 20}}, "Mario Rossi",
                "mario rossi", "regola", "motivo", 0.95F, true));
        });
        const auto proposta =
            export_default_name(*comandi.stato, id, "-redatto", caso.lingua, caso.blocco);
        ASSERT_TRUE(proposta.has_value()) << caso.perche;
        EXPECT_EQ(proposta->file_name, caso.atteso) << caso.perche;
        EXPECT_EQ(proposta->nome_ripulito, caso.ripulito) << caso.perche;
    }
    EXPECT_EQ(export_default_name(*comandi.stato, testo::nuovo_uuid_v4(), "-redatto", "it", {}),
              std::unexpected(state::error_documento_non_aperto()));
}

TEST_F(ExportNamingTest, TheFolderIsTheFilesOwnUnlessTheIntakeMadeTheFileOrOneWasRecorded) {
    // Set before the instance root is asked for, so that the root falls inside the temporary
    // folder and not in the user's own cache.
    const fixture::VariabileAmbiente cache("XDG_CACHE_HOME", (cartella / "cache").string());
    const auto radice = state::instance_root_path();
    // An assertion rather than an expectation, because the root is dereferenced further down.
    ASSERT_EQ(radice, cartella / "cache" / "velocarta" / "istanze");
    {
        // The inner block releases the lock before the calls below, which need the session data
        // themselves.
        state::SessionLock sessioni(*comandi.stato);
        sessioni.data().intake_folders.push_back(cartella / "ingresso");
    }

    EXPECT_EQ(cartella_proposta(apri(cartella / "propri" / "atto.pdf")), cartella / "propri");
    EXPECT_FALSE(cartella_proposta(apri(*radice / "i-1" / "lavoro" / "atto.pdf")).has_value())
        << "a copy the intake made in an instance folder";
    EXPECT_FALSE(cartella_proposta(apri(cartella / "ingresso" / "a" / "atto.pdf")).has_value())
        << "under a registered intake folder";
    // The comparison must go by whole path components: as plain text this path does begin with the
    // intake folder's path.
    EXPECT_EQ(cartella_proposta(apri(cartella / "ingressox" / "atto.pdf")), cartella / "ingressox")
        << "a folder whose name only begins like the intake's";

    // This file lies under the instance root, which alone would give no folder, so the answer can
    // come only from the recorded one.
    const auto registrata = apri(*radice / "i-2" / "atto.pdf");
    state::set_export_folder(*comandi.stato, registrata, cartella / "scelta");
    EXPECT_EQ(cartella_proposta(registrata), cartella / "scelta") << "a recorded folder wins";
    // The opposite case: the file's own folder would be proposed, but a recorded empty value
    // overrides it. Nothing recorded and recorded as none are therefore different states.
    const auto nessuna = apri(cartella / "propri" / "altro.pdf");
    state::set_export_folder(*comandi.stato, nessuna, std::nullopt);
    EXPECT_FALSE(cartella_proposta(nessuna).has_value()) << "a recorded folder that holds none";
}

TEST_F(ExportNamingTest, TheDialogStartsInTheSuggestedFolderOnlyWhileItExists) {
    const auto id = apri(cartella / "propri" / "atto.pdf");
    prova::con_sessione(*comandi.stato, id, [](state::DocumentSession& sessione) {
        // Without a finished analysis the suggested name could be the generic one instead of the
        // file's own, which is checked below.
        sessione.detection_state = state::StatoRilevazione::conclusa;
    });
    // No dialog answer has been queued, so nothing is chosen and the export ends with null, not
    // with an error.
    EXPECT_EQ(
        runtime::answer_json(comandi.chiama("export_document", con_documento(id, R"("dpi":150)"))),
        "null");
    fs::remove_all(cartella / "propri" / "sparita");
    // The recorded folder does not exist on disk. The dialog must then open without a starting
    // folder, and not fall back to the file's own.
    state::set_export_folder(*comandi.stato, id, cartella / "propri" / "sparita");
    EXPECT_EQ(
        runtime::answer_json(comandi.chiama("export_document", con_documento(id, R"("dpi":150)"))),
        "null");

    const auto visti = dialoghi();
    // Both calls must have opened a dialog before the entries are read by index.
    ASSERT_EQ(visti.size(), 2U);
    EXPECT_EQ(visti[0].suggested_name, "atto-redatto.pdf");
    ASSERT_EQ(visti[0].filters.size(), 1U);
    EXPECT_EQ(visti[0].filters[0].name, "PDF");
    EXPECT_EQ(visti[0].filters[0].extensions, (std::vector<std::string>{"pdf"}));
    EXPECT_EQ(visti[0].starting_folder, cartella / "propri");
    EXPECT_FALSE(visti[1].starting_folder.has_value()) << "a folder deleted meanwhile";
}

TEST_F(ExportNamingTest, AFailedAnalysisExportsUnderTheGenericNameAndSaysItWasCleaned) {
    const auto id = apri(cartella / "Ricorso Mario Rossi.pdf");
    prova::con_sessione(*comandi.stato, id, [](state::DocumentSession& sessione) {
        sessione.detection_state = state::StatoRilevazione::fallita;
    });
    // Queued before the command runs, because the export takes the answer while it is running.
    comandi.shell->queue_dialog_answer(
        std::vector<shell::ChosenEntry>{cartella / "Documento 001-redatto.pdf"});
    const auto report =
        json_di(comandi.chiama("export_document", con_documento(id, R"("dpi":150,"lingua":"it")")));
    // The report names the file that was chosen, which here equals the suggestion, and the flag is
    // true although the session holds no finding: replacing the name counts as cleaning it.
    EXPECT_EQ(report["file_name"], "Documento 001-redatto.pdf");
    EXPECT_EQ(report["nome_ripulito"], true);
    ASSERT_EQ(dialoghi().size(), 1U);
    EXPECT_EQ(dialoghi()[0].suggested_name, "Documento 001-redatto.pdf");
}

TEST_F(ExportNamingTest, AChosenEntryThatNamesNoLocalFileIsADialogError) {
    const auto id = apri(cartella / "atto.pdf");
    prova::con_sessione(*comandi.stato, id, [](state::DocumentSession& sessione) {
        sessione.detection_state = state::StatoRilevazione::conclusa;
    });
    // A chosen entry holds either a path or an error text. This one holds the text, which must
    // reach the caller unchanged as the message of a dialog error.
    comandi.shell->queue_dialog_answer(std::vector<shell::ChosenEntry>{
        std::unexpected(std::string("non un file locale: sftp://host/atto.pdf"))});
    EXPECT_EQ(errore_di(comandi.chiama("export_document", con_documento(id, R"("dpi":150)"))),
              errore("non un file locale: sftp://host/atto.pdf", "dialogo", "dialogo"));
}

}  // namespace
}  // namespace velocarta::commands
