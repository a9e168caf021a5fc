/*
 * Runs the commands that open a PDF, whether from the dialog, the system's queue or with a
 * password, and checks both the answer and the state left behind. A source supplies a path, the
 * file is read, and the outcome is a session, an error, or a pending password that
 * open_document_with_password later resolves. The wait lives in the shared session state, while
 * ingresso->in_corso is expected to be false again once open_document has answered. Dialog answers
 * and the queue's path must be set before the command that consumes them.
 */
#include "commands/opening.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "commands/comandi_prova.hpp"
#include "support/variabile_ambiente.hpp"

namespace velocarta::commands {
namespace {

using prova::errore;
using prova::errore_di;
using prova::json_di;

// The second page is declared 420 by 300 with a quarter turn, so a correct answer reports it as
// displayed, 300 by 420. The first keeps the fixture's default size, which the tests expect as 595
// by 842.
std::string pdf_di_testo() {
    fixture::PaginaFixture pagina;
    pagina.contenuto = fixture::testo_in(72, 760, "Sentenza del Tribunale");
    fixture::PaginaFixture girata;
    girata.larghezza = 420;
    girata.altezza = 300;
    girata.rotate = 90;
    return fixture::pdf_semplice({pagina, girata});
}

class OpeningTest : public ::testing::Test {
  protected:
    // Returns a copy of the path, because a reference into the session data must not outlive the
    // lock taken here. An empty result means that no document is waiting for a password.
    std::optional<std::filesystem::path> in_attesa() {
        state::SessionLock sessioni(*comandi.stato);
        const auto& attesa = sessioni.data().pending_password;
        if (!attesa) return std::nullopt;
        return attesa->path;
    }
    // Queues one answer holding one file. A dialog uses up one answer, so a test that opens twice
    // has to call this twice.
    void scegli(std::filesystem::path percorso) {
        comandi.shell->queue_dialog_answer(
            std::vector<shell::ChosenEntry>{shell::ChosenEntry(std::move(percorso))});
    }

    fixture::CartellaTemporanea cartella;
    // Declared after cartella and therefore destroyed before it: the sessions are gone while the
    // folder object still exists.
    prova::Comandi comandi;
};

TEST_F(OpeningTest, TheDialogsPdfOpensIntoANewSessionEachTime) {
    fixture::scrivi_file(cartella / "sentenza.pdf", pdf_di_testo());
    scegli(cartella / "sentenza.pdf");
    scegli(cartella / "sentenza.pdf");
    const auto primo = json_di(comandi.chiama("open_document", "{}"));
    const auto secondo = json_di(comandi.chiama("open_document", "{}"));

    // The id cannot be known beforehand, so it is parsed and written back into the expected JSON.
    // The comparison then also proves that the answer spells it exactly as testo_uuid does.
    const auto id = testo::leggi_uuid(primo.value("id", ""));
    ASSERT_TRUE(id.has_value()) << primo;
    // The whole object is compared, so a missing or an additional key fails too. Page 1 shows the
    // rotation at work: 420 by 300 turned by 90 degrees is 300 by 420.
    EXPECT_EQ(primo, nlohmann::json::parse(R"({"id":")" + testo::testo_uuid(*id) + R"(",
        "file_name":"sentenza.pdf",
        "pages":[{"index":0,"width_pt":595.0,"height_pt":842.0},
                 {"index":1,"width_pt":300.0,"height_pt":420.0}],
        "firmato":false,"troncato":false,"privacy_massima":false})"));
    EXPECT_NE(secondo["id"], primo["id"]) << "the same file twice gives two sessions";
    EXPECT_EQ(prova::sessioni_aperte(*comandi.stato), 2U);

    const auto dialoghi = comandi.shell->dialogs();
    ASSERT_EQ(dialoghi.size(), 2U);
    // get_if gives null when the recorded dialog is of another kind, so the assertion below has to
    // stop the test before the pointer is used.
    const auto* dialogo = std::get_if<shell::OpenDialog>(&dialoghi[0]);
    ASSERT_NE(dialogo, nullptr);
    ASSERT_EQ(dialogo->filters.size(), 1U);
    EXPECT_EQ(dialogo->filters[0].name, "PDF");
    EXPECT_EQ(dialogo->filters[0].extensions, std::vector<std::string>{"pdf"});
    EXPECT_EQ(dialogo->choice, shell::Choice::one);
    EXPECT_FALSE(comandi.ingresso->in_corso.load());
}

TEST_F(OpeningTest, ACancelledOrUnusableChoiceOpensNothingAndReleasesTheIntake) {
    // Nothing queued: the recording shell cancels.
    EXPECT_EQ(runtime::answer_json(comandi.chiama("open_document", "{}")), "null");
    EXPECT_FALSE(comandi.ingresso->in_corso.load());

    // An entry can carry an error text in place of a path. The command passes that text on
    // unchanged as its message, with "dialogo" as both category and code.
    comandi.shell->queue_dialog_answer(std::vector<shell::ChosenEntry>{
        std::unexpected(std::string("smb://server/atto.pdf non e' un file locale"))});
    EXPECT_EQ(errore_di(comandi.chiama("open_document", "{}")),
              errore("smb://server/atto.pdf non e' un file locale", "dialogo", "dialogo"));
    EXPECT_FALSE(comandi.ingresso->in_corso.load());
    EXPECT_EQ(comandi.shell->dialogs().size(), 2U) << "the second call showed the dialog again";
    EXPECT_EQ(prova::sessioni_aperte(*comandi.stato), 0U);
}

TEST_F(OpeningTest, FilesThatCannotBeOpenedLeaveNoSession) {
    // A PDF with no pages and bytes that are no PDF at all must give different codes. The third
    // case, assente.pdf, is deliberately never written, so the choice succeeds and the reading
    // fails.
    fixture::scrivi_file(cartella / "vuoto.pdf", fixture::pdf_semplice({}));
    fixture::scrivi_file(cartella / "testo.pdf", "non sono un PDF");
    struct Caso {
        const char* nome;
        std::string_view code;
    };
    const Caso casi[] = {
        {"vuoto.pdf", "pdf_vuoto"},
        {"testo.pdf", "pdf_corrotto"},
        {"assente.pdf", "file_non_trovato"},
    };
    for (const auto& caso : casi) {
        scegli(cartella / caso.nome);
        // This local hides the helper function errore for the rest of the loop body.
        const auto errore = errore_di(comandi.chiama("open_document", "{}"));
        EXPECT_EQ(errore.category, "motore") << caso.nome;
        EXPECT_EQ(errore.code, caso.code) << caso.nome;
    }
    EXPECT_EQ(prova::sessioni_aperte(*comandi.stato), 0U);
    // These failures must not be mistaken for a missing password, which would leave a wait that no
    // password could end.
    EXPECT_FALSE(in_attesa().has_value());
}

TEST_F(OpeningTest, AProtectedPdfWaitsForItsPasswordUntilTheRightOneOpensIt) {
    // The wrong attempt below is "segreta", which differs in its first letter and lacks the
    // ending. Both spellings contain "egreta", so one search at the end covers both attempts.
    const std::string segreta = "Segreta-42";
    prova::scrivi_cifrato(cartella / "protetto.pdf", pdf_di_testo(), segreta);
    // The variable has to be set, and the capture started, before the first command, since the
    // trace lines of all the steps are looked for afterwards.
    const fixture::VariabileAmbiente traccia("VELOCARTA_TRACCIA_COMANDI", "1");
    testing::internal::CaptureStderr();

    scegli(cartella / "protetto.pdf");
    EXPECT_EQ(errore_di(comandi.chiama("open_document", "{}")),
              errore("Questo PDF e' protetto da una password.", "password", "password_richiesta"));
    EXPECT_EQ(in_attesa(), cartella / "protetto.pdf");
    // Waiting for a password does not count as an opening in progress: the flag is released while
    // the path stays in the session state.
    EXPECT_FALSE(comandi.ingresso->in_corso.load());

    EXPECT_EQ(
        errore_di(comandi.chiama("open_document_with_password", R"({"password":"segreta"})")),
        errore("Password errata: il documento non si e' aperto.", "password", "password_errata"));
    EXPECT_EQ(in_attesa(), cartella / "protetto.pdf") << "a wrong password keeps the wait";
    EXPECT_EQ(prova::sessioni_aperte(*comandi.stato), 0U);

    const auto aperto = json_di(
        comandi.chiama("open_document_with_password", R"({"password":")" + segreta + R"("})"));
    EXPECT_EQ(aperto["file_name"], "protetto.pdf");
    EXPECT_EQ(aperto["pages"].size(), 2U);
    EXPECT_FALSE(in_attesa().has_value());
    // Success ended the wait, so a further password has nothing to apply to and gets a code of its
    // own, distinct from a wrong password.
    EXPECT_EQ(errore_di(comandi.chiama("open_document_with_password", R"({"password":"x"})")),
              errore("Nessun documento sta aspettando una password.", "password",
                     "password_nessuna_attesa"));

    const std::string scritto = testing::internal::GetCapturedStderr();
    // The space before and " thread=" after make the whole step name match, so a longer command or
    // step name cannot satisfy the search by accident.
    for (const char* riga : {"open_document dialogo-chiuso", "open_document serve-password",
                             "open_document_with_password fine"}) {
        EXPECT_NE(scritto.find(std::string(" ") + riga + " thread="), std::string::npos) << riga;
    }
    EXPECT_EQ(scritto.find("egreta"), std::string::npos) << "no password reaches the trace";
}

TEST_F(OpeningTest, WhileAPasswordWaitsTheDialogIsRefusedButTheSystemsFileOpens) {
    prova::scrivi_cifrato(cartella / "primo.pdf", pdf_di_testo(), "uno");
    prova::scrivi_cifrato(cartella / "secondo.pdf", pdf_di_testo(), "due");
    fixture::scrivi_file(cartella / "chiaro.pdf", pdf_di_testo());
    // Setting the queue's path stands for a file handed over by the system. apri_da_sistema takes
    // it from there without showing a dialog.
    comandi.coda->path = cartella / "primo.pdf";
    EXPECT_EQ(errore_di(comandi.chiama("apri_da_sistema", "{}")).code, "password_richiesta");
    EXPECT_EQ(in_attesa(), cartella / "primo.pdf");

    // An answer is ready in the queue, so the refusal cannot come from a cancelled dialog. The
    // empty dialog list below confirms that the answer was never asked for.
    scegli(cartella / "chiaro.pdf");
    EXPECT_EQ(errore_di(comandi.chiama("open_document", "{}")),
              errore("ingresso_attesa_password", "ingresso", "ingresso_attesa_password"));
    EXPECT_TRUE(comandi.shell->dialogs().empty()) << "refused before any dialog";
    EXPECT_FALSE(comandi.ingresso->in_corso.load());

    comandi.coda->path = cartella / "chiaro.pdf";
    EXPECT_EQ(json_di(comandi.chiama("apri_da_sistema", "{}"))["file_name"], "chiaro.pdf");
    EXPECT_EQ(runtime::answer_json(comandi.chiama("apri_da_sistema", "{}")), "null")
        << "the queue was emptied by the first";

    // A second protected file from the system is not refused during a wait: it replaces the path
    // that was waiting.
    comandi.coda->path = cartella / "secondo.pdf";
    EXPECT_EQ(errore_di(comandi.chiama("apri_da_sistema", "{}")).code, "password_richiesta");
    EXPECT_EQ(in_attesa(), cartella / "secondo.pdf") << "the newer document waits instead";
}

// A batch row stopped for want of a password, with what the session takes over from it.
blocco::RigaBlocco riga_ferma(const std::filesystem::path& percorso, std::string nome) {
    blocco::RigaBlocco riga;
    riga.nome = std::move(nome);
    riga.stato = blocco::StatoRiga::fermo;
    // This reason is what lets a row match a waiting document. The test below swaps it for ocr on
    // one row to have that row passed over.
    riga.motivi = {blocco::MotivoRiga::password};
    riga.percorso = percorso;
    return riga;
}

TEST_F(OpeningTest, ThePasswordOfAPreparedBatchsRowBringsItsNameFolderAndSelection) {
    prova::scrivi_cifrato(cartella / "atto.pdf", pdf_di_testo(), "pw");
    // The extra "." makes this path differ from the waiting one when compared element by element,
    // though both lead to the same file. A plain comparison would skip this row and take "Seconda
    // copia.pdf", whose path is spelled identically.
    auto prima = riga_ferma(cartella / "." / "atto.pdf", "Atto del 3 marzo.pdf");
    prima.usa_cartella_origine = true;
    prima.cartella_origine = cartella.percorso() / "consegne";
    {
        auto senza_password = riga_ferma(cartella / "atto.pdf", "Non io.pdf");
        senza_password.motivi = {blocco::MotivoRiga::ocr};
        // The lock ends with the block, before a command runs; a command taking the same mutex
        // would otherwise wait for this very thread.
        const std::lock_guard lock(comandi.blocco->mutex);
        // The order matters. The first row has the wrong reason, the second should win, and the
        // third would also match, so picking the last match or ignoring the reason gives a
        // different name.
        comandi.blocco->dati.righe = {senza_password, prima,
                                      riga_ferma(cartella / "atto.pdf", "Seconda copia.pdf")};
    }

    struct Caso {
        bool preparato;
        const char* nome_atteso;
        bool privacy;
        const char* perche;
    };
    const Caso casi[] = {
        {false, "atto.pdf", false, "a batch never prepared gives nothing"},
        {true, "Atto del 3 marzo.pdf", true, "the first stopped row with a password counts"},
    };
    for (const auto& caso : casi) {
        {
            const std::lock_guard lock(comandi.blocco->mutex);
            // The rows stay the same in both rounds. The frozen selection alone tells a prepared
            // batch from an unprepared one, so it is cleared first and set again just for the
            // second case.
            comandi.blocco->dati.selezione_congelata.reset();
            if (caso.preparato) {
                comandi.blocco->dati.selezione_congelata = state::Selezione{{"iban"}, true, {}};
            }
        }
        // The wait is set directly, without a first open_document, and in each round, because a
        // successful opening clears it.
        state::set_pending_password(*comandi.stato, cartella / "atto.pdf");
        const auto aperto =
            json_di(comandi.chiama("open_document_with_password", R"({"password":"pw"})"));
        EXPECT_EQ(aperto["file_name"], caso.nome_atteso) << caso.perche;
        EXPECT_EQ(aperto["privacy_massima"], caso.privacy) << caso.perche;
        const auto id = testo::leggi_uuid(aperto.value("id", ""));
        ASSERT_TRUE(id.has_value());
        // The export folder and the disabled boxes are not part of the JSON answer, so they are
        // read from the session itself. The selection's "iban" is expected there as "IBAN".
        prova::con_sessione(*comandi.stato, *id, [&](const state::DocumentSession& sessione) {
            EXPECT_EQ(sessione.export_folder_given, caso.preparato) << caso.perche;
            if (caso.preparato) {
                EXPECT_EQ(sessione.export_folder, cartella.percorso() / "consegne");
                EXPECT_EQ(sessione.disabled_boxes, std::set<std::string>{"IBAN"});
            } else {
                EXPECT_TRUE(sessione.disabled_boxes.empty());
            }
        });
    }
}

}  // namespace
}  // namespace velocarta::commands
