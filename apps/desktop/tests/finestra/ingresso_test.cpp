// The intake in the real window: photos opened one after the other through the file dialog
// leave one document session and one work folder, and nothing in the desktop's recent files;
// a batch whose intakes left about 50,000 items not taken in still answers at once; an archive
// as Info-ZIP writes it shows its names as written and says why each entry it refuses is not
// taken; an empty archive says that there was nothing in it, and names keep their spaces.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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
#include "support/pdf_fixture.hpp"

namespace velocarta::prova {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Another application's entry in the desktop's recent files, which must stay as it is.
constexpr std::string_view RECENTI_ALTRUI = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks" xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
  <bookmark href="file:///home/altro/lettera.odt" added="2024-01-01T10:00:00Z" modified="2024-01-01T10:00:00Z" visited="2024-01-01T10:00:00Z">
    <info><metadata owner="http://freedesktop.org"><mime:mime-type type="application/vnd.oasis.opendocument.text"/></metadata></info>
  </bookmark>
</xbel>
)";

// A command sent as the page sends it: its status and the error code when it failed.
constexpr const char* COMANDO = R"js(
    const [comando, corpo] = argomenti;
    const risposta = await fetch("/__ipc/" + comando, {method: "POST", headers: {"Content-Type": "application/json"}, body: JSON.stringify(corpo)});
    const testo = await risposta.text();
    return {stato: risposta.status, codice: risposta.status === 200 ? null : JSON.parse(testo).code};
)js";

// Reads in binary so that the comparison is byte for byte. A file that can't be opened gives an
// empty string, not an error.
std::string contenuto(const fs::path& percorso) {
    std::ifstream file(percorso, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The intake's work folders ("g" and the job's number) in the launch's instance folder.
std::vector<std::string> cartelle_lavoro(const AmbienteFinestra& ambiente) {
    // Looks two levels down, through every instance folder and then its entries, and keeps the
    // names that start with "g". The directory iterator throws if the "istanze" folder doesn't
    // exist, so call this once the program has created it. The order of the names is the file
    // system's, which matters as soon as more than one is expected.
    std::vector<std::string> nomi;
    const auto radice = ambiente.cartella() / "cache" / "velocarta" / "istanze";
    for (const auto& istanza : fs::directory_iterator(radice)) {
        for (const auto& voce : fs::directory_iterator(istanza.path())) {
            const auto nome = voce.path().filename().string();
            if (nome.starts_with("g")) nomi.push_back(nome);
        }
    }
    return nomi;
}

// The file dialog answered with the file's path typed into its location entry.
class Dialoghi {
  public:
    // Needs the program's main window to be on the display already, so build it after the session
    // has started. The window's id is kept to tell it from the dialogs. EXPECT is used because an
    // ASSERT returns from its function and can't stand in a constructor; the id stays 0 when no
    // window was found. Both references must outlive the object.
    Dialoghi(const AmbienteFinestra& ambiente, SessioneWebDriver& sessione)
        : ambiente_(ambiente), sessione_(sessione) {
        const auto principale = trova_finestra(ambiente.display(), "Velocarta");
        EXPECT_TRUE(principale);
        if (principale) principale_ = principale->id;
    }

    // Clicks the button with the given label inside the element matched by `dentro`, waits for the
    // dialog and types the path. A failed ASSERT leaves this method only: it marks the test as
    // failed, but the caller goes on to its next statement.
    void scegli(const std::string& bottone, const std::string& dentro, const fs::path& file) {
        ASSERT_TRUE(sessione_.esegui(clicca_bottone(bottone, dentro)));
        // The wait is given the main window and the dialogs answered so far, so that a second call
        // doesn't take an earlier dialog for the new one. This is why a test uses one Dialoghi for
        // all its files.
        const auto dialogo = DialogoGtk::attendi(ambiente_, principale_, risposti_);
        ASSERT_TRUE(dialogo) << dialogo.error();
        // Noted before the file is chosen, so the dialog counts as answered even if the choice
        // then fails.
        risposti_.push_back(dialogo->id());
        ASSERT_TRUE(dialogo->scegli_file(file.string())) << dialogo->errore();
    }

  private:
    const AmbienteFinestra& ambiente_;
    SessioneWebDriver& sessione_;
    unsigned long principale_ = 0;
    std::vector<unsigned long> risposti_;
};

TEST(Ingresso, TwoPhotosOneAfterTheOtherLeaveOneSessionAndNothingInTheRecentFiles) {
    // Declared before the session, and so destroyed after it: the program and its driver still
    // have their display and folders while they shut down.
    AmbienteFinestra ambiente;
    const auto home = ambiente.cartella() / "home";
    // Two pictures of grey shapes (ImageMagick finds no font here to write with).
    const std::pair<const char*, const char*> foto[] = {
        {"Foto uno.jpg", "rectangle 100,100 500,300"}, {"Foto due.jpg", "circle 450,300 450,450"}};
    for (const auto& [nome, forma] : foto) {
        // Draws the picture straight into the home folder, with the test's own environment. The
        // exit code is checked here so that a missing picture isn't mistaken later for a fault of
        // the intake.
        Processo disegna({"convert", "-size", "900x600", "xc:white", "-fill", "gray40", "-draw",
                          forma, (home / nome).string()},
                         ambiente.ambiente());
        ASSERT_EQ(disegna.fine(), 0) << nome;
    }
    const auto recenti = ambiente.cartella() / "data" / "recently-used.xbel";
    fs::create_directories(recenti.parent_path());
    // Written before the launch, so that the program and its dialogs find a list that is already
    // there. The last check of the test compares the file with this same text.
    fixture::scrivi_file(recenti, std::string(RECENTI_ALTRUI));

    auto sessione = SessioneWebDriver::avvia(ambiente, {}, {VELOCARTA_ESEGUIBILE, {}});
    ASSERT_TRUE(sessione) << sessione.error();
    auto& s = **sessione;
    ASSERT_TRUE(s.esegui(SCEGLI_ITALIANO));
    // Starts recording the page's detect_entities calls in window.__chiamate. It must come before
    // the first photo is opened, or that photo's document id would be missing from the list read
    // below.
    ASSERT_TRUE(s.esegui(ANNOTA_CHIAMATE, json::array({"detect_entities"})));
    Dialoghi dialoghi(ambiente, s);

    for (const auto& [nome, forma] : foto) {
        dialoghi.scegli("Apri PDF…", ".barra", home / nome);
        // The wait ends in one of two ways: the toolbar shows this photo's name and no progress
        // row is left, or an error bar appears. The second expression then answers with the
        // error's text, or null when there is none. dump() turns the name into a quoted script
        // string, "Foto uno.jpg" with its quotes.
        const auto aperta = s.esegui(attendi_in_pagina(
            "(document.querySelector('.file-nome')?.textContent === " + json(nome).dump() +
                " && !document.querySelector('.riga-avanzamento')) || "
                "document.querySelector('.barra-errore')",
            "testo('.barra-errore span')"));
        ASSERT_TRUE(aperta) << aperta.error();
        EXPECT_TRUE(aperta->is_null()) << *aperta;
        // Checked after each photo: on the second turn a count of 2 would mean that the first
        // document's folder was left behind.
        EXPECT_EQ(cartelle_lavoro(ambiente).size(), 1U) << "after " << nome;
    }
    conserva(s, ambiente, "ingresso-seconda-foto");

    const auto analizzati = s.esegui("return window.__chiamate;");
    ASSERT_TRUE(analizzati);
    // One analysis for each photo, in opening order: element 0 carries the first document's id and
    // element 1 the second's. ASSERT, because both are indexed below.
    ASSERT_EQ(analizzati->size(), 2U) << *analizzati;
    // Asks for the words of page 0 of the document that a recorded call named. The inner list of
    // pairs becomes a JSON object, while json::array keeps the outer one an array, which COMANDO
    // takes apart into command and body.
    const auto parole = [&](const json& chiamata) {
        return s.esegui(
            COMANDO,
            json::array({"page_words", {{"documentId", chiamata["documentId"]}, {"page", 0}}}));
    };
    // The request itself succeeds even when the command is refused: COMANDO returns the status and
    // the error code as a value. An old id must therefore show up in "codice", not as an error of
    // the script.
    const auto prima = parole((*analizzati)[0]);
    ASSERT_TRUE(prima) << prima.error();
    EXPECT_EQ((*prima)["codice"], "documento_sconosciuto") << "the first photo's session is closed";
    const auto seconda = parole((*analizzati)[1]);
    ASSERT_TRUE(seconda) << seconda.error();
    EXPECT_EQ((*seconda)["stato"], 200);
    // Comparing the whole list checks both that one folder is left and which one it is.
    EXPECT_EQ(cartelle_lavoro(ambiente), (std::vector<std::string>{"g00001"}))
        << "the first photo's work folder went with its document";

    EXPECT_EQ(contenuto(recenti), RECENTI_ALTRUI)
        << "the dialogs added nothing to the desktop's recent files";
}

// Five archives, each with one letter and 9,999 entries that are no document: the batch holds
// five rows and 49,995 items not taken in, of which the screen renders the first ones.
TEST(Ingresso, ABatchOfAboutFiftyThousandItemsNotTakenInStillAnswers) {
    AmbienteFinestra ambiente;
    const auto home = ambiente.cartella() / "home";
    for (int n = 1; n <= 5; ++n) {
        // The letters go to "tmp" and the archives to "home", so the folder the dialog picks from
        // holds no loose PDF of the test.
        const auto pdf = ambiente.cartella() / "tmp" / ("lettera-" + std::to_string(n) + ".pdf");
        fixture::scrivi_file(
            pdf, fixture::pdf_semplice({{.contenuto = fixture::testo_in(
                                             72, 760, "Brief Nummer " + std::to_string(n))}}));
        // With "-c", Python's argv[0] is "-c" itself, so argv[1] is the archive and argv[2] the
        // PDF. Each archive gets 1 + 9,999 = 10,000 entries, the notes named from nota-0000.txt to
        // nota-9998.txt.
        Processo comprimi(
            {"python3", "-c",
             "import sys, zipfile\n"
             "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
             "    z.write(sys.argv[2], 'lettera.pdf')\n"
             "    for i in range(9999): z.writestr(f'note/nota-{i:04}.txt', f'testo {i}')\n",
             (home / ("Archivio " + std::to_string(n) + ".zip")).string(), pdf.string()},
            ambiente.ambiente());
        ASSERT_EQ(comprimi.fine(), 0) << n;
    }

    auto sessione = SessioneWebDriver::avvia(ambiente, {}, {VELOCARTA_ESEGUIBILE, {}});
    ASSERT_TRUE(sessione) << sessione.error();
    auto& s = **sessione;
    ASSERT_TRUE(s.esegui(SCEGLI_ITALIANO));
    Dialoghi dialoghi(ambiente, s);
    ASSERT_TRUE(s.esegui(clicca_bottone("Più documenti…", ".barra")));
    // The batch screen must be in the page before scegli() looks for a button inside it.
    ASSERT_TRUE(s.esegui(attendi_in_pagina("document.querySelector('.modale-blocco')")));
    for (int n = 1; n <= 5; ++n) {
        // The button's label changes once the batch has a first row, hence the two names. The
        // archives are added to the same batch, one dialog after the other.
        dialoghi.scegli(n == 1 ? "Scegli i documenti…" : "Aggiungi altri…", ".modale-blocco",
                        home / ("Archivio " + std::to_string(n) + ".zip"));
        // Each archive adds one row, so after archive n the table must have n rows and the status
        // note must be gone. Waiting for the rows alone could open the next dialog while the
        // intake is still at work. Either error element ends the wait early, and its text is
        // returned instead of null.
        const auto presa = s.esegui(attendi_in_pagina(
            "(document.querySelectorAll('.tabella-blocco tr').length === " + std::to_string(n) +
                " && !document.querySelector('.nota-barra[role=status]')) || "
                "document.querySelector('.errore-blocco') || "
                "document.querySelector('.barra-errore')",
            "testo('.errore-blocco span') ?? testo('.barra-errore span')"));
        ASSERT_TRUE(presa) << presa.error() << " at archive " << n;
        ASSERT_TRUE(presa->is_null()) << *presa;
    }

    // "ultima" is compared with nothing; it is there for the failure message, which prints the
    // whole object. "resto" holds the button's label too, because textContent takes in everything
    // inside the element; runs of white space are reduced to one blank.
    const auto elenco = s.esegui(R"js(
        return {
            voci: document.querySelectorAll(".non-trattati li").length,
            ultima: [...document.querySelectorAll(".non-trattati li")].at(-1)?.textContent.trim(),
            resto: document.querySelector(".non-mostrate")?.textContent.replace(/\s+/g, " ").trim(),
        };
    )js");
    ASSERT_TRUE(elenco) << elenco.error();
    // The list renders its first 200 items, so the remainder is 49,995 - 200 = 49,795. The two
    // numbers together show that no item was lost from the count.
    EXPECT_EQ((*elenco)["voci"], 200) << *elenco;
    EXPECT_EQ((*elenco)["resto"], "… e ancora 49795 voci non mostrate qui Mostra altre") << *elenco;
    conserva(s, ambiente, "ingresso-cinquantamila");

    ASSERT_TRUE(s.esegui(clicca_bottone("Mostra altre", ".modale-blocco")));
    // One click adds 1,000 items: 200 + 1,000 = 1,200 are shown and 49,995 - 1,200 = 48,795
    // remain. The wait is on the exact number, so a click that rendered the whole list would fail
    // here.
    const auto aperte = s.esegui(attendi_in_pagina(
        "document.querySelectorAll('.non-trattati li').length === 1200",
        "document.querySelector('.non-mostrate')?.textContent.replace(/\\s+/g, ' ').trim()"));
    ASSERT_TRUE(aperte) << aperte.error();
    EXPECT_EQ(*aperte, "… e ancora 48795 voci non mostrate qui Mostra altre");
    // The screen still answers the keyboard at once: Escape hides it.
    ASSERT_TRUE(s.esegui(R"js(
        document.activeElement.dispatchEvent(new KeyboardEvent("keydown", {key: "Escape", bubbles: true}));
        return true;
    )js"));
    // The key event is sent to the focused element and bubbles up. The wait then ends only when
    // the batch screen has left the page.
    ASSERT_TRUE(s.esegui(attendi_in_pagina("!document.querySelector('.modale-blocco')")));
}

// Info-ZIP's unmarked UTF-8 name, an entry of Deflate64 (which no libzip reads) and what zip
// stored from its standard input (named "-", with a FIFO's mode), written byte by byte.
constexpr const char* ZIP_SCRITTORI = R"py(
import struct, sys, zlib
pdf = open(sys.argv[2], "rb").read()
voci = [("Verbale Citt\u00e0.pdf".encode(), pdf, 0, 0), ("Gutachten.pdf".encode(), b"\x0b\x3f\x01 deflate64", 9, 0),
        (b"-", pdf, 0, (0o10600 << 16))]
locali, centrali = b"", b""
for nome, dati, metodo, attributi in voci:
    crc = zlib.crc32(dati)
    centrali += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014b50, (3 << 8) | 20, 20, 0, metodo, 0, 0, crc,
                            len(dati), len(dati), len(nome), 0, 0, 0, 0, attributi, len(locali)) + nome
    locali += struct.pack("<IHHHHHIIIHH", 0x04034b50, 20, 0, metodo, 0, 0, crc, len(dati), len(dati),
                          len(nome), 0) + nome + dati
fine = struct.pack("<IHHHHIIH", 0x06054b50, 0, 0, len(voci), len(voci), len(centrali), len(locali), 0)
open(sys.argv[1], "wb").write(locali + centrali + fine)
)py";

TEST(Ingresso, AnArchiveShowsItsNamesAsWrittenAndWhyItsOtherEntriesAreNotTaken) {
    AmbienteFinestra ambiente;
    const auto home = ambiente.cartella() / "home";
    const auto pdf = ambiente.cartella() / "tmp" / "verbale.pdf";
    fixture::scrivi_file(
        pdf, fixture::pdf_semplice({{.contenuto = fixture::testo_in(72, 760, "Verbale")}}));
    // The script takes the archive to write as its first argument and the PDF as its second. That
    // PDF's bytes serve for two of the three entries, so "-" is refused for its file mode and not
    // for its content.
    Processo scrivi({"python3", "-c", ZIP_SCRITTORI, (home / "Akten.zip").string(), pdf.string()},
                    ambiente.ambiente());
    ASSERT_EQ(scrivi.fine(), 0);

    auto sessione = SessioneWebDriver::avvia(ambiente, {}, {VELOCARTA_ESEGUIBILE, {}});
    ASSERT_TRUE(sessione) << sessione.error();
    auto& s = **sessione;
    ASSERT_TRUE(s.esegui(SCEGLI_ITALIANO));
    Dialoghi dialoghi(ambiente, s);
    ASSERT_TRUE(s.esegui(clicca_bottone("Più documenti…", ".barra")));
    ASSERT_TRUE(s.esegui(attendi_in_pagina("document.querySelector('.modale-blocco')")));
    dialoghi.scegli("Scegli i documenti…", ".modale-blocco", home / "Akten.zip");
    // Three entries, one of them taken, leave exactly two in the list. The page is read in the
    // same step, with white space collapsed so that the layout of the markup doesn't matter.
    const auto voci =
        s.esegui(attendi_in_pagina("document.querySelectorAll('.non-trattati li').length === 2",
                                   "[...document.querySelectorAll('.non-trattati li')].map((li) => "
                                   "li.textContent.replace(/\\s+/g, ' ').trim())"));
    ASSERT_TRUE(voci) << voci.error();
    // The order counts as well: the refused entries appear as they stand in the archive,
    // Gutachten.pdf before "-". Each line is the archive's name, the entry's name and the reason.
    EXPECT_EQ(*voci, json::parse(R"([
        "Akten.zip › Gutachten.pdf — compresso con il metodo Deflate64, che questa versione non sa leggere: estrai l'archivio con un altro programma e trascina i file",
        "Akten.zip › - — salvato come file speciale (pipe o dispositivo), non come documento: non estratto"
    ])"));
    const auto riga = s.esegui(attendi_in_pagina("document.querySelector('.tabella-blocco tr')",
                                                 "testo('.tabella-blocco')"));
    ASSERT_TRUE(riga) << riga.error();
    // The entry's name is stored as UTF-8 without the flag that says so. Finding "à" in the row
    // shows that the bytes were read as UTF-8 and not in an older code page. A substring is
    // enough, as the row holds other text too.
    EXPECT_NE(riga->get<std::string>().find("Verbale Citt\u00E0.pdf"), std::string::npos) << *riga;
    conserva(s, ambiente, "ingresso-scrittori-it");

    // Setting the value from a script fires no event, so the change event is sent by hand for the
    // page to notice the new language.
    ASSERT_TRUE(s.esegui(R"js(
        const scelta = document.querySelector("select.scelta-lingua");
        scelta.value = "de";
        scelta.dispatchEvent(new Event("change", {bubbles: true}));
        return true;
    )js"));
    // The list already has its two items, so their number can't tell when the translation is done.
    // The wait looks instead for a word found only in the German reason. The archive isn't opened
    // again: the reasons already on the screen must change language.
    const auto tedesco =
        s.esegui(attendi_in_pagina("testo('.non-trattati li')?.includes('Verfahren')",
                                   "[...document.querySelectorAll('.non-trattati li')].map((li) => "
                                   "li.textContent.replace(/\\s+/g, ' ').trim())"));
    ASSERT_TRUE(tedesco) << tedesco.error();
    EXPECT_EQ(tedesco->at(0),
              "Akten.zip › Gutachten.pdf — mit dem Verfahren Deflate64 komprimiert, das diese "
              "Version nicht lesen kann: Entpacken Sie das Archiv mit einem anderen Programm und "
              "ziehen Sie die Dateien herein");
    conserva(s, ambiente, "ingresso-scrittori-de");
}

// An empty archive and one of two letters whose names hold runs of spaces and a trailing space,
// both as Python's zipfile writes them.
constexpr const char* ZIP_VUOTO_E_SPAZI = R"py(
import sys, zipfile
zipfile.ZipFile(sys.argv[1], "w").close()
with zipfile.ZipFile(sys.argv[2], "w") as z:
    z.write(sys.argv[3], "Brief  zwei  Leerzeichen.pdf")
    z.write(sys.argv[4], "Notiz.pdf ")
)py";

TEST(Ingresso, AnEmptyArchiveSaysThereWasNothingInItAndNamesKeepTheirSpaces) {
    AmbienteFinestra ambiente;
    const auto home = ambiente.cartella() / "home";
    // The order is fixed by the script: argv[1] is the empty archive, argv[2] the other one, then
    // the two PDFs that the loop below appends, Brief as argv[3] and Notiz as argv[4]. Swapping
    // the words would put each letter under the other's name.
    std::vector<std::string> argomenti{"python3", "-c", ZIP_VUOTO_E_SPAZI,
                                       (home / "Vuoto.zip").string(),
                                       (home / "Akten.zip").string()};
    for (const char* parola : {"Brief", "Notiz"}) {
        const auto pdf = ambiente.cartella() / "tmp" / (std::string(parola) + ".pdf");
        fixture::scrivi_file(
            pdf, fixture::pdf_semplice({{.contenuto = fixture::testo_in(72, 760, parola)}}));
        argomenti.push_back(pdf.string());
    }
    Processo scrivi(argomenti, ambiente.ambiente());
    ASSERT_EQ(scrivi.fine(), 0);

    auto sessione = SessioneWebDriver::avvia(ambiente, {}, {VELOCARTA_ESEGUIBILE, {}});
    ASSERT_TRUE(sessione) << sessione.error();
    auto& s = **sessione;
    ASSERT_TRUE(s.esegui(SCEGLI_ITALIANO));
    Dialoghi dialoghi(ambiente, s);

    // The empty archive goes through the toolbar's button for a single document, not through the
    // batch, so the answer comes in a message dialog.
    dialoghi.scegli("Apri PDF…", ".barra", home / "Vuoto.zip");
    const auto vuoto = s.esegui(attendi_in_pagina(
        "document.querySelector('#nessuno-testo')",
        "({testo: testo('#nessuno-testo'), elenco: !!document.querySelector('.non-trattati'), "
        "titolo: testo('#nessuno-titolo')})"));
    ASSERT_TRUE(vuoto) << vuoto.error();
    // "elenco" must be false: an archive without entries has nothing to list as not taken in, so
    // the dialog shows its sentence and no list.
    EXPECT_EQ(*vuoto, json({{"testo",
                             "Non ho aperto niente: non c'era nessun PDF né foto da "
                             "trattare."},
                            {"elenco", false},
                            {"titolo", "Nessun documento da trattare"}}));
    conserva(s, ambiente, "ingresso-vuoto-it");
    ASSERT_TRUE(s.esegui(clicca_bottone("Chiudi", "[role=dialog]")));
    // The message must be gone from the page before the toolbar is used again for the second half
    // of the test.
    ASSERT_TRUE(s.esegui(attendi_in_pagina("!document.querySelector('#nessuno-testo')")));

    ASSERT_TRUE(s.esegui(clicca_bottone("Più documenti…", ".barra")));
    ASSERT_TRUE(s.esegui(attendi_in_pagina("document.querySelector('.modale-blocco')")));
    dialoghi.scegli("Scegli i documenti…", ".modale-blocco", home / "Akten.zip");
    // innerText is the text as drawn: runs of white space collapsed where the style collapses
    // them. Each name shows as written, on one line of the row (one box of its text).
    const auto nomi = s.esegui(attendi_in_pagina(
        "document.querySelectorAll('.tabella-blocco tr').length === 2",
        "[...document.querySelectorAll('.tabella-blocco .nome-taglio')].map((nome) => "
        "({testo: nome.innerText, righe: (() => { const r = document.createRange(); "
        "r.selectNodeContents(nome); return r.getClientRects().length; })()}))"));
    ASSERT_TRUE(nomi) << nomi.error();
    // Each text is the document's name, " · ", then the archive and the entry. In the second one
    // two blanks stand before the dot: the trailing space of "Notiz.pdf " and the separator's own.
    // The same trailing space ends the string, so trimming or collapsing on either side would fail
    // the comparison.
    EXPECT_EQ(*nomi, json::parse(R"([
        {"testo": "Brief  zwei  Leerzeichen.pdf · Akten.zip › Brief  zwei  Leerzeichen.pdf", "righe": 1},
        {"testo": "Notiz.pdf  · Akten.zip › Notiz.pdf ", "righe": 1}
    ])"));
    conserva(s, ambiente, "ingresso-spazi-it");
}

}  // namespace
}  // namespace velocarta::prova
