// The whole flow in the real window, end to end, with the real PDFium and Tesseract: a document
// from opening to a verified export, and a batch from choosing its files to its preparation and
// the export by hand of the document that waited for its password. The file dialogs are answered
// with the keyboard as a user answers them. The exports are read back with poppler and Tesseract,
// never with the engine that wrote them.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "finestra/ambiente_finestra.hpp"
#include "finestra/copioni_pagina.hpp"
#include "finestra/dialogo_gtk.hpp"
#include "finestra/finestra_x11.hpp"
#include "finestra/processo.hpp"
#include "finestra/schermate.hpp"
#include "finestra/webdriver.hpp"
#include "support/documenti_analisi.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::prova {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Reads the export report from the page. The children of the first summary come as label, value,
// label, value, so voci[0] is "File" and voci[1] the file's name; the tests depend on that order.
const char* const REPORT = R"js({
    titolo: document.querySelector(".modale-report h2")?.textContent.trim(),
    voci: [...document.querySelectorAll(".modale-report .export-summary")[0].children].map((e) => e.textContent.trim()),
})js";

// Tesseract on one thread: its OpenMP threads crawl on a loaded machine.
std::string esegui_e_leggi(const AmbienteFinestra& ambiente,
                           const std::vector<std::string>& comando) {
    Processo processo(comando, ambiente.ambiente({"OMP_THREAD_LIMIT=1"}));
    // The process has to end before its lines are read, or the text could be cut short. The exit
    // code is not looked at: the callers judge the text itself.
    processo.fine(ATTESA_LUNGA);
    std::string testo;
    // Puts a line break back after each line, so words on neighbouring lines do not run together.
    for (const auto& riga : processo.righe()) testo += riga + "\n";
    return testo;
}

// What Tesseract reads on each page of `pdf`, rendered by poppler at 200 dpi; blanks dropped,
// capitals only and the letter O read as the digit it resembles, so that digit groups compare.
std::vector<std::string> letto_da_ocr(const AmbienteFinestra& ambiente, const fs::path& pdf) {
    // `radice` is the beginning of a file name, not a folder: pdftoppm adds a dash, the page
    // number and the extension to it. Only its parent folder has to exist.
    const auto radice = ambiente.cartella() / "tmp" / "ocr";
    fs::create_directories(radice.parent_path());
    Processo rendi({"pdftoppm", "-r", "200", "-gray", pdf.string(), radice.string()},
                   ambiente.ambiente());
    EXPECT_EQ(rendi.fine(ATTESA_LUNGA), 0);
    std::vector<fs::path> pagine;
    for (const auto& voce : fs::directory_iterator(radice.parent_path())) {
        // The folder can hold other files, so only the names that begin with the prefix count as
        // pages. Images left by an earlier call in the same environment would be counted too.
        if (voce.path().filename().string().starts_with("ocr")) pagine.push_back(voce.path());
    }
    // A directory is listed in no particular order. pdftoppm pads the page numbers to one width,
    // so sorting by name gives the order of the pages, with 02 before 10, and the result's index
    // is the page's index.
    std::ranges::sort(pagine);
    std::vector<std::string> letti;
    for (const auto& pagina : pagine) {
        std::string testo =
            esegui_e_leggi(ambiente, {"tesseract", pagina.string(), "-", "-l", "deu"});
        std::string compatto;
        // The character is unsigned because isspace and toupper are undefined for negative values,
        // which the bytes of an umlaut would be in a signed char.
        for (const unsigned char c : testo) {
            if (std::isspace(c)) continue;
            const char maiuscola = static_cast<char>(std::toupper(c));
            // A group read as "oo76" becomes "0076", the same as one read correctly. A letter O in
            // a real word becomes 0 as well.
            compatto += maiuscola == 'O' ? '0' : maiuscola;
        }
        letti.push_back(compatto);
    }
    return letti;
}

// Opens a two-page document given on the command line, rejects one finding, covers by hand a line
// that is not among the expected findings, and exports. The exported file is then judged twice:
// pdftotext must find no text in it, and OCR must read what was left visible and miss what was
// covered. Each step waits for its effect on the page before the next one begins.
TEST(Flusso, ExportsADocumentWithARejectedFindingAndACoveringAndReadsItBack) {
    AmbienteFinestra ambiente;
    const auto atto = ambiente.cartella() / "home" / "Verfuegung 2024-117.pdf";
    // Every line here has a part in the checks below or gives the analysis something to find. The
    // y coordinate falls down the page, so "Kennwort Zabaione" at 500 stands well apart from the
    // lines above it and can be covered alone. The file has to exist before the session starts,
    // since the program gets its path as an argument.
    fixture::scrivi_file(
        atto, fixture::pdf_semplice({
                  {.contenuto = fixture::testo_latino(72, 760, "Bezirksgericht Zürich") +
                                fixture::testo_in(72, 720, "Herr Hans Muster") +
                                fixture::testo_in(72, 704, "Bahnhofstrasse 12") +
                                fixture::testo_latino(72, 688, "8001 Zürich") +
                                fixture::testo_in(72, 640, "IBAN CH66 0076 2011 6238 5295 8") +
                                fixture::testo_in(72, 500, "Kennwort Zabaione")},
                  {.contenuto = fixture::testo_in(72, 760, "AHV-Nr. 756.3047.5009.62") +
                                fixture::testo_in(72, 700, "Seite zwei")},
              }));
    auto sessione = SessioneWebDriver::avvia(ambiente, {}, {VELOCARTA_ESEGUIBILE, {atto.string()}});
    ASSERT_TRUE(sessione) << sessione.error();
    auto& s = **sessione;
    // The language is set first because the later steps find buttons by their Italian labels and
    // compare Italian texts.
    ASSERT_TRUE(s.esegui(SCEGLI_ITALIANO));

    // One finding in the list is not enough, as more may follow: the progress row and the page's
    // status must be gone too. Only then are the texts of the findings read, as a JSON array.
    const auto analizzato = s.esegui(attendi_in_pagina(
        "document.querySelector('.voce-entita') && !document.querySelector('.riga-avanzamento')"
        " && !document.querySelector('.stato-pagina')",
        "[...document.querySelectorAll('.voce-entita')].map((v) => v.textContent.trim())"));
    ASSERT_TRUE(analizzato) << analizzato.error();
    // The whole list is searched as one string, so neither the order of the findings nor the words
    // around a value matter. A fragment such as "CH66" is enough to recognise the IBAN.
    const std::string trovate = analizzato->dump();
    for (const auto* valore : {"Muster", "Bahnhofstrasse", "CH66", "756.3047.5009.62"}) {
        EXPECT_NE(trovate.find(valore), std::string::npos) << valore << " in " << trovate;
    }

    // The IBAN's box in the review panel, unticked as a user unticks it.
    const auto rifiutata = s.esegui(R"js(
        const voce = [...document.querySelectorAll(".voce-entita")].find((v) => v.textContent.includes("CH66"));
        voce.querySelector("input").click();
        return true;
    )js");
    ASSERT_TRUE(rifiutata) << rifiutata.error();
    // Waits until the page shows the finding as uncovered, so that the rejection has taken effect
    // before the area is drawn and the export begins.
    ASSERT_TRUE(s.esegui(attendi_in_pagina("document.querySelector('.entita-scoperta')")));

    // Area mode by its key, then a drag over the line of the password word.
    const auto disegnata = s.esegui(disegna_area(0.1, 0.38, 0.5, 0.42));
    ASSERT_TRUE(disegnata) << disegnata.error();
    ASSERT_TRUE(s.esegui(attendi_in_pagina("document.querySelector('.copertura.manuale')")));
    ASSERT_TRUE(s.esegui(R"js(
        document.body.dispatchEvent(new KeyboardEvent("keydown", {key: "Escape", bubbles: true}));
        return true;
    )js"));
    conserva(s, ambiente, "flusso-documento");

    // The title is compared whole, so it must be exactly this one. The window's id then goes to
    // the wait for the dialog.
    const auto principale = trova_finestra(ambiente.display(), "Velocarta");
    ASSERT_TRUE(principale);
    ASSERT_TRUE(s.esegui(clicca_bottone("Esporta…", ".barra")));
    // The save dialog opens in the document's folder with the proposed name: Return saves.
    const auto dialogo = DialogoGtk::attendi(ambiente, principale->id);
    ASSERT_TRUE(dialogo) << dialogo.error();
    ASSERT_TRUE(dialogo->conferma()) << dialogo->errore();

    // The error bar ends the wait as well, so a failed export does not have to use up the whole
    // waiting time before the test fails.
    const auto report = s.esegui(attendi_in_pagina(
        "document.querySelector('.modale-report') || document.querySelector('.barra-errore')",
        REPORT));
    ASSERT_TRUE(report) << report.error();
    EXPECT_EQ((*report)["titolo"], "PDF esportato") << *report;
    const auto voci = (*report)["voci"];
    // Four pairs of label and value make eight entries. This is an ASSERT because the lines below
    // index into the list; the values sit at the odd positions.
    ASSERT_EQ(voci.size(), 8U) << *report;
    EXPECT_EQ(voci[0], "File");
    EXPECT_EQ(voci[1], "Verfuegung 2024-117-redatto.pdf");
    EXPECT_EQ(voci[3], (ambiente.cartella() / "home").string());
    EXPECT_EQ(voci[5], "2");
    conserva(s, ambiente, "flusso-report");

    // The proposed name is the document's own with "-redatto" before the extension, in the same
    // folder.
    const auto esportato = ambiente.cartella() / "home" / "Verfuegung 2024-117-redatto.pdf";
    ASSERT_TRUE(fs::exists(esportato));
    // No text at all: every page is an image.
    std::string testo = esegui_e_leggi(ambiente, {"pdftotext", esportato.string(), "-"});
    // pdftotext ends each page with a form feed, so two pages without text still print two of
    // them. With all blanks dropped, what is left must be empty.
    std::erase_if(testo, [](unsigned char c) { return std::isspace(c) || c == '\f'; });
    EXPECT_EQ(testo, "");
    const auto letto = letto_da_ocr(ambiente, esportato);
    ASSERT_EQ(letto.size(), 2U);
    // A word missing from the reading proves a covering only if the page can be read at all, so a
    // heading that stays visible is looked for first.
    EXPECT_NE(letto[0].find("BEZIRKSGERICHT"), std::string::npos) << letto[0];
    EXPECT_NE(letto[0].find("CH66"), std::string::npos)
        << "the rejected IBAN stays readable: " << letto[0];
    // With the blanks gone, "6238 5295" reads "62385295": finding it shows that the middle of the
    // IBAN is visible too, not just its beginning.
    EXPECT_NE(letto[0].find("62385295"), std::string::npos) << letto[0];
    for (const auto* coperto : {"MUSTER", "BAHNHOFSTRASSE", "ZABAI"}) {
        EXPECT_EQ(letto[0].find(coperto), std::string::npos) << coperto << " in " << letto[0];
    }
    // The second page gets the same pair of checks: its plain line must be readable, and a group
    // from the middle of the AHV number must not.
    EXPECT_NE(letto[1].find("SEITE"), std::string::npos) << letto[1];
    EXPECT_EQ(letto[1].find("3047"), std::string::npos) << letto[1];
}

// A text page with a greeting and a name, nothing the batch stops for.
std::string lettera(const char* destinatario) {
    // The three lines form the content of a single page, and the recipient is the only one that
    // differs between the letters.
    return fixture::pdf_semplice(
        {{.contenuto = fixture::testo_in(72, 760, "Sehr geehrte Damen") +
                       fixture::testo_in(72, 730, destinatario) +
                       fixture::testo_in(72, 700, "Freundliche Gruesse")}});
}

// One row of the batch table as the page shows it. `nome` keeps the whole text of the name cell,
// origin included, while righe_di uses the bare file name as the key.
struct RigaVista {
    std::string nome;
    std::string stato;
    std::string dettagli;
};

// Gives one object for each table row, with the fields righe_di expects. The state comes from the
// row's data attribute, so it does not depend on the language; the details are the visible text. A
// row without the name or details cell would make the script fail.
const char* const RIGHE = R"js(
    [...document.querySelectorAll(".tabella-blocco tr")].map((r) => ({
        nome: r.querySelector(".nome-riga").textContent.trim(),
        stato: r.dataset.stato,
        dettagli: r.querySelector(".dettagli-riga").textContent.trim(),
    }))
)js";

// Turns the array from RIGHE into a map, so that the checks do not depend on the order of the
// rows. Of two rows with the same file name the later one would replace the earlier.
std::map<std::string, RigaVista> righe_di(const json& elenco) {
    std::map<std::string, RigaVista> righe;
    for (const auto& r : elenco) {
        // The name cell adds " · " and the origin when the file came from elsewhere.
        const std::string nome = r["nome"];
        // "Brief A.pdf · Eingang" gets the key "Brief A.pdf". Without the separator find gives
        // npos and substr keeps the whole name.
        righe[nome.substr(0, nome.find(" · "))] = {nome, r["stato"], r["dettagli"]};
    }
    return righe;
}

// Builds a batch of four files with known outcomes: two letters that become ready, one file that
// stops for its password and one scan that stops to be looked at. The protected one is then
// exported from the document screen, and the batch must remember this when it is opened again. The
// batch export at the end must write the two ready documents alone, with a report that names all
// four.
TEST(Flusso, PreparesABatchExportsTheProtectedOneByHandThenTheRestAsABatch) {
    AmbienteFinestra ambiente;
    const auto entrata = ambiente.cartella() / "home" / "Eingang";
    fs::create_directories(entrata);
    fixture::scrivi_file(entrata / "Brief A.pdf", lettera("Herr Peter Keller"));
    fixture::scrivi_file(entrata / "Brief B.pdf", lettera("Frau Anna Brunner"));
    // The readable original is written outside "Eingang", so the folder the batch is chosen from
    // holds just the encrypted copy.
    const auto chiaro = ambiente.cartella() / "tmp" / "chiaro.pdf";
    fixture::scrivi_file(chiaro, lettera("Herr Marco Rossi"));
    // qpdf takes the user password, the owner password and the key length in this order; here both
    // passwords are the same. The encrypted file exists only once the process has ended well,
    // hence the ASSERT after it.
    Processo cifra({"qpdf", "--encrypt", "segreto", "segreto", "256", "--", chiaro.string(),
                    (entrata / "Geschuetzt.pdf").string()},
                   ambiente.ambiente());
    ASSERT_EQ(cifra.fine(), 0);
    {
        // The page is made with the builder, and pdf_semplice then receives both, the builder by
        // move. The block ends the builder's life there, so nothing below can use it after the
        // move.
        auto costruttore = costruttore_documento();
        auto pagina = pagina_scansionata(
            costruttore, righe_di_testo({"Verfuegung vom 3. Mai 2024", "Herr Luca Bernasconi",
                                         "Via Cantonale 4", "6900 Lugano"}));
        fixture::scrivi_file(entrata / "Scan.pdf",
                             fixture::pdf_semplice({pagina}, "", std::move(costruttore)));
    }

    // The program starts without a file this time: the documents come in through the batch window.
    auto sessione = SessioneWebDriver::avvia(ambiente, {}, {VELOCARTA_ESEGUIBILE, {}});
    ASSERT_TRUE(sessione) << sessione.error();
    auto& s = **sessione;
    ASSERT_TRUE(s.esegui(SCEGLI_ITALIANO));
    const auto principale = trova_finestra(ambiente.display(), "Velocarta");
    ASSERT_TRUE(principale);

    ASSERT_TRUE(s.esegui(clicca_bottone("Più documenti…", ".barra")));
    ASSERT_TRUE(s.esegui(attendi_in_pagina("document.querySelector('.modale-blocco')")));
    // The first file makes the batch, each other one is added to it. The file dialog is
    // answered with the file's path typed into its location entry.
    std::vector<unsigned long> risposti;
    // Presses a button that opens the file dialog and answers it with a path. `risposti` gathers
    // the ids of the dialogs already answered and goes to each wait, so that a new dialog can be
    // told from them. An ASSERT that fails in here leaves the lambda, not the test.
    const auto scegli = [&](const std::string& bottone, const fs::path& file) {
        ASSERT_TRUE(s.esegui(clicca_bottone(bottone, ".modale-blocco")));
        const auto dialogo = DialogoGtk::attendi(ambiente, principale->id, risposti);
        ASSERT_TRUE(dialogo) << dialogo.error();
        risposti.push_back(dialogo->id());
        ASSERT_TRUE(dialogo->scegli_file(file.string())) << dialogo->errore();
    };
    // Each intake is done, its row in the table, before the next one starts.
    const auto righe_presenti = [&](int quante) {
        // The row count must match exactly and the status note must be gone: a row may be in the
        // table while the page still reports work.
        return s.esegui(attendi_in_pagina(
            "document.querySelectorAll('.tabella-blocco tr').length === " + std::to_string(quante) +
            " && !document.querySelector('.nota-barra[role=status]')"));
    };
    scegli("Scegli i documenti…", entrata / "Brief A.pdf");
    // The number of rows the table must show before the next file is added: 1 before "Brief
    // B.pdf", 2 before "Geschuetzt.pdf", 3 before "Scan.pdf". The fourth row is waited for after
    // the loop.
    int attese = 1;
    for (const auto* nome : {"Brief B.pdf", "Geschuetzt.pdf", "Scan.pdf"}) {
        const auto presenti = righe_presenti(attese);
        ASSERT_TRUE(presenti) << presenti.error() << " before " << nome;
        scegli("Aggiungi altri…", entrata / nome);
        attese += 1;
    }
    // An error ends this wait too, and the rows are read either way; the size check below then
    // tells a complete batch from a failed intake.
    const auto prese = s.esegui(
        attendi_in_pagina("document.querySelectorAll('.tabella-blocco tr').length === 4 || "
                          "document.querySelector('.errore-blocco')",
                          RIGHE));
    ASSERT_TRUE(prese) << prese.error();
    ASSERT_EQ(prese->size(), 4U) << *prese;

    ASSERT_TRUE(s.esegui(clicca_bottone("Prepara i documenti", ".modale-blocco")));
    // The preparation is over when no row is waiting or in progress and the button has its first
    // label again. The row condition alone would also hold for an empty table, but the four rows
    // were checked above.
    const auto preparate = s.esegui(attendi_in_pagina(
        "[...document.querySelectorAll('.tabella-blocco tr')].every((r) => !['in_attesa', "
        "'in_preparazione'].includes(r.dataset.stato)) && [...document.querySelectorAll("
        "'.modale-blocco button')].some((b) => b.textContent.trim() === 'Prepara i documenti')",
        RIGHE));
    ASSERT_TRUE(preparate) << preparate.error();
    // Not const, because the lookups use operator[]: a name missing from the table gives an empty
    // row, and the comparison fails with a message instead of ending the test with an exception.
    auto righe = righe_di(*preparate);
    EXPECT_EQ(righe["Brief A.pdf"].stato, "pronto") << *preparate;
    EXPECT_EQ(righe["Brief B.pdf"].stato, "pronto") << *preparate;
    EXPECT_EQ(righe["Geschuetzt.pdf"].stato, "fermo") << *preparate;
    // Two rows are "fermo" for different reasons, so the state alone is not enough: the details
    // must say which reason it is.
    EXPECT_EQ(righe["Geschuetzt.pdf"].dettagli, "protetto da una password");
    EXPECT_EQ(righe["Scan.pdf"].stato, "fermo") << *preparate;
    // Searched for rather than compared whole, since the details of a scan may say more than this.
    EXPECT_NE(righe["Scan.pdf"].dettagli.find("scansione letta con il riconoscimento del testo"),
              std::string::npos)
        << righe["Scan.pdf"].dettagli;
    conserva(s, ambiente, "flusso-blocco-preparato");

    // The protected one, by hand: its password, then the export from the document screen.
    ASSERT_TRUE(s.esegui(R"js(
        const riga = [...document.querySelectorAll(".tabella-blocco tr")].find((r) => r.textContent.includes("Geschuetzt"));
        riga.querySelector("button").click();
        return true;
    )js"));
    // The password field is the answer to the click on the row's button; the script below needs it
    // to be on the page.
    ASSERT_TRUE(s.esegui(attendi_in_pagina("document.querySelector('input[type=password]')")));
    ASSERT_TRUE(s.esegui(R"js(
        const campo = document.querySelector("input[type=password]");
        campo.value = "segreto";
        campo.dispatchEvent(new Event("input", {bubbles: true}));
        campo.form ? campo.form.requestSubmit() : campo.dispatchEvent(new KeyboardEvent("keydown", {key: "Enter", bubbles: true}));
        return true;
    )js"));
    // The document counts as open when its name is shown, the progress row is gone and the export
    // button is enabled; the error bar ends the wait as well. The value read is the error's text,
    // so null means that it opened without one.
    const auto aperto = s.esegui(attendi_in_pagina(
        "(document.querySelector('.file-nome')?.textContent === 'Geschuetzt.pdf' && "
        "!document.querySelector('.riga-avanzamento') && "
        "!document.querySelector('.barra .esporta').disabled) || "
        "document.querySelector('.barra-errore')",
        "testo('.barra-errore span')"));
    ASSERT_TRUE(aperto) << aperto.error();
    EXPECT_TRUE(aperto->is_null()) << *aperto;
    ASSERT_TRUE(s.esegui(clicca_bottone("Esporta…", ".barra")));
    {
        // The dialog is accepted as it opens, with the proposed folder and name. Its id joins
        // `risposti` like those of the file dialogs, for the folder dialog that follows.
        const auto dialogo = DialogoGtk::attendi(ambiente, principale->id, risposti);
        ASSERT_TRUE(dialogo) << dialogo.error();
        risposti.push_back(dialogo->id());
        ASSERT_TRUE(dialogo->conferma()) << dialogo->errore();
    }
    const auto report = s.esegui(attendi_in_pagina(
        "document.querySelector('.modale-report') || document.querySelector('.barra-errore')",
        REPORT));
    ASSERT_TRUE(report) << report.error();
    EXPECT_EQ((*report)["titolo"], "PDF esportato") << *report;
    ASSERT_TRUE(s.esegui(clicca_bottone("Chiudi", ".modale-report")));

    // Opening the batch window again must show the same batch, with its rows as they were. The
    // wait looks for the state that the export by hand gives a row.
    ASSERT_TRUE(s.esegui(clicca_bottone("Più documenti…", ".barra")));
    const auto ripresa = s.esegui(attendi_in_pagina(
        "[...document.querySelectorAll('.tabella-blocco tr')].some((r) => r.dataset.stato === "
        "'esportato_a_mano')",
        RIGHE));
    ASSERT_TRUE(ripresa) << ripresa.error();
    EXPECT_EQ(righe_di(*ripresa)["Geschuetzt.pdf"].stato, "esportato_a_mano") << *ripresa;

    // Working on one document by hand must not undo the preparation of the others, which the batch
    // export below relies on.
    EXPECT_EQ(righe_di(*ripresa)["Brief A.pdf"].stato, "pronto") << *ripresa;
    conserva(s, ambiente, "flusso-blocco-a-mano");

    // The batch export into the home folder: the folder dialog goes there with Alt+Home, and
    // its accept button, reached by its mnemonic, chooses the folder shown (a typed path and
    // Return only complete the entry).
    ASSERT_TRUE(s.esegui(clicca_bottone("Esporta i documenti pronti…", ".modale-blocco")));
    {
        const auto dialogo = DialogoGtk::attendi(ambiente, principale->id, risposti);
        ASSERT_TRUE(dialogo) << dialogo.error();
        risposti.push_back(dialogo->id());
        ASSERT_TRUE(dialogo->esegui({"key", "alt+Home"}));
        // Gives the dialog time to show the home folder: the accept button takes the folder shown,
        // so pressing it too early could choose another one.
        std::this_thread::sleep_for(1s);
        ASSERT_TRUE(dialogo->esegui({"key", "alt+o"}));
    }
    // Reads the title of the confirmation or, failing that, the text of the error. When the
    // comparison below fails, its message therefore shows the error itself.
    const auto conferma = s.esegui(
        attendi_in_pagina("document.querySelector('#conferma-blocco-titolo') || "
                          "document.querySelector('.errore-blocco')",
                          "testo('#conferma-blocco-titolo') ?? testo('.errore-blocco span')"));
    ASSERT_TRUE(conferma) << conferma.error();
    ASSERT_EQ(*conferma, "Esportare il blocco?");
    // The button is looked for inside the confirmation and by its exact label, because the batch
    // window has another one whose label begins with the same word.
    ASSERT_TRUE(s.esegui(R"js(
        const dialogo = document.querySelector("#conferma-blocco-titolo").parentElement;
        const b = [...dialogo.querySelectorAll("button")].find((b) => b.textContent.trim() === "Esporta");
        if (!b) throw new Error("no Esporta button");
        b.click();
        return true;
    )js"));
    // The report's row appears when the export is done; its text must name the CSV file that is
    // read back from the disk below.
    const auto esportato = s.esegui(attendi_in_pagina(
        "document.querySelector('.riga-rapporto') || document.querySelector('.errore-blocco')",
        "testo('.riga-rapporto') ?? testo('.errore-blocco span')"));
    ASSERT_TRUE(esportato) << esportato.error();
    EXPECT_NE(esportato->get<std::string>().find("rapporto-velocarta.csv"), std::string::npos)
        << *esportato;
    conserva(s, ambiente, "flusso-blocco-esportato");

    // A new sub-folder holds the two ready documents and the report, which lists every row.
    std::vector<fs::path> sottocartelle;
    // The part of the folder's name after "Velocarta " is not fixed by the test, so the folder is
    // found by its beginning. Being a directory is required too, and exactly one may match, or it
    // would be unclear which to check.
    for (const auto& voce : fs::directory_iterator(ambiente.cartella() / "home")) {
        if (voce.is_directory() && voce.path().filename().string().starts_with("Velocarta ")) {
            sottocartelle.push_back(voce.path());
        }
    }
    ASSERT_EQ(sottocartelle.size(), 1U);
    std::vector<std::string> pdf;
    for (const auto& voce : fs::directory_iterator(sottocartelle[0])) {
        if (voce.path().extension() == ".pdf") pdf.push_back(voce.path().filename().string());
    }
    std::ranges::sort(pdf);
    // The list is compared whole, so it also shows what is absent: neither the document exported
    // by hand nor the stopped scan is written again here.
    EXPECT_EQ(pdf, (std::vector<std::string>{"Brief A-redatto.pdf", "Brief B-redatto.pdf"}));
    for (const auto& nome : pdf) {
        // find_first_not_of gives npos when the output is empty or made of blanks, line breaks and
        // form feeds alone, which is what pages without text leave.
        EXPECT_EQ(esegui_e_leggi(ambiente, {"pdftotext", (sottocartelle[0] / nome).string(), "-"})
                      .find_first_not_of(" \n\f"),
                  std::string::npos)
            << nome << " carries text";
    }
    std::ifstream letto(sottocartelle[0] / "rapporto-velocarta.csv", std::ios::binary);
    ASSERT_TRUE(letto) << "no report";
    const std::string rapporto{std::istreambuf_iterator<char>(letto), {}};
    // The names go without their extension, so a row is found whether it gives the original or the
    // exported file. The last two have no PDF in this folder, yet the report must still account
    // for them.
    for (const auto* nome : {"Brief A", "Brief B", "Geschuetzt", "Scan"}) {
        EXPECT_NE(rapporto.find(nome), std::string::npos) << nome << " missing in\n" << rapporto;
    }
    // Files and folders chosen in the dialogs stay out of the desktop's recent files.
    EXPECT_FALSE(fs::exists(ambiente.cartella() / "data" / "recently-used.xbel"));
}

}  // namespace
}  // namespace velocarta::prova
