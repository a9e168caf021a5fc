/*
 * Runs the export command through the command dispatcher on a small two-page act and checks what
 * it refuses, what it writes and what it changes elsewhere. The fixture marks the act's session as
 * analysed without running an analysis, and a recording shell plays the save dialog. A destination
 * therefore has to be queued before the export starts, and with none queued the dialog counts as
 * cancelled. Results are then read from the command's answer, the disk, the last export kept in
 * the shared state, the batch rows and the shell's events. Where timing matters, a shell that
 * holds its dialog open lets a test act in the middle of an export.
 */
#include "commands/export.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "commands/comandi_prova.hpp"
#include "review/review_decisions.hpp"
#include "testo/entita.hpp"
#include "testo/tipo_entita.hpp"

namespace velocarta::commands {
namespace {

namespace fs = std::filesystem;
using prova::con_documento;
using prova::errore;
using prova::errore_di;
using prova::json_di;
using prova::uscita_di;

// Spelled as in the sentence that atto() prints, since the findings placed by hand carry this
// text.
constexpr std::string_view NOME = "Mario Rossi";

// A two-page act naming the appellant on each page.
std::string atto() {
    std::vector<fixture::PaginaFixture> pagine;
    for (int p = 0; p < 2; ++p) {
        pagine.push_back(
            {.contenuto = fixture::testo_in(72, 700, "Il ricorrente Mario Rossi abita a Lugano.")});
    }
    return fixture::pdf_semplice(pagine);
}

// Counts ASCII letters and digits, so the blanks, line ends and form feeds that pdftotext emits
// even for a page without text do not count. The loop reads unsigned char because std::isalnum is
// undefined for negative values, which bytes of accented letters can be.
std::size_t lettere_e_cifre(const std::string& testo) {
    std::size_t conta = 0;
    for (const unsigned char c : testo) conta += std::isalnum(c) != 0 ? 1 : 0;
    return conta;
}

// A batch row built as the preparation leaves it.
blocco::RigaBlocco riga(std::uint32_t id, blocco::StatoRiga stato,
                        std::optional<testo::Uuid> documento, fs::path percorso) {
    blocco::RigaBlocco r;
    r.id = id;
    // Taken from the path before the last assignment moves it into the row; after that move the
    // parameter may be empty.
    r.nome = percorso.filename().string();
    r.stato = stato;
    r.id_documento = documento;
    r.percorso = std::move(percorso);
    return r;
}

// GoogleTest builds a new fixture for each test, so sessions, batch rows and recorded dialogs
// never carry over from one test to the next.
class ExportTest : public ::testing::Test {
  protected:
    // The act with its analysis ended and the name covered on both pages.
    testo::Uuid apri_analizzato(std::string_view nome = "ricorso.pdf",
                                state::StatoRilevazione stato = state::StatoRilevazione::conclusa) {
        const auto id = prova::registra_pdf(*comandi.stato, cartella, nome, atto());
        // The session is filled directly instead of running the detection, so its content is known
        // exactly: one finding on page 0 and one on page 1. The totals of 2 that later tests
        // expect come from here. Passing another state gives the same findings under an analysis
        // that has not ended.
        prova::con_sessione(*comandi.stato, id, [&](state::DocumentSession& sessione) {
            sessione.detection_state = stato;
            for (std::uint32_t pagina = 0; pagina < 2; ++pagina) {
                auto entita = testo::nuova_entita(testo::TipoEntita{testo::Tipo::nome_persona},
                                                  pagina, {{150, 130, 216, 146}}, std::string(NOME),
                                                  "mario rossi", "regola", "motivo", 0.95F, true);
                // Copied out first, because the finding is moved into the session on the next line
                // and the review call then refers to it by this id, once the session holds it.
                const auto id_entita = entita.id;
                sessione.entities.push_back(std::move(entita));
                review::session_set_entity_review(sessione, id_entita, true);
            }
        });
        return id;
    }

    void scegli(const fs::path& destinazione) {
        // Queues one answer for one dialog, so it must be called before each export that is meant
        // to write a file.
        comandi.shell->queue_dialog_answer(std::vector<shell::ChosenEntry>{destinazione});
    }

    // `altro` is raw JSON, added to the request beside the document's id. The answer is returned
    // undecoded, so a test can read it as an error, as a report or as the "null" of a cancelled
    // export.
    runtime::Answer esporta(const testo::Uuid& id, std::string_view altro = R"("dpi":150)") {
        return comandi.chiama("export_document", con_documento(id, altro));
    }

    // Returns a copy of the path, because the map may be read only while the session lock is held
    // and the lock ends with this method. No value means that no export of this document has been
    // recorded.
    std::optional<fs::path> ultimo_export(const testo::Uuid& id) {
        state::SessionLock sessioni(*comandi.stato);
        const auto& esportati = sessioni.data().last_exports;
        const auto trovato = esportati.find(id);
        if (trovato == esportati.end()) return std::nullopt;
        return trovato->second;
    }

    // Keeps the order in which the dialogs were opened and passes over dialogs of other kinds, so
    // the result can be compared with a list of exports made one after the other.
    std::vector<std::string> nomi_suggeriti() {
        std::vector<std::string> nomi;
        for (const auto& dialogo : comandi.shell->dialogs()) {
            if (const auto* salva = std::get_if<shell::SaveDialog>(&dialogo)) {
                nomi.push_back(salva->suggested_name);
            }
        }
        return nomi;
    }

    // Members are destroyed in reverse order, so the commands and their state go before the folder
    // whose files they work on.
    fixture::CartellaTemporanea cartella;
    prova::Comandi comandi;
};

// The order shows because several cases break more than one rule at once. An unknown document with
// dpi 5 and suffix "/" answers for the document, the same parameters on an act never analysed
// answer for the analysis, and dpi 5 with suffix "a/b" on a ready act answers for the suffix. The
// dpi is judged last.
TEST_F(ExportTest, TheChecksRunInOrderAndTheFirstFailureAnswers) {
    const auto pronto = apri_analizzato();
    const auto mai_analizzato = prova::registra_pdf(*comandi.stato, cartella, "nuovo.pdf", atto());
    const auto in_corso = apri_analizzato("corso.pdf", state::StatoRilevazione::in_corso);
    const auto sconosciuto = errore("documento non aperto", "sessione", "documento_sconosciuto");
    const auto non_conclusa = errore("rilevazione non ancora conclusa: l'export aspetta",
                                     "rilevazione", "rilevazione_non_conclusa");
    const auto suffisso =
        errore("suffisso del nome file non valido", "parametro", "suffisso_non_valido");
    // The message quotes the refused value, so dpi(71) expects "risoluzione non valida: 71 dpi
    // (ammesso 72-1200)". The values 71 and 1201 are the nearest outside the range; the next test
    // accepts 72 and 1200.
    const auto dpi = [](int valore) {
        return errore(
            "risoluzione non valida: " + std::to_string(valore) + " dpi (ammesso 72-1200)",
            "parametro", "dpi_non_valido");
    };
    // One letter more than the longest suffix accepted in the next test.
    const std::string lettere_33(33, 'a');
    struct Caso {
        testo::Uuid id;
        std::string altro;
        state::ErroreComando atteso;
        const char* perche;
    };
    const std::vector<Caso> casi = {
        {testo::nuovo_uuid_v4(), R"("dpi":5,"suffisso":"/")", sconosciuto,
         "the document before anything else"},
        {mai_analizzato, R"("dpi":5,"suffisso":"/")", non_conclusa, "never analysed"},
        {in_corso, R"("dpi":150)", non_conclusa, "analysis running"},
        {pronto, R"("dpi":5,"suffisso":"a/b")", suffisso, "the suffix before the dpi"},
        {pronto, R"("dpi":150,"suffisso":"")", suffisso, "an empty suffix"},
        {pronto, R"("dpi":150,"suffisso":")" + lettere_33 + "\"", suffisso, "33 letters"},
        {pronto, R"("dpi":71)", dpi(71), "below the range"},
        {pronto, R"("dpi":1201)", dpi(1201), "above the range"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(errore_di(esporta(caso.id, caso.altro)), caso.atteso) << caso.perche;
    }
    EXPECT_TRUE(comandi.shell->dialogs().empty()) << "no refused request reaches the dialog";
}

TEST_F(ExportTest, AcceptedParametersReachTheDialogAndCancellingChangesNothing) {
    const auto id = apri_analizzato();
    // A ready row of this very document, which a completed export would hand over; it is here to
    // show that a cancelled one leaves it ready.
    comandi.blocco->dati.righe.push_back(
        riga(1, blocco::StatoRiga::pronto, id, cartella / "ricorso.pdf"));
    const std::string lettere_32(32, 'z');
    // No destination is queued, so each of these exports passes the checks, opens its dialog and
    // is cancelled there. The first two sit on the limits: 72 and 1200 dpi, a suffix with a letter
    // outside ASCII and one of 32 letters. The last two show that a null suffix and a missing one
    // mean the same.
    for (const std::string& altro :
         std::vector<std::string>{R"("dpi":72,"suffisso":"-geschwärzt")",
                                  R"("dpi":1200,"suffisso":")" + lettere_32 + "\"",
                                  R"("dpi":150,"suffisso":null,"lingua":null)", R"("dpi":150)"}) {
        EXPECT_EQ(runtime::answer_json(esporta(id, altro)), "null") << altro;
    }
    // The suggestion is the original's name without its extension, then the suffix, then ".pdf".
    // Without a suffix, "-redatto" takes its place.
    EXPECT_EQ(nomi_suggeriti(),
              (std::vector<std::string>{"ricorso-geschwärzt.pdf", "ricorso" + lettere_32 + ".pdf",
                                        "ricorso-redatto.pdf", "ricorso-redatto.pdf"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(cartella.percorso()), fs::directory_iterator()),
              1)
        << "nothing written beside the act";
    EXPECT_FALSE(ultimo_export(id).has_value());
    EXPECT_EQ(comandi.blocco->dati.righe[0].stato, blocco::StatoRiga::pronto);
    EXPECT_TRUE(comandi.shell->events().empty());
}

// The program ends as the save dialog is answered: the export writes nothing, not even its
// temporary file, and says it was stopped; the file the user chose to replace stays as it was.
TEST_F(ExportTest, AnExportTheProgramsEndStoppedLeavesNoFileAndSaysSo) {
    const auto id = apri_analizzato();
    const auto destinazione = cartella / "ricorso-redatto.pdf";
    fixture::scrivi_file(destinazione, "l'export di ieri");
    scegli(destinazione);
    // Called before the request is made. No export is running yet, so even a wait of zero
    // milliseconds reports that all have ended, and the export that follows finds the end already
    // declared.
    EXPECT_TRUE(comandi.stato->esportazioni.termina(std::chrono::milliseconds(0)));
    const auto risposta = errore_di(esporta(id));
    EXPECT_EQ(risposta.category, "export");
    EXPECT_EQ(risposta.code, "export_interrotto");
    // The stopped export must not stay counted as running.
    EXPECT_FALSE(comandi.stato->esportazioni.in_corso());
    std::vector<std::string> nomi;
    for (const auto& voce : fs::directory_iterator(cartella.percorso()))
        nomi.push_back(voce.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared. Any leftover temporary file would appear as an extra name.
    std::ranges::sort(nomi);
    EXPECT_EQ(nomi, (std::vector<std::string>{"ricorso-redatto.pdf", "ricorso.pdf"}));
    std::ifstream file(destinazione);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "l'export di ieri");
    EXPECT_FALSE(ultimo_export(id).has_value());
}

TEST_F(ExportTest, TheExportHoldsOnePictureAPageAndNoTextAndIsReported) {
    const auto id = apri_analizzato();
    fs::create_directory(cartella / "uscita");
    const auto destinazione = cartella / "uscita" / "scelto.pdf";
    scegli(destinazione);
    const auto risposta = runtime::answer_json(esporta(id));
    ASSERT_TRUE(risposta.has_value());
    ASSERT_TRUE(fs::exists(destinazione)) << *risposta;

    // An ordered_json keeps its keys as they were inserted and compares them in that order, so the
    // same keys and values in another order would fail. Both this object and the report around it
    // must be filled in the order the command writes.
    nlohmann::ordered_json verifica;
    verifica["page_count"] = 2;
    for (const char* flag :
         {"has_document_info", "has_xmp_metadata", "has_annotations", "has_forms",
          "has_attachments", "has_javascript", "has_optional_content", "has_outlines",
          "has_incremental_update", "has_forbidden_structure"}) {
        verifica[flag] = false;
    }
    nlohmann::ordered_json atteso;
    atteso["file_name"] = "scelto.pdf";
    atteso["directory"] = (cartella / "uscita").string();
    atteso["pages"] = 2;
    // One covered name on each of the two pages; requested and painted must agree.
    atteso["redactions_requested"] = 2;
    atteso["redactions_painted"] = 2;
    atteso["dpi"] = 150;
    atteso["bytes"] = fs::file_size(destinazione);
    atteso["verification"] = verifica;
    atteso["nome_ripulito"] = false;
    EXPECT_EQ(nlohmann::ordered_json::parse(*risposta), atteso) << "keys in the report's order";

    // Poppler, not the engine that wrote it, reads the file back.
    const std::string file = "'" + destinazione.string() + "'";
    // The control for the next check. With its error output discarded, a pdftotext that is missing
    // or fails gives an empty string, and zero characters from the export would then prove
    // nothing.
    EXPECT_GT(lettere_e_cifre(uscita_di("pdftotext '" + (cartella / "ricorso.pdf").string() +
                                        "' - 2>/dev/null")),
              0U)
        << "pdftotext reads the original";
    EXPECT_EQ(lettere_e_cifre(uscita_di("pdftotext " + file + " - 2>/dev/null")), 0U);
    const auto immagini = uscita_di("pdfimages -list " + file + " 2>/dev/null");
    std::vector<int> pagine_delle_immagini;
    std::istringstream righe(immagini);
    std::string riga;
    // Each row after the first two describes one image and begins with its page number. std::stoi
    // skips the leading blanks and stops at the end of that number. The result {1, 2} therefore
    // means one image on page 1 and one on page 2, while a page cut into two images would give its
    // number twice.
    for (int n = 0; std::getline(righe, riga); ++n) {
        if (n < 2) continue;  // the heading and its rule
        pagine_delle_immagini.push_back(std::stoi(riga));
    }
    EXPECT_EQ(pagine_delle_immagini, (std::vector<int>{1, 2})) << immagini;

    EXPECT_EQ(ultimo_export(id), destinazione);
    EXPECT_EQ(runtime::answer_json(comandi.chiama("mostra_export", con_documento(id))), "null");
    // The revealed path is compared in canonical form, since the temporary folder may itself be
    // reached through a link and then be spelled differently from the destination chosen.
    EXPECT_EQ(comandi.shell->reveals(), (std::vector<fs::path>{fs::canonical(destinazione)}));
    EXPECT_TRUE(
        comandi.shell->wait_for_events("blocco-riga", 1, std::chrono::milliseconds(0)).empty())
        << "no batch row to hand over";
}

TEST_F(ExportTest, AReadyRowOfTheDocumentIsHandedOverOnceAndOnlyOnce) {
    const auto id = apri_analizzato();
    // Set before the export, because the row must record the choices the export was made with.
    prova::con_sessione(*comandi.stato, id, [](state::DocumentSession& sessione) {
        sessione.privacy_massima = true;
        sessione.disabled_boxes = {"Codice QR"};
    });
    comandi.blocco->dati.righe.push_back(
        riga(7, blocco::StatoRiga::pronto, id, cartella / "ricorso.pdf"));
    // A report already saved before the row changes. The export makes it out of date, so further
    // down it is expected to ask for saving again and to have lost its file name.
    comandi.blocco->dati.rapporto = blocco::Rapporto{blocco::StatoRapporto::salvato, "r.csv"};

    scegli(cartella / "scelto.pdf");
    ASSERT_EQ(json_di(esporta(id))["file_name"], "scelto.pdf");
    const auto& r = comandi.blocco->dati.righe[0];
    EXPECT_EQ(r.stato, blocco::StatoRiga::esportato_a_mano);
    // The row lets go of the document once it is exported. This is what keeps the second export
    // below from changing it again.
    EXPECT_FALSE(r.id_documento.has_value());
    EXPECT_EQ(r.uscita, "scelto.pdf");
    EXPECT_EQ(r.pagine, 2U);
    EXPECT_EQ(r.verifica, "ok");
    EXPECT_EQ(r.oscuramenti, 2U);
    // Findings are totalled by kind: the name covered on two pages gives one entry with the count
    // 2.
    EXPECT_EQ(r.tipi_esportati,
              (std::vector<std::pair<std::string, std::uint64_t>>{{"nome_persona", 2}}));
    // The session holds the box by its label "Codice QR", while the row records it by the key
    // "codice_qr", together with the privacy switch.
    EXPECT_EQ(r.selezione_usata, (state::Selezione{{"codice_qr"}, true, std::nullopt}));
    ASSERT_TRUE(comandi.blocco->dati.rapporto.has_value());
    EXPECT_EQ(comandi.blocco->dati.rapporto->stato, blocco::StatoRapporto::da_risalvare);
    EXPECT_EQ(comandi.blocco->dati.rapporto->nome, "");
    const auto eventi = comandi.shell->wait_for_events("blocco-riga", 1);
    ASSERT_EQ(eventi.size(), 1U);
    const auto inviata = nlohmann::json::parse(eventi[0].payload_json);
    EXPECT_EQ(inviata["id"], 7);
    EXPECT_EQ(inviata["stato"], "esportato_a_mano");
    EXPECT_TRUE(inviata["id_documento"].is_null());
    EXPECT_EQ(inviata["uscita"], "scelto.pdf");
    EXPECT_EQ(inviata["verifica"], "ok");

    // Again, to a name that is not UTF-8: the row is no longer this document's.
    const fs::path storto = cartella / "scelto-\xff.pdf";
    scegli(storto);
    // JSON text must be UTF-8, so the byte 0xFF is reported as the replacement character U+FFFD.
    // The recorded export keeps the real bytes, without which the file could not be found again.
    EXPECT_EQ(json_di(esporta(id))["file_name"], "scelto-\uFFFD.pdf");
    EXPECT_EQ(ultimo_export(id), storto);
    // Still the one event of the first export, and the row keeps the first file's name although
    // the second export succeeded.
    EXPECT_EQ(comandi.shell->events().size(), 1U);
    EXPECT_EQ(comandi.blocco->dati.righe[0].uscita, "scelto.pdf");
}

TEST_F(ExportTest, AStoppedRowIsFoundByItsRealFileAndARowOfAnotherDocumentIsNot) {
    const auto id = apri_analizzato();
    // The link points to the folder that contains it, so "collegata/ricorso.pdf" and "ricorso.pdf"
    // are one file under two spellings. Comparing the paths as text would miss row 3.
    fs::create_directory_symlink(cartella.percorso(), cartella / "collegata");
    // Every row leads to the exported act's file, so the path alone cannot decide. Row 1 is
    // stopped but belongs to another document, row 2 has no document but is still waiting, and row
    // 3 is stopped and has no document, which makes it the one to hand over.
    comandi.blocco->dati.righe = {
        riga(1, blocco::StatoRiga::fermo, testo::nuovo_uuid_v4(), cartella / "ricorso.pdf"),
        riga(2, blocco::StatoRiga::in_attesa, std::nullopt, cartella / "ricorso.pdf"),
        riga(3, blocco::StatoRiga::fermo, std::nullopt, cartella / "collegata" / "ricorso.pdf"),
    };

    scegli(cartella / "scelto.pdf");
    ASSERT_EQ(json_di(esporta(id))["pages"], 2);
    const auto& righe = comandi.blocco->dati.righe;
    EXPECT_EQ(righe[0].stato, blocco::StatoRiga::fermo) << "another document's row";
    EXPECT_TRUE(righe[0].id_documento.has_value());
    EXPECT_EQ(righe[1].stato, blocco::StatoRiga::in_attesa) << "a row neither ready nor stopped";
    EXPECT_EQ(righe[2].stato, blocco::StatoRiga::esportato_a_mano) << "the same file by a link";
    EXPECT_FALSE(comandi.blocco->dati.rapporto.has_value()) << "no report, none to save again";
    const auto eventi = comandi.shell->wait_for_events("blocco-riga", 1);
    ASSERT_EQ(eventi.size(), 1U);
    EXPECT_EQ(nlohmann::json::parse(eventi[0].payload_json)["id"], 3);
}

// A save dialog that stays open until the test closes it.
class DialogoTrattenuto : public shell::RecordingShell {
  public:
    // Signals that the dialog is open, then blocks the calling thread until the test fulfils
    // `chiudi`, and only then lets the base class record the dialog and give the queued answer.
    // The wait ends after 60 seconds, so a test that fails early does not hang forever. A promise
    // can be fulfilled once, so one instance serves one dialog.
    void show_save_dialog(shell::SaveDialog dialog, shell::DialogCallback answer) override {
        aperto.set_value();
        (void)chiuso.wait_for(std::chrono::seconds(60));
        RecordingShell::show_save_dialog(std::move(dialog), std::move(answer));
    }
    std::promise<void> aperto;
    std::promise<void> chiudi;
    // Must stay declared after `chiudi`: members are initialised in the order of declaration, and
    // this one takes its future from that promise.
    std::shared_future<void> chiuso = chiudi.get_future().share();
};

// Starts the export of `id` through `finestra`, which will choose `destinazione`; once its save
// dialog is open, answers the request, still running.
std::optional<prova::RichiestaProva> esporta_a_dialogo_aperto(
    prova::Comandi& comandi, const testo::Uuid& id,
    const std::shared_ptr<DialogoTrattenuto>& finestra, const fs::path& destinazione) {
    finestra->queue_dialog_answer(std::vector<shell::ChosenEntry>{destinazione});
    // A promise gives out its future once, so a shell passed to this function cannot be passed to
    // it a second time.
    auto aperto = finestra->aperto.get_future();
    // The request gets a handle of its own, with the blocking shell but the state of `comandi`.
    // The export therefore sees the same sessions, while its dialog goes to `finestra` and not to
    // the fixture's shell.
    auto esportazione = prova::richiesta("export_document",
                                         nlohmann::json::parse(con_documento(id, R"("dpi":150)")),
                                         runtime::AppHandle{finestra, comandi.stati});
    if (!lib::invoke_handler(comandi.dispatcher, esportazione.request)) return std::nullopt;
    // Waiting for the signal guarantees that the checks made before the dialog have already passed
    // when the caller goes on. A dialog that does not open within 60 seconds yields no value,
    // which the callers report as a failed assertion.
    if (aperto.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        return std::nullopt;
    }
    return esportazione;
}

TEST_F(ExportTest, AnAnalysisStartedWhileTheDialogIsOpenStopsTheExport) {
    const auto id = apri_analizzato();
    const auto finestra = std::make_shared<DialogoTrattenuto>();
    auto esportazione = esporta_a_dialogo_aperto(comandi, id, finestra, cartella / "scelto.pdf");
    ASSERT_TRUE(esportazione) << "no save dialog";

    // Declared outside the block so that it outlives the pending request, and its answer can be
    // awaited once the analysis is free to go on.
    std::optional<prova::RichiestaProva> analisi;
    {
        // Held pending, the analysis marks itself running and waits before its first page.
        const state::PendingRequest trattenuta(*comandi.stato);
        analisi.emplace(comandi.avvia("detect_entities", con_documento(id)));
        const auto scadenza = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The command runs on its own, so the test looks at the session every 5 milliseconds until
        // the state changes. Closing the dialog before that could let the export find the old,
        // ended analysis and write the file.
        for (bool in_corso = false; !in_corso;) {
            ASSERT_LT(std::chrono::steady_clock::now(), scadenza) << "the analysis never started";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            prova::con_sessione(*comandi.stato, id, [&](const state::DocumentSession& sessione) {
                in_corso = sessione.detection_state == state::StatoRilevazione::in_corso;
            });
        }
        // Closed while the analysis is still held back, so the export surely finds it running when
        // it checks again after the dialog. The refusal is the same one given when an analysis
        // runs from the start.
        finestra->chiudi.set_value();
        EXPECT_EQ(errore_di(prova::Comandi::risposta(*esportazione)),
                  errore("rilevazione non ancora conclusa: l'export aspetta", "rilevazione",
                         "rilevazione_non_conclusa"));
    }
    EXPECT_FALSE(fs::exists(cartella / "scelto.pdf"));
    EXPECT_FALSE(ultimo_export(id).has_value());
    // Waits for the released analysis to finish and checks that it succeeded, so that it is not
    // still running when the fixture is taken down.
    json_di(prova::Comandi::risposta(*analisi));
}

// The page that started an export died; the one loaded anew asks what became of it.
TEST_F(ExportTest, APageLoadedAnewLearnsWhetherTheExportItMissedRunsAndWhatItWrote) {
    const auto id = apri_analizzato();
    const auto documento =
        R"({"schermata":"documento","documento":")" + testo::testo_uuid(id) + "\"}";
    // Declares which screen and document the page shows; the resume command is called without
    // parameters and answers from what was declared here.
    ASSERT_EQ(runtime::answer_json(comandi.chiama("ingresso_schermata", documento)), "null");
    // Asks again at every call, as a freshly loaded page would, so each expectation sees the state
    // of that moment.
    const auto ripreso = [&] {
        return json_di(comandi.chiama("ripresa_schermata", "{}"))["documento"];
    };
    EXPECT_EQ(ripreso()["in_esportazione"], false);
    EXPECT_TRUE(ripreso()["ultimo_export"].is_null());

    // Cancelled, the export leaves nothing to tell.
    EXPECT_EQ(runtime::answer_json(esporta(id)), "null");
    EXPECT_EQ(ripreso()["in_esportazione"], false);
    EXPECT_TRUE(ripreso()["ultimo_export"].is_null());

    fs::create_directory(cartella / "Ausgabe");
    const auto finestra = std::make_shared<DialogoTrattenuto>();
    auto esportazione = esporta_a_dialogo_aperto(comandi, id, finestra,
                                                 cartella / "Ausgabe" / "Urteil-geschwärzt.pdf");
    ASSERT_TRUE(esportazione) << "no save dialog";
    EXPECT_EQ(ripreso()["in_esportazione"], true) << "while its save dialog is open";
    finestra->chiudi.set_value();
    // Taking the answer waits for the export to end; asking earlier could still find it running.
    json_di(prova::Comandi::risposta(*esportazione));

    // The expected record is built once and reused: from here on only "invariato" changes, while
    // name and folder stay those of the file written.
    nlohmann::ordered_json scritto;
    scritto["file_name"] = "Urteil-geschwärzt.pdf";
    scritto["directory"] = (cartella / "Ausgabe").string();
    scritto["invariato"] = true;
    const auto dopo = ripreso();
    EXPECT_EQ(dopo["in_esportazione"], false);
    EXPECT_EQ(dopo["ultimo_export"], scritto);

    // A change after the export: the file no longer holds the document as it is now, and going
    // back to what was written makes it hold it again.
    const auto coperture = json_di(
        comandi.chiama("add_redaction",
                       con_documento(id, R"("page":0,"rect":{"x0":10,"y0":10,"x1":90,"y1":40})")));
    scritto["invariato"] = false;
    EXPECT_EQ(ripreso()["ultimo_export"], scritto) << "a covering added";
    // The new covering is expected last in the returned list; its id is needed to take away that
    // one and no other.
    const auto aggiunta = coperture.back()["id"].get<std::string>();
    json_di(comandi.chiama("remove_redaction",
                           con_documento(id, R"("redactionId":")" + aggiunta + "\"")));
    scritto["invariato"] = true;
    // Adding and then removing a covering returns to true, so the answer depends on what the
    // document holds and not on whether it was ever edited.
    EXPECT_EQ(ripreso()["ultimo_export"], scritto) << "the covering taken away again";
    // No covering is added or removed by hand here, yet the file counts as outdated: the switch is
    // part of what is compared.
    json_di(comandi.chiama("set_privacy_massima", con_documento(id, R"("enabled":true)")));
    scritto["invariato"] = false;
    EXPECT_EQ(ripreso()["ultimo_export"], scritto) << "the privacy switch changed";
}

TEST(VerificationErrorTest, EachInspectionFailureHasItsCode) {
    using esportazione::InspectError;
    // An inspection failure becomes a command error of the category "verifica", with a code for
    // each kind.
    EXPECT_EQ(verification_error({InspectError::TooManyPages{}}),
              errore("il PDF contiene troppe pagine per essere rappresentate", "verifica",
                     "verifica_troppe_pagine"));
    auto parziale = errore("il PDF non e' interamente ispezionabile: documento cifrato", "verifica",
                           "verifica_non_ispezionabile");
    // The reason appears twice, inside the message and as a separate parameter, and the comparison
    // covers both.
    parziale.params = {{"reason", "documento cifrato"}};
    EXPECT_EQ(verification_error({InspectError::NotFullyInspectable{"documento cifrato"}}),
              parziale);
    // Only the code is compared here, so the wording built from the path and the detail is left
    // open.
    EXPECT_EQ(verification_error({InspectError::Unreadable{"/x/y.pdf", "fine inattesa"}}).code,
              "verifica_lettura");
}

}  // namespace
}  // namespace velocarta::commands
