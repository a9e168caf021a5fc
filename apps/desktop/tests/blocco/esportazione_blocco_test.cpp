/*
 * Tests the batch export from the request to the files, the row states, the events and the CSV
 * report. Most tests prepare rows from real PDFs and send the blocco_esporta command. Others call
 * the job directly with a hook that runs just before a file is published, which lets them take
 * names, press the stop, end the program or throw at that exact moment. An export makes a new
 * sub-folder, handles the rows in turn with two events for a row it takes up, and ends with the
 * report, even when rows failed or it was stopped.
 */
#include "blocco/esportazione_blocco.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <chrono>
#include <stdexcept>

#include "blocco/comandi_esporta.hpp"
#include "prova_esportazione.hpp"
#include "support/documenti_analisi.hpp"
#include "support/maschera_file.hpp"
#include "support/sessione_prova.hpp"
#include "testo/uuid.hpp"

namespace velocarta::blocco {
namespace {

namespace fs = std::filesystem;
using prova::ProvaEsportazione;
using prova::voci;

constexpr std::string_view ORA = "2026-03-05 0907";
constexpr std::string_view SOTTOCARTELLA = "Velocarta 2026-03-05 0907";

// The two lists are inserted as raw JSON, so a caller passes text such as "[0, 1]" or "null". The
// time is put between quotes here, which lets a test send a malformed one without breaking the
// JSON.
std::string argomenti(std::string_view ids, std::string_view avviso = "[]",
                      std::string_view ora = ORA, std::uint32_t dpi = 72) {
    // fmt reads doubled braces as literal ones. With ids "[0]" and the defaults the text starts
    // with {"ids":[0],"idsAvviso":[],"dpi":72.
    return fmt::format(
        R"({{"ids":{},"idsAvviso":{},"dpi":{},"suffisso":"-redatto","lingua":"it","oraLocale":"{}"}})",
        ids, avviso, dpi, ora);
}

// The same request as argomenti builds, but already typed, for tests that skip the command and its
// parsing to pass their own hook.
RichiestaEsportazione richiesta(std::vector<std::uint32_t> ids,
                                std::vector<std::uint32_t> avviso = {}) {
    return {.ids = std::move(ids),
            .ids_avviso = std::move(avviso),
            .dpi = 72,
            .suffisso = "-redatto",
            .lingua = "it",
            .ora_locale = std::string(ORA)};
}

class EsportazioneTest : public ProvaEsportazione {
  protected:
    fs::path sottocartella(std::string_view nome = SOTTOCARTELLA) const {
        return destinazione() / nome;
    }

    // The job directly, with the test's hook at every publication.
    std::expected<VistaBlocco, ErroreBlocco> esporta(const RichiestaEsportazione& r,
                                                     const PrimaDellaPubblicazione& prima) {
        // The frozen selection is dereferenced without a check, so it must be set before this is
        // called.
        return batch_export_job(*blocco_, *stato_, app_, r, *blocco_->dati.selezione_congelata,
                                prima);
    }

    // A row in the state the checks look at, with no document behind it.
    void riga_finta(StatoRiga stato, std::set<MotivoRiga> motivi = {}) {
        RigaBlocco nuova;
        nuova.id = static_cast<std::uint32_t>(blocco_->dati.righe.size());
        nuova.nome = fmt::format("r{}.pdf", nuova.id);
        nuova.stato = stato;
        nuova.motivi = std::move(motivi);
        // A fresh id that belongs to no session. The row looks prepared, so a refusal in these
        // tests comes from the request or the row's state and not from an absent id.
        nuova.id_documento = testo::nuovo_uuid_v4();
        blocco_->dati.righe.push_back(std::move(nuova));
    }
};

// Every refusal, in the order the checks run: each case would also fail every check after its
// own, so the code shows which ran first. None of them touches a row or makes a folder.
TEST_F(EsportazioneTest, ChecksTheRequestInOrderAndChangesNothing) {
    // The numbers at the right are the row ids used in the argument lists below. Row 2 differs
    // from row 1 only by a second reason, which is what bars it from being exported with a
    // warning.
    riga_finta(StatoRiga::pronto);                                              // 0
    riga_finta(StatoRiga::fermo, {MotivoRiga::disegnata});                      // 1
    riga_finta(StatoRiga::fermo, {MotivoRiga::modulo, MotivoRiga::disegnata});  // 2
    riga_finta(StatoRiga::errore);                                              // 3
    const auto prima = blocco_->dati.righe;

    struct Caso {
        std::string argomenti;
        std::string_view codice;
        std::string_view perche;
    };
    // The first cases mend one fault after another, so the refusal moves on from suffix to
    // resolution to time to rows. The limits 72 and 1200 are both allowed, which shows because
    // those two cases get as far as the time. The cases written out in full are the ones argomenti
    // cannot express, such as a missing idsAvviso.
    const Caso casi[] = {
        {R"({"ids":[0],"dpi":71,"suffisso":"-red acted","lingua":"it","oraLocale":"x"})",
         "suffisso_non_valido", "the suffix before the resolution"},
        {R"({"ids":[0],"dpi":71,"suffisso":"-redatto","lingua":"it","oraLocale":"x"})",
         "dpi_non_valido", "71 below the range"},
        {argomenti("[0]", "[]", "x", 1201), "dpi_non_valido", "1201 above the range"},
        {argomenti("[0]", "[]", "2026-3-05 0907", 72), "blocco_ora_non_valida",
         "72 passes; a month of one digit"},
        {argomenti("[0]", "[]", "2026-03-05 09:07", 1200), "blocco_ora_non_valida",
         "1200 passes; a colon in the time"},
        {argomenti("[0]", "[]", "2026-03-05T0907"), "blocco_ora_non_valida", "a T for the blank"},
        {argomenti("[]", "[]", "2026-13-45 9999"), "blocco_nessun_pronto",
         "digits are not checked for a date; nothing named"},
        {R"({"ids":[],"dpi":72,"suffisso":"-redatto","lingua":"it","oraLocale":"2026-03-05 0907"})",
         "blocco_nessun_pronto", "idsAvviso absent"},
        {argomenti("[]", "null"), "blocco_nessun_pronto", "idsAvviso null"},
        {argomenti("[9]"), "blocco_riga_sconosciuta", "no such row"},
        {argomenti("[0, 0]"), "blocco_riga_non_pronta", "the same id twice"},
        {argomenti("[0]", "[0]"), "blocco_riga_non_pronta", "one id in both lists"},
        {argomenti("[1]"), "blocco_riga_non_pronta", "a stopped row among the ready ones"},
        {argomenti("[0]", "[2]"), "blocco_riga_non_pronta", "a warning row with two reasons"},
        {argomenti("[]", "[3]"), "blocco_riga_non_pronta", "a failed row with a warning"},
        {argomenti("[]", "[9]"), "blocco_riga_sconosciuta", "no such warning row"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.perche);
        const auto risposta = comando("blocco_esporta", caso.argomenti);
        EXPECT_EQ(codice(risposta), caso.codice);
        // One case also pins the wording, which names the refused value and the allowed range.
        if (caso.codice == "dpi_non_valido" && caso.perche.starts_with("71")) {
            EXPECT_EQ(std::get<runtime::ErrorAnswer>(risposta).error.message,
                      "risoluzione non valida: 71 dpi (ammesso 72-1200)");
        }
    }

    // Row 0 is ready and the arguments are valid, so the busy flag is the only thing left to
    // refuse.
    blocco_->dati.in_corso = true;
    EXPECT_EQ(codice(comando("blocco_esporta", argomenti("[0]"))), "blocco_occupato");
    blocco_->dati.in_corso = false;
    // The empty list would give blocco_nessun_pronto, so this answer shows that a missing
    // preparation is noticed before the rows are looked at.
    blocco_->dati.selezione_congelata.reset();
    EXPECT_EQ(codice(comando("blocco_esporta", argomenti("[]"))), "blocco_nessuna_preparazione");
    // The frozen selection is still missing here, so the folder must be checked before the
    // preparation.
    blocco_->dati.cartella.reset();
    EXPECT_EQ(codice(comando("blocco_esporta", argomenti("[]"))), "blocco_nessuna_cartella");

    // The row states and errors are compared with the copy taken before the first request, after
    // all the refusals have run.
    for (std::size_t i = 0; i < prima.size(); ++i) {
        EXPECT_EQ(blocco_->dati.righe[i].stato, prima[i].stato) << i;
        EXPECT_FALSE(blocco_->dati.righe[i].errore.has_value()) << i;
    }
    EXPECT_TRUE(voci(destinazione()).empty());
    EXPECT_TRUE(eventi(EVENTO_RIGA).empty());
}

// A saved selection other than the frozen one is found before the time is even read.
TEST_F(EsportazioneTest, AChangedSelectionResetsTheBatchFirst) {
    const auto id = riga_preparata("a.pdf", prova::documento_di_testo());
    congela({{"iban"}, false, {}});
    // Overwrites the frozen selection directly, so it no longer matches the saved one although the
    // row was not prepared again.
    blocco_->dati.selezione_congelata = state::Selezione{};
    EXPECT_EQ(codice(comando("blocco_esporta", argomenti("[0]", "[]", "x"))),
              "blocco_selezione_cambiata");
    EXPECT_EQ(riga(id).stato, StatoRiga::in_attesa);
    EXPECT_EQ(velocarta::prova::sessioni_aperte(*stato_), 0U);
}

// Two ready rows and a stopped one accepted with its warning, into a sub-folder whose name and
// "(2)" are taken: every file is new, holds pictures only, and each row says how it went. Under
// a umask of 022 the files and the report can be read by a colleague sharing the folder.
TEST_F(EsportazioneTest, ExportsReadyAndWarnedRowsIntoANewSubFolder) {
    // Set for the length of the test. Mode 0666 without the bits of 022 gives the 0644 expected
    // further down, whatever mask the test run was started with.
    const fixture::MascheraFile umask(022);
    const auto a = riga_preparata("Urteil.pdf", prova::documento_di_testo(2));
    const auto b = riga_preparata("Verfuegung.pdf", prova::documento_di_testo());
    const auto c = riga_preparata("Timbro.pdf", velocarta::prova::documento_con_timbro());
    // The rest depends on these states: the first list accepts ready rows only, and the second a
    // stopped row whose single reason is disegnata.
    ASSERT_EQ(riga(a).stato, StatoRiga::pronto);
    ASSERT_EQ(riga(c).stato, StatoRiga::fermo);
    ASSERT_EQ(riga(c).motivi, std::set<MotivoRiga>{MotivoRiga::disegnata});
    fs::create_directory(sottocartella());
    fs::create_directory(sottocartella("Velocarta 2026-03-05 0907 (2)"));
    // A file in the old folder with the very name the export will use. It must keep its content,
    // which shows that the export did not write into an existing folder.
    fixture::scrivi_file(sottocartella() / "Urteil-redatto.pdf", "di un altro export");

    const auto json = riuscito("blocco_esporta", argomenti("[0, 1]", "[2]"));
    const auto cartella = sottocartella("Velocarta 2026-03-05 0907 (3)");
    EXPECT_EQ(json["sottocartella"], "Velocarta 2026-03-05 0907 (3)");
    EXPECT_EQ(json["in_corso"], false);
    EXPECT_EQ(json["rapporto"], "salvato");
    EXPECT_EQ(json["nome_rapporto"], "rapporto-velocarta.csv");
    EXPECT_EQ(velocarta::prova::contenuto(sottocartella() / "Urteil-redatto.pdf"),
              "di un altro export");

    // Both arrays are indexed by row id, which works because a, b and c were prepared in this
    // order and are 0, 1 and 2.
    const std::string uscite[] = {"Urteil-redatto.pdf", "Verfuegung-redatto.pdf",
                                  "Timbro-redatto.pdf"};
    const std::uint32_t pagine[] = {2, 1, 2};
    for (const auto id : {a, b, c}) {
        SCOPED_TRACE(id);
        const auto& vista_riga = json["righe"][id];
        EXPECT_EQ(vista_riga["stato"], "esportato");
        EXPECT_EQ(vista_riga["verifica"], "ok");
        EXPECT_EQ(vista_riga["uscita"], uscite[id]);
        // An exported row gives up its document. The count of open sessions after the loop
        // confirms that the session itself was closed too.
        EXPECT_TRUE(vista_riga["id_documento"].is_null());
        EXPECT_EQ(vista_riga["con_avviso"], id == c);
        const auto& r = riga(id);
        EXPECT_EQ(r.selezione_usata, state::Selezione{});
        ASSERT_TRUE(r.oscuramenti.has_value());
        EXPECT_GT(*r.oscuramenti, 0U);
        // The counts per kind must add up to the row's total, so a redaction that is skipped or
        // counted twice would show here.
        std::uint64_t somma = 0;
        for (const auto& [etichetta, numero] : r.tipi_esportati) somma += numero;
        EXPECT_EQ(somma, *r.oscuramenti);
        struct stat stato_file {};
        ASSERT_EQ(::stat((cartella / uscite[id]).c_str(), &stato_file), 0);
        EXPECT_EQ(stato_file.st_mode & 0777, 0644U);
        prova::atteso_solo_immagini(cartella / uscite[id], pagine[id]);
    }
    EXPECT_EQ(voci(cartella),
              (std::vector<std::string>{"Timbro-redatto.pdf", "Urteil-redatto.pdf",
                                        "Verfuegung-redatto.pdf", "rapporto-velocarta.csv"}));
    EXPECT_EQ(velocarta::prova::sessioni_aperte(*stato_), 0U);

    const auto inviati = eventi(EVENTO_RIGA);
    ASSERT_EQ(inviati.size(), 6U);
    // Two events a row, in request order: i / 2 is the row and an even i its start. For i = 3 that
    // means row 1 and "esportato".
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(inviati[i]["id"], i / 2) << i;
        EXPECT_EQ(inviati[i]["stato"], i % 2 == 0 ? "in_esportazione" : "esportato") << i;
    }
    const auto rapporto = velocarta::prova::contenuto(cartella / "rapporto-velocarta.csv");
    // In the report the warned row has a state of its own, followed by the reason that was
    // accepted. The plain "esportato" in the view tells the two apart only through con_avviso.
    EXPECT_NE(rapporto.find(";Timbro-redatto.pdf;esportato_con_avviso;disegnata;"),
              std::string::npos)
        << rapporto;
}

// With the file-name box off, names are only made safe; two names that differ only in case
// would be one file on a case-insensitive disk, so the second takes the next number.
TEST_F(EsportazioneTest, NamesDifferingInCaseGetTheNextNumber) {
    congela({{"nomi_file"}, false, {}});
    riga_preparata("Brief.pdf", prova::documento_di_testo());
    riga_preparata("brief.pdf", prova::documento_di_testo());
    const auto json = riuscito("blocco_esporta", argomenti("[0, 1]"));
    EXPECT_EQ(json["righe"][0]["uscita"], "Brief-redatto.pdf");
    // The number goes after the suffix and before the extension, and the name keeps its own lower
    // case even though the comparison ignores case.
    EXPECT_EQ(json["righe"][1]["uscita"], "brief-redatto (2).pdf");
    prova::atteso_solo_immagini(sottocartella() / "Brief-redatto.pdf", 1);
    prova::atteso_solo_immagini(sottocartella() / "brief-redatto (2).pdf", 1);
    EXPECT_EQ(riga(1).selezione_usata, (state::Selezione{{"nomi_file"}, false, {}}));
}

// Names taken after the sub-folder was listed: at the publication itself, by a file and by a
// link that leads nowhere. All three stay as they were; the row takes the fourth name.
TEST_F(EsportazioneTest, NamesTakenMeanwhileAreSkippedAndLeftAlone) {
    riga_preparata("Atto.pdf", prova::documento_di_testo());
    std::vector<fs::path> destinazioni;
    const auto esito = esporta(richiesta({0}), [&](const fs::path& destinazione) {
        destinazioni.push_back(destinazione);
        // Only the first publication meets the surprise. The later calls are the job's further
        // attempts, and they must find the names as the first call left them.
        if (destinazioni.size() != 1) return;
        const auto cartella = destinazione.parent_path();
        // At this point the job has already chosen the name, so a listing made earlier cannot
        // protect this file. Publishing has to refuse a name that exists.
        fixture::scrivi_file(destinazione, "preso all'ultimo momento");
        fixture::scrivi_file(cartella / "Atto-redatto (2).pdf", "un altro file");
        // The link's target does not exist, so fs::exists would report this name as free, because
        // it follows links. Only a step that looks at the link itself skips it.
        fs::create_symlink(cartella / "altrove.pdf", cartella / "Atto-redatto (3).pdf");
    });
    ASSERT_TRUE(esito.has_value());
    const auto cartella = sottocartella();
    EXPECT_EQ(riga(0).stato, StatoRiga::esportato);
    EXPECT_EQ(riga(0).uscita, "Atto-redatto (4).pdf");
    EXPECT_EQ(destinazioni.front(), cartella / "Atto-redatto.pdf");
    EXPECT_EQ(velocarta::prova::contenuto(cartella / "Atto-redatto.pdf"),
              "preso all'ultimo momento");
    EXPECT_EQ(velocarta::prova::contenuto(cartella / "Atto-redatto (2).pdf"), "un altro file");
    EXPECT_EQ(fs::read_symlink(cartella / "Atto-redatto (3).pdf"), cartella / "altrove.pdf");
    // If the export had written through the link, its target would exist now.
    EXPECT_FALSE(fs::exists(cartella / "altrove.pdf"));
    prova::atteso_solo_immagini(cartella / "Atto-redatto (4).pdf", 1);
    // The attempts that lost their name must not leave temporary files behind.
    for (const auto& nome : voci(cartella)) EXPECT_FALSE(nome.ends_with(".part")) << nome;
}

TEST_F(EsportazioneTest, NoFreeNameFailsTheRowWithExportIo) {
    const auto id = riga_preparata("Atto.pdf", prova::documento_di_testo());
    const auto esito = esporta(richiesta({0}), [&](const fs::path& destinazione) {
        // Acts on the first PDF only. Once the names are filled the destination exists, and a
        // publication with another extension, such as the report's, is left alone.
        if (destinazione.extension() != ".pdf" || fs::exists(destinazione)) return;
        // Takes as many numbered names as the job is willing to try, so no attempt can succeed.
        // The loop uses the job's own limit and naming function and therefore follows them if they
        // change.
        for (std::uint32_t n = 1; n <= NOMI_TENTATI; ++n) {
            fixture::scrivi_file(
                destinazione.parent_path() / nome_numerato("Atto-redatto", n, "pdf"), "");
        }
    });
    ASSERT_TRUE(esito.has_value());
    EXPECT_EQ(riga(id).stato, StatoRiga::errore);
    EXPECT_EQ(riga(id).errore, "export_io");
    EXPECT_FALSE(riga(id).uscita.has_value());
    // The failed row keeps its session, unlike an exported one, so the user can still open the
    // document.
    EXPECT_EQ(velocarta::prova::sessioni_aperte(*stato_), 1U);
    EXPECT_EQ(voci(sottocartella()).size(), NOMI_TENTATI + 1);  // and the report
    EXPECT_EQ(blocco_->dati.rapporto->stato, StatoRapporto::salvato);
}

// Each row is checked against its document just before its file is written. A row that fails
// keeps its document open for another look and stops none of the others.
TEST_F(EsportazioneTest, RowsChangedSincePreparationFailAndTheOthersGoOn) {
    const auto modificata = riga_preparata("modificata.pdf", prova::documento_di_testo());
    const auto buona = riga_preparata("buona.pdf", prova::documento_di_testo());
    const auto sostituita = riga_preparata("sostituita.pdf", prova::documento_di_testo());
    const auto chiusa = riga_preparata("chiusa.pdf", prova::documento_di_testo());
    const auto spenta = riga_preparata("spenta.pdf", prova::documento_di_testo());
    const auto non_conclusa = riga_preparata("non_conclusa.pdf", prova::documento_di_testo());
    const auto collegata = riga_preparata("collegata.pdf", prova::documento_di_testo());
    {
        // The lock ends with this block, before the command runs and needs the sessions itself.
        // Each of the three edits affects a different thing: the redactions, the switched-off
        // boxes and the state of the detection.
        auto sezione = state::lock_sessions_foreground(*stato_);
        auto& dati = sezione.data();
        dati.find(documento(modificata))->redactions.pop_back();
        dati.find(documento(spenta))->disabled_boxes.insert("IBAN");
        dati.find(documento(non_conclusa))->detection_state = state::StatoRilevazione::in_corso;
    }
    // The session still holds the one-page document while the file on disk now has two pages, so
    // the mismatch can only be found by looking at the file again.
    fixture::scrivi_file(riga(sostituita).percorso, prova::documento_di_testo(2));
    state::remove_document_session(*stato_, documento(chiusa));
    // The same bytes, but another file behind a link where the intake read the row's own.
    const auto percorso_collegata = riga(collegata).percorso;
    fs::rename(percorso_collegata, cartella_ / "via.pdf");
    fs::copy_file(cartella_ / "via.pdf", cartella_ / "copia.pdf");
    // The content is identical, so comparing bytes would not notice the swap. The row must fail
    // because its path now leads through a link to another file.
    fs::create_symlink(cartella_ / "copia.pdf", percorso_collegata);

    const auto json = riuscito("blocco_esporta", argomenti("[0, 1, 2, 3, 4, 5, 6]"));
    // A changed session and a changed file are told apart: the first gives blocco_non_piu_pronto
    // and the second originale_cambiato. A closed session and an unfinished detection have codes
    // of their own.
    const std::pair<std::uint32_t, std::string_view> attesi[] = {
        {modificata, "blocco_non_piu_pronto"},      {sostituita, "originale_cambiato"},
        {chiusa, "documento_sconosciuto"},          {spenta, "blocco_non_piu_pronto"},
        {non_conclusa, "rilevazione_non_conclusa"}, {collegata, "originale_cambiato"},
    };
    for (const auto& [id, codice_atteso] : attesi) {
        SCOPED_TRACE(id);
        EXPECT_EQ(json["righe"][id]["stato"], "errore");
        EXPECT_EQ(json["righe"][id]["errore"], codice_atteso);
        EXPECT_TRUE(json["righe"][id]["uscita"].is_null());
        EXPECT_EQ(json["righe"][id]["verifica"], "non_eseguita");
    }
    EXPECT_EQ(json["righe"][buona]["stato"], "esportato");
    // Seven sessions were opened. One was closed by the test and one by the successful export,
    // which leaves five.
    EXPECT_EQ(velocarta::prova::sessioni_aperte(*stato_),
              5U);  // the failed rows' but the closed one
    EXPECT_EQ(voci(sottocartella()),
              (std::vector<std::string>{"buona-redatto.pdf", "rapporto-velocarta.csv"}));
    // Seven rows with two events each: a row that fails its check still announces its start before
    // its error.
    EXPECT_EQ(eventi(EVENTO_RIGA).size(), 14U);
}

// The issue's own case: esportato, errore, esportato, two events a row, and the report.
TEST_F(EsportazioneTest, AFailingMiddleRowStopsNeitherTheOthersNorTheReport) {
    riga_preparata("uno.pdf", prova::documento_di_testo());
    riga_preparata("due.pdf", prova::documento_di_testo());
    riga_preparata("tre.pdf", prova::documento_di_testo());
    // Replaces the file after the preparation with text that is not a PDF. The row fails with
    // originale_cambiato, as the report line below shows, and not with an error from reading the
    // PDF.
    fixture::scrivi_file(riga(1).percorso, "sostituito");
    const auto json = riuscito("blocco_esporta", argomenti("[0, 1, 2]"));
    std::vector<std::string> stati;
    for (const auto& r : json["righe"]) stati.push_back(r["stato"]);
    EXPECT_EQ(stati, (std::vector<std::string>{"esportato", "errore", "esportato"}));
    std::vector<std::string> inviati;
    for (const auto& e : eventi(EVENTO_RIGA)) {
        inviati.push_back(fmt::format("{} {}", e["id"].get<int>(), e["stato"].get<std::string>()));
    }
    EXPECT_EQ(inviati,
              (std::vector<std::string>{"0 in_esportazione", "0 esportato", "1 in_esportazione",
                                        "1 errore", "2 in_esportazione", "2 esportato"}));
    const auto rapporto = velocarta::prova::contenuto(sottocartella() / "rapporto-velocarta.csv");
    // The empty field after the path is the output name, which a failed row does not have. Its
    // error code stands last, and the line ends with a carriage return and a line feed.
    EXPECT_NE(
        rapporto.find("pratiche/due.pdf;;errore;;;;1;non_eseguita;"
                      "privacy_massima=no caselle_disattivate=nessuna;originale_cambiato\r\n"),
        std::string::npos)
        << rapporto;
    EXPECT_EQ(json["rapporto"], "salvato");
}

// The stop pressed while a document is written ends the export after it: its file is whole, the
// rows not reached stay ready and the report names them so. A stop pressed before an export is
// not for it: the next export takes the rest into a new sub-folder.
TEST_F(EsportazioneTest, TheStopEndsTheExportAfterItsCurrentDocument) {
    riga_preparata("uno.pdf", prova::documento_di_testo());
    riga_preparata("due.pdf", prova::documento_di_testo());
    riga_preparata("tre.pdf", prova::documento_di_testo());
    const auto esito = esporta(richiesta({0, 1, 2}), [&](const fs::path& destinazione) {
        // Limits the stop to PDF publications. It is pressed from inside the job, so the first
        // document is already under way when the request arrives.
        if (destinazione.extension() == ".pdf") {
            EXPECT_EQ(json_di(comando("blocco_ferma")), nullptr);
        }
    });
    ASSERT_TRUE(esito.has_value());
    EXPECT_EQ(riga(0).stato, StatoRiga::esportato);
    EXPECT_EQ(riga(1).stato, StatoRiga::pronto);
    EXPECT_EQ(riga(2).stato, StatoRiga::pronto);
    EXPECT_FALSE(riga(1).errore.has_value());
    // One of the three requested rows was exported and the value is 1. An export that runs to its
    // end has null here, as the second half of this test shows.
    EXPECT_EQ(esito->export_fermato, 1U);
    EXPECT_EQ(serialize_batch_view(*esito)["export_fermato"], 1);
    EXPECT_EQ(voci(sottocartella()),
              (std::vector<std::string>{"rapporto-velocarta.csv", "uno-redatto.pdf"}));
    prova::atteso_solo_immagini(sottocartella() / "uno-redatto.pdf", 1);
    const auto rapporto = velocarta::prova::contenuto(sottocartella() / "rapporto-velocarta.csv");
    EXPECT_NE(rapporto.find(";uno-redatto.pdf;esportato;"), std::string::npos) << rapporto;
    EXPECT_NE(rapporto.find("pratiche/due.pdf;;pronto_non_esportato;"), std::string::npos)
        << rapporto;
    EXPECT_NE(rapporto.find("pratiche/tre.pdf;;pronto_non_esportato;"), std::string::npos)
        << rapporto;

    // Pressed while nothing runs. If the request were remembered, the export on the next line
    // would stop before reaching both rows.
    EXPECT_EQ(json_di(comando("blocco_ferma")), nullptr);
    const auto json = riuscito("blocco_esporta", argomenti("[1, 2]"));
    EXPECT_EQ(json["sottocartella"], "Velocarta 2026-03-05 0907 (2)");
    EXPECT_EQ(json["export_fermato"], nullptr);
    EXPECT_EQ(json["righe"][1]["stato"], "esportato");
    EXPECT_EQ(json["righe"][2]["stato"], "esportato");
}

// The program ends in the middle of the export: the document under way leaves no file, the rows
// after it are not taken, and the report of the finished files is written before the export
// lets the program go.
TEST_F(EsportazioneTest, TheProgramsEndStopsTheExportAndLeavesOnlyWholeFilesWithTheirReport) {
    riga_preparata("uno.pdf", prova::documento_di_testo());
    riga_preparata("due.pdf", prova::documento_di_testo());
    riga_preparata("tre.pdf", prova::documento_di_testo());
    int pubblicazioni = 0;
    const auto esito = esporta(richiesta({0, 1, 2}), [&](const fs::path& destinazione) {
        // The extension is tested first, so the counter counts PDFs only and the code below runs
        // at the second one, when uno.pdf is finished and due.pdf is about to be published.
        if (destinazione.extension() != ".pdf" || ++pubblicazioni != 2) return;
        EXPECT_TRUE(stato_->esportazioni.in_corso());
        // A wait of zero asks for the end and returns at once. The hook is called by the export
        // itself, so waiting here for the export to finish would hold up the very thing being
        // waited for.
        EXPECT_FALSE(stato_->esportazioni.termina(std::chrono::milliseconds(0)))
            << "the export is still under way";
    });
    ASSERT_TRUE(esito.has_value());
    EXPECT_FALSE(stato_->esportazioni.in_corso());
    EXPECT_EQ(riga(0).stato, StatoRiga::esportato);
    // The interrupted row goes back to ready without an error, because nothing was wrong with its
    // document. This differs from a job that breaks off, which marks its row as failed.
    EXPECT_EQ(riga(1).stato, StatoRiga::pronto);
    EXPECT_FALSE(riga(1).errore.has_value());
    EXPECT_EQ(riga(2).stato, StatoRiga::pronto);
    EXPECT_EQ(esito->export_fermato, 1U);
    EXPECT_EQ(voci(sottocartella()),
              (std::vector<std::string>{"rapporto-velocarta.csv", "uno-redatto.pdf"}));
    EXPECT_EQ(blocco_->dati.rapporto->stato, StatoRapporto::salvato);
    // The stop stays asked: an export after it writes nothing.
    const auto dopo = riuscito("blocco_esporta", argomenti("[1]"));
    // The command still succeeds and still makes a folder with a report, but the row is not taken.
    EXPECT_EQ(dopo["righe"][1]["stato"], "pronto");
    EXPECT_EQ(voci(sottocartella("Velocarta 2026-03-05 0907 (2)")),
              std::vector<std::string>{"rapporto-velocarta.csv"});
}

TEST_F(EsportazioneTest, TheSubFolderCannotBeMadeAndNoRowChanges) {
    riga_preparata("a.pdf", prova::documento_di_testo());
    // The parent folder is missing too, and the export does not create it.
    blocco_->dati.cartella = destinazione() / "non esiste";
    EXPECT_EQ(codice(comando("blocco_esporta", argomenti("[0]"))), "blocco_sottocartella");
    EXPECT_EQ(riga(0).stato, StatoRiga::pronto);
    // The batch must be free again after this refusal, or the user could not choose another folder
    // and retry.
    EXPECT_FALSE(blocco_->dati.in_corso);
    EXPECT_TRUE(eventi(EVENTO_RIGA).empty());
}

// A failure inside the job (here thrown by the hook while the row is in export) leaves the
// batch free and the row failed, and the answer says the job broke off.
TEST_F(EsportazioneTest, AJobThatBreaksOffLeavesTheBatchRepaired) {
    riga_preparata("a.pdf", prova::documento_di_testo());
    // Calls the outer function rather than the job, because that is where an exception becomes an
    // answer. The exception's text is appended to the message, giving "esportazione interrotta:
    // guasto".
    const auto esito = run_batch_export(
        *blocco_, *stato_, app_, richiesta({0}), *blocco_->dati.selezione_congelata,
        [](const fs::path&) { throw std::runtime_error("guasto"); });
    ASSERT_FALSE(esito.has_value());
    EXPECT_EQ(
        esito.error(),
        (state::ErroreComando{"esportazione interrotta: guasto", "blocco", "errore_pdfium", {}}));
    EXPECT_FALSE(blocco_->dati.in_corso);
    // The exception left the row in export, and the repair turns that state into an error with
    // export_io, the same outcome recover_batch_after_failure gives such a row.
    EXPECT_EQ(riga(0).stato, StatoRiga::errore);
    EXPECT_EQ(riga(0).errore, "export_io");
}

}  // namespace
}  // namespace velocarta::blocco
