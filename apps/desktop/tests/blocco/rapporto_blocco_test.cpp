/*
 * Tests the CSV report of a batch from single cells up to the command that saves it. The data runs
 * from DatiBlocco through batch_report_rows, which settles names and values, to batch_report_text,
 * which makes the bytes, and on to publish_report, which puts them under a free name.
 * write_batch_report joins these steps and records the outcome in dati.rapporto. The last tests
 * send blocco_salva_rapporto to real prepared rows, where the rows are checked against their
 * documents before the file is written.
 */
#include "blocco/rapporto_blocco.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fmt/format.h>

#include "blocco/scrittura_rapporto.hpp"
#include "prova_esportazione.hpp"
#include "support/maschera_file.hpp"
#include "support/pdf_fixture.hpp"
#include "support/sessione_prova.hpp"

namespace velocarta::blocco {
namespace {

namespace fs = std::filesystem;

// Returns the row with the line ending that write_csv_row adds, so expected values have to include
// the CR LF.
std::string riga_csv(std::vector<std::string> celle) {
    std::string testo;
    write_csv_row(testo, celle);
    return testo;
}

TEST(WriteCsvRow, DefusesFormulasAndQuotesWhatWouldSplitTheCell) {
    struct Caso {
        std::string cella;
        std::string_view scritta;
        std::string_view perche;
    };
    // The apostrophe is decided on the first character of the cell, the quotes on its whole
    // content. "=a;b" thus becomes '=a;b and is then quoted as a whole. Quoting first would hide
    // the equals sign behind a quote mark. A leading tab gets the apostrophe but no quotes.
    const Caso casi[] = {
        {"=SUM(A1)", "'=SUM(A1)", "a formula"},
        {"-12", "'-12", "a minus sign starts a formula too"},
        {"+41 44", "'+41 44", "plus"},
        {"@cmd", "'@cmd", "at sign"},
        {"\tx", "'\tx", "a leading tab"},
        {"\rx", "\"'\rx\"", "a leading CR: apostrophe, then quoted for the CR"},
        {"a;b", "\"a;b\"", "the separator"},
        {"a\"b", "\"a\"\"b\"", "a quote, doubled"},
        {"a\nb", "\"a\nb\"", "a line feed"},
        {"=a;b", "\"'=a;b\"", "apostrophe first, then quoted"},
        {"a-b=c", "a-b=c", "signs inside are harmless"},
        {"", "", "empty stays empty"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(riga_csv({caso.cella}), std::string(caso.scritta) + "\r\n") << caso.perche;
    }
    // An empty cell keeps its separator; without it the later cells would move one column to the
    // left.
    EXPECT_EQ(riga_csv({"a", "", "b"}), "a;;b\r\n");
}

// A row as the export or the document screen left it.
RigaBlocco riga(std::uint32_t id, std::string origine, StatoRiga stato) {
    RigaBlocco r;
    r.id = id;
    // The name is taken before `origine` is moved from in the next line; swapping the two would
    // read a moved-from string.
    r.nome = fs::path(origine).filename().string();
    r.origine = std::move(origine);
    r.stato = stato;
    r.pagine = 3;
    return r;
}

// Holds a row for each outcome the full-file test expects, plus two items not taken in. Ids equal
// positions, and a later test changes righe[5], so new rows belong at the end.
DatiBlocco batch_di_prova() {
    DatiBlocco dati;
    dati.selezione_congelata = state::Selezione{{"iban", "telefono"}, true, {}};

    auto esportata = riga(0, "pratiche/Verfuegung.pdf", StatoRiga::esportato);
    esportata.uscita = "Verfuegung-redatto.pdf";
    esportata.verifica = "ok";
    esportata.oscuramenti = 5;
    // The counts add up to the five redactions above: 1 + 1 + 3. Each kind gets its own line in
    // the report, below the line of the document.
    esportata.tipi_esportati = {{"iban", 1}, {"manuale", 1}, {"nome_persona", 3}};
    // A selection stored on the row takes the place of the frozen one in the report. This row
    // differs from the batch in both values, so the expected text shows which one was used.
    esportata.selezione_usata = state::Selezione{{}, false, {}};
    dati.righe.push_back(esportata);

    auto con_avviso = riga(1, "Timbro.pdf", StatoRiga::esportato);
    con_avviso.con_avviso = true;
    con_avviso.motivi = {MotivoRiga::disegnata};
    con_avviso.uscita = "Timbro-redatto.pdf";
    con_avviso.verifica = "ok";
    // Expected as "0" in the report, because a file was produced. Rows without a file leave the
    // cell empty.
    con_avviso.oscuramenti = 0;
    dati.righe.push_back(con_avviso);

    auto ferma = riga(2, "scansione.pdf", StatoRiga::fermo);
    // Given in the opposite order to the expected "senza_testo|ocr": the report has its own order
    // of reasons and does not follow the order of insertion.
    ferma.motivi = {MotivoRiga::ocr, MotivoRiga::senza_testo};
    dati.righe.push_back(ferma);

    auto firmata = riga(3, "firmato.pdf", StatoRiga::errore);
    // The signature goes into the notes column, ahead of the error code: "firmato|export_io".
    firmata.firmato = true;
    firmata.errore = state::CodiceErrore("export_io");
    dati.righe.push_back(firmata);

    // Written but failing its inspection: the file is named, its count is not taken.
    auto non_verificata = riga(4, "=strano.pdf", StatoRiga::errore);
    non_verificata.uscita = "=strano-redatto.pdf";
    non_verificata.verifica = "fallita";
    non_verificata.errore = state::CodiceErrore("export_verifica_fallita");
    // These kinds must not reach the report: the row is expected as a single line with 0
    // redactions.
    non_verificata.tipi_esportati = {{"email", 2}};
    dati.righe.push_back(non_verificata);

    dati.righe.push_back(riga(5, "pronto.pdf", StatoRiga::pronto));

    // The last member ends up in the column for the kind: here the type of file, below the name of
    // the document that the duplicate repeats.
    dati.non_trattati.push_back({"archivio.zip \u203a note.docx",
                                 ingresso::MotivoNonTrattato::tipo_non_supportato, "Word"});
    dati.non_trattati.push_back({"copia.pdf", ingresso::MotivoNonTrattato::doppione, "pronto.pdf"});
    return dati;
}

// The whole file of a batch with every kind of line, byte for byte.
TEST(BatchReportText, WritesEveryRowWithItsKindsThenTheItemsNotTakenIn) {
    const auto dati = batch_di_prova();
    const auto testo = batch_report_text(batch_report_rows(dati, "it"), "it");
    const std::string sel_usata = "privacy_massima=no caselle_disattivate=nessuna";
    const std::string sel_congelata = "privacy_massima=si caselle_disattivate=iban|telefono";
    // Lines for a kind repeat the document, file, outcome and pages but leave verification,
    // selection and notes empty, so those values stand once per document. Both names of
    // "=strano.pdf" get the apostrophe.
    const std::string atteso =
        "\xEF\xBB\xBF"
        "documento;file_prodotto;esito;motivi;tipo;oscuramenti;pagine;verifica;selezione;note\r\n"
        "pratiche/Verfuegung.pdf;Verfuegung-redatto.pdf;esportato;;;5;3;ok;" +
        sel_usata +
        ";\r\n"
        "pratiche/Verfuegung.pdf;Verfuegung-redatto.pdf;esportato;;iban;1;3;;;\r\n"
        "pratiche/Verfuegung.pdf;Verfuegung-redatto.pdf;esportato;;manuale;1;3;;;\r\n"
        "pratiche/Verfuegung.pdf;Verfuegung-redatto.pdf;esportato;;nome_persona;3;3;;;\r\n"
        "Timbro.pdf;Timbro-redatto.pdf;esportato_con_avviso;disegnata;;0;3;ok;" +
        sel_congelata +
        ";\r\n"
        "scansione.pdf;;fermo;senza_testo|ocr;;;3;non_eseguita;" +
        sel_congelata +
        ";\r\n"
        "firmato.pdf;;errore;;;;3;non_eseguita;" +
        sel_congelata +
        ";firmato|export_io\r\n"
        "'=strano.pdf;'=strano-redatto.pdf;errore;;;0;3;fallita;" +
        sel_congelata +
        ";export_verifica_fallita\r\n"
        "pronto.pdf;;pronto_non_esportato;;;;3;non_eseguita;" +
        sel_congelata +
        ";\r\n"
        "archivio.zip \u203a note.docx;;non_trattato;tipo_non_supportato;Word;;;;;\r\n"
        "copia.pdf;;non_trattato;doppione;pronto.pdf;;;;;\r\n";
    EXPECT_EQ(testo, atteso);
}

TEST(BatchReportText, OnlyTheHeaderFollowsTheLanguage) {
    // The language code is matched exactly: "DE" and "de-CH" get the English header.
    const std::pair<std::string_view, std::string_view> casi[] = {
        {"it",
         "documento;file_prodotto;esito;motivi;tipo;oscuramenti;pagine;verifica;selezione;note"},
        {"de",
         "dokument;ausgabedatei;ergebnis;gruende;typ;schwaerzungen;seiten;pruefung;auswahl;"
         "hinweise"},
        {"fr",
         "document;fichier_produit;resultat;motifs;type;caviardages;pages;verification;"
         "selection;notes"},
        {"en",
         "document;output_file;result;reasons;type;redactions;pages;verification;selection;"
         "notes"},
        {"DE",
         "document;output_file;result;reasons;type;redactions;pages;verification;selection;"
         "notes"},
        {"de-CH",
         "document;output_file;result;reasons;type;redactions;pages;verification;"
         "selection;notes"},
    };
    const auto dati = batch_di_prova();
    const auto italiano = batch_report_text(batch_report_rows(dati, "it"), "it");
    // The cut starts at the CR LF that ends the header, so byte order mark, header and `corpo`
    // together make the whole file. The body can be the same in every language because none of
    // these names contains anything to clean; a placeholder would follow the language.
    const auto corpo = italiano.substr(italiano.find("\r\n"));
    for (const auto& [lingua, intestazione] : casi) {
        const auto testo = batch_report_text(batch_report_rows(dati, lingua), lingua);
        EXPECT_EQ(testo, "\xEF\xBB\xBF" + std::string(intestazione) + corpo) << lingua;
    }
}

// Names in the report show no personal data while the file-name box is on: the row's terms of
// every row are cleaned out, a row whose analysis failed shows its number only.
TEST(BatchReportRows, CleansNamesUnlessTheFileNameBoxIsOff) {
    DatiBlocco dati;
    auto nome = riga(0, "pratiche/Urteil Hans Muster.pdf", StatoRiga::pronto);
    nome.termini_nome = {{0, "Hans Muster"}};
    dati.righe.push_back(nome);
    // The id is 6 although the row is second in the list, so the expected "Dokument 007" shows
    // that the number is the id plus one, padded to three digits, and not the position.
    auto fallita = riga(6, "Ricorso.pdf", StatoRiga::fermo);
    fallita.motivi = {MotivoRiga::rilevazione};
    dati.righe.push_back(fallita);
    // This item brings no terms of its own. Its name can be cleaned only with the terms found for
    // the first row.
    dati.non_trattati.push_back(
        {"Hans Muster.docx", ingresso::MotivoNonTrattato::tipo_non_supportato, "Word"});

    // An empty selection has no box switched off, so the cleaning of names is on.
    dati.selezione_congelata = state::Selezione{};
    const auto pulito = batch_report_rows(dati, "de");
    // The rest of the name has to survive: a report that replaced whole names would pass the check
    // for "Muster" alone.
    EXPECT_NE(pulito.righe[0].documento.find("Urteil"), std::string::npos);
    EXPECT_EQ(pulito.righe[0].documento.find("Muster"), std::string::npos)
        << pulito.righe[0].documento;
    EXPECT_EQ(pulito.righe[1].documento, "Dokument 007");
    EXPECT_EQ(pulito.non_trattati[0].origine.find("Muster"), std::string::npos);

    // With "nomi_file" among the boxes switched off, even the row whose analysis failed shows its
    // own name again.
    dati.selezione_congelata = state::Selezione{{"nomi_file"}, false, {}};
    const auto intatto = batch_report_rows(dati, "de");
    EXPECT_EQ(intatto.righe[0].documento, "pratiche/Urteil Hans Muster.pdf");
    EXPECT_EQ(intatto.righe[1].documento, "Ricorso.pdf");
    EXPECT_EQ(intatto.non_trattati[0].origine, "Hans Muster.docx");
}

using prova::voci;

// The first name carries no number and counting starts at 2, so with two names taken the third
// attempt succeeds. The contents are compared as well, since the number of files alone would not
// reveal an overwritten one.
TEST(PublishReport, TakesTheFirstFreeNameAndLeavesEveryOtherFileAlone) {
    const fixture::CartellaTemporanea cartella;
    fixture::scrivi_file(cartella / "rapporto-velocarta.csv", "primo");
    fixture::scrivi_file(cartella / "rapporto-velocarta (2).csv", "secondo");
    const auto nome = publish_report(cartella.percorso(), "terzo");
    ASSERT_TRUE(nome.has_value());
    EXPECT_EQ(*nome, "rapporto-velocarta (3).csv");
    EXPECT_EQ(velocarta::prova::contenuto(cartella / "rapporto-velocarta.csv"), "primo");
    EXPECT_EQ(velocarta::prova::contenuto(cartella / "rapporto-velocarta (2).csv"), "secondo");
    EXPECT_EQ(velocarta::prova::contenuto(cartella / "rapporto-velocarta (3).csv"), "terzo");
    EXPECT_EQ(voci(cartella.percorso()).size(), 3U);
}

// The report is published with the mode any new file of the user's gets under the umask.
TEST(PublishReport, TheReportHasTheModeTheUsersUmaskGives) {
    // A new file asks for 0666 and the umask removes bits: 022 leaves 0644, 077 leaves 0600. A
    // report stuck at 0600 would pass the second case and fail the first.
    const std::pair<mode_t, unsigned> casi[] = {{022, 0644}, {077, 0600}};
    for (const auto& [maschera, atteso] : casi) {
        const fixture::MascheraFile umask(maschera);
        const fixture::CartellaTemporanea cartella;
        const auto nome = publish_report(cartella.percorso(), "testo");
        ASSERT_TRUE(nome.has_value());
        struct stat stato {};
        ASSERT_EQ(::stat((cartella / *nome).c_str(), &stato), 0);
        // The mask drops the file type bits that st_mode also holds.
        EXPECT_EQ(stato.st_mode & 0777, atteso) << "umask " << maschera;
    }
}

TEST(PublishReport, AllNamesTakenLeavesNoTemporaryFile) {
    const fixture::CartellaTemporanea cartella;
    // Takes each name from 1 to NOMI_TENTATI inclusive. An unchanged number of files afterwards
    // proves that the failed attempt left nothing behind.
    for (std::uint32_t n = 1; n <= NOMI_TENTATI; ++n) {
        fixture::scrivi_file(cartella / nome_numerato(STEM_RAPPORTO, n, ESTENSIONE_RAPPORTO), "");
    }
    const auto nome = publish_report(cartella.percorso(), "testo");
    ASSERT_FALSE(nome.has_value());
    EXPECT_EQ(nome.error().codice, std::errc::file_exists);
    EXPECT_EQ(nome.error().testo, "nessun nome libero");
    EXPECT_EQ(voci(cartella.percorso()).size(), NOMI_TENTATI);

    // The same full folder through write_batch_report: the failure shows up as a state in
    // dati.rapporto, which is also filled in when no file could be saved.
    Blocco blocco;
    blocco.dati = batch_di_prova();
    write_batch_report(blocco, "it", cartella.percorso());
    ASSERT_TRUE(blocco.dati.rapporto.has_value());
    EXPECT_EQ(blocco.dati.rapporto->stato, StatoRapporto::non_salvato);
    EXPECT_EQ(voci(cartella.percorso()).size(), NOMI_TENTATI);
}

TEST(WriteBatchReport, RecordsWhetherTheReportStillSaysWhatTheBatchSays) {
    const fixture::CartellaTemporanea cartella;
    Blocco blocco;
    blocco.dati = batch_di_prova();

    write_batch_report(blocco, "it", cartella.percorso());
    ASSERT_TRUE(blocco.dati.rapporto.has_value());
    EXPECT_EQ(blocco.dati.rapporto->stato, StatoRapporto::salvato);
    EXPECT_EQ(blocco.dati.rapporto->nome, "rapporto-velocarta.csv");
    EXPECT_EQ(velocarta::prova::contenuto(cartella / "rapporto-velocarta.csv"),
              batch_report_text(batch_report_rows(blocco.dati, "it"), "it"));

    // A row exported from the document screen while the file was being written.
    write_batch_report(blocco, "it", cartella.percorso(), [&](const fs::path&) {
        const std::lock_guard lock(blocco.mutex);
        blocco.dati.righe[5].stato = StatoRiga::esportato_a_mano;
    });
    // The file is still published, under the second name; the state says that its content is out
    // of date.
    EXPECT_EQ(blocco.dati.rapporto->stato, StatoRapporto::da_risalvare);
    EXPECT_TRUE(fs::exists(cartella / "rapporto-velocarta (2).csv"));

    // The folder does not exist and is not made. The earlier saved report does not soften the
    // result: the state describes the latest attempt.
    write_batch_report(blocco, "it", cartella / "sparita");
    EXPECT_EQ(blocco.dati.rapporto->stato, StatoRapporto::non_salvato);
    EXPECT_EQ(voci(cartella.percorso()).size(), 2U);
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class SalvaRapportoTest : public prova::ProvaEsportazione {};

TEST_F(SalvaRapportoTest, RefusedBeforeAnyExportAndWhileAJobRuns) {
    EXPECT_EQ(codice(comando("blocco_salva_rapporto", R"({"lingua":"it"})")),
              "blocco_nessun_export");
    // With the export folder set, the first reason for refusal is gone, so the next error can come
    // only from the running job.
    blocco_->dati.sottocartella = destinazione();
    blocco_->dati.in_corso = true;
    EXPECT_EQ(codice(comando("blocco_salva_rapporto", R"({"lingua":"it"})")), "blocco_occupato");
    EXPECT_TRUE(voci(destinazione()).empty());
}

// Saved on request: ready rows are compared with their documents first, and every save is a
// new file under the next free name; the view names the last one.
TEST_F(SalvaRapportoTest, RechecksReadyRowsAndPublishesANewFileEachTime) {
    const auto modificata = riga_preparata("modificata.pdf", prova::documento_di_testo());
    const auto chiusa = riga_preparata("chiusa.pdf", prova::documento_di_testo());
    // Stands in for an earlier export, without which the command would be refused.
    blocco_->dati.sottocartella = destinazione();
    {
        // The block releases the session lock before the next call, which works on the same
        // sessions. Removing a redaction makes the review differ from the fingerprint that
        // riga_preparata stored.
        auto sezione = state::lock_sessions_foreground(*stato_);
        sezione.data().find(documento(modificata))->redactions.pop_back();
    }
    state::remove_document_session(*stato_, documento(chiusa));

    const auto primo = riuscito("blocco_salva_rapporto", R"({"lingua":"de"})");
    EXPECT_EQ(primo["rapporto"], "salvato");
    EXPECT_EQ(primo["nome_rapporto"], "rapporto-velocarta.csv");
    // Row ids serve as positions in the JSON list, which works because riga_preparata numbers rows
    // by their index.
    EXPECT_EQ(primo["righe"][modificata]["stato"], "fermo");
    EXPECT_EQ(primo["righe"][modificata]["motivi"], nlohmann::ordered_json::array({"modificato"}));
    // A closed document sends its row back to waiting instead of stopping it with a reason.
    EXPECT_EQ(primo["righe"][chiusa]["stato"], "in_attesa");
    const auto testo = velocarta::prova::contenuto(destinazione() / "rapporto-velocarta.csv");
    EXPECT_TRUE(
        testo.starts_with("\xEF\xBB\xBF"
                          "dokument;ausgabedatei;"));
    EXPECT_NE(testo.find("pratiche/modificata.pdf;;fermo;modificato;"), std::string::npos) << testo;
    // The page count is 0 although preparation had stored the real one: going back to waiting also
    // clears what was known from the document.
    EXPECT_NE(testo.find("pratiche/chiusa.pdf;;in_attesa;;;;0;"), std::string::npos) << testo;

    const auto secondo = riuscito("blocco_salva_rapporto", R"({"lingua":"de"})");
    EXPECT_EQ(secondo["nome_rapporto"], "rapporto-velocarta (2).csv");
    // The second save must leave the first file as it was, byte for byte.
    EXPECT_EQ(velocarta::prova::contenuto(destinazione() / "rapporto-velocarta.csv"), testo);
    // In byte order a space comes before a dot, so the numbered name is listed first.
    EXPECT_EQ(voci(destinazione()),
              (std::vector<std::string>{"rapporto-velocarta (2).csv", "rapporto-velocarta.csv"}));
}

}  // namespace
}  // namespace velocarta::blocco
