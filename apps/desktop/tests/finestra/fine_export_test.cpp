// An export under way that the user wants to end: the batch export's stop, pressed on the page
// that started it or on one loaded anew after a crash; the window closed while an export runs,
// which asks first and, closed anyway, leaves only whole files; the program ended by the desktop
// (SIGTERM) in the middle of an export.
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "finestra/ambiente_finestra.hpp"
#include "finestra/copioni_pagina.hpp"
#include "finestra/dialogo_gtk.hpp"
#include "finestra/finestra_x11.hpp"
#include "finestra/pagina_ripresa.hpp"
#include "finestra/schermate.hpp"
#include "finestra/tastiera_x11.hpp"
#include "finestra/webdriver.hpp"

namespace velocarta::prova {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Enough documents, and pages each slow to render, that an export at 300 dpi is still under way
// when the test steps in after its first document; twice as many when the page dies first.
constexpr int DOCUMENTI = 10;
constexpr int DOCUMENTI_CON_ARRESTO = 14;
constexpr int PAGINE = 1;

// The batch's rows, by their state, in order.
const std::string STATI =
    "[...document.querySelectorAll('.tabella-blocco tr')].map((r) => r.dataset.stato)";

// The temporary files an export writes beside its destination, anywhere under `cartella`.
std::vector<fs::path> file_parziali(const fs::path& cartella) {
    std::vector<fs::path> parziali;
    for (const auto& voce : fs::recursive_directory_iterator(cartella)) {
        const auto nome = voce.path().filename().string();
        if (nome.starts_with(".velocarta-") && nome.ends_with(".part")) {
            parziali.push_back(voce.path());
        }
    }
    return parziali;
}

// The one sub-folder the batch export made in the home folder.
std::optional<fs::path> sottocartella(const fs::path& home) {
    for (const auto& voce : fs::directory_iterator(home)) {
        if (voce.is_directory() && voce.path().filename().string().starts_with("Velocarta ")) {
            return voce.path();
        }
    }
    return std::nullopt;
}

std::string testo_di(const fs::path& file) {
    std::ifstream letto(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(letto), {}};
}

// Whether the process has ended (gone, or a zombie its parent has not reaped yet).
bool finito(pid_t pid) {
    if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string riga;
    if (!std::getline(stat, riga)) return true;
    const auto chiusa = riga.rfind(')');
    return chiusa != std::string::npos && riga.size() > chiusa + 2 && riga[chiusa + 2] == 'Z';
}

// Waits, as long as a loaded machine needs, until `pid` has ended.
bool attendi_fine(pid_t pid) {
    const auto scadenza = std::chrono::steady_clock::now() + ATTESA;
    while (!finito(pid)) {
        if (std::chrono::steady_clock::now() > scadenza) return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

// Waits until an export has made its temporary file under `cartella`.
bool attendi_parziale(const fs::path& cartella) {
    const auto scadenza = std::chrono::steady_clock::now() + ATTESA_LUNGA;
    while (file_parziali(cartella).empty()) {
        if (std::chrono::steady_clock::now() > scadenza) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// Every PDF in `cartella`, each read whole by poppler.
std::vector<fs::path> pdf_interi(const AmbienteFinestra& ambiente, const fs::path& cartella) {
    std::vector<fs::path> pdf;
    for (const auto& voce : fs::directory_iterator(cartella)) {
        if (voce.path().extension() != ".pdf") continue;
        pdf.push_back(voce.path());
        const auto informazioni = uscita(ambiente, {"pdfinfo", voce.path().string()});
        EXPECT_NE(informazioni.find(fmt::format("Pages:           {}\n", PAGINE)),
                  std::string::npos)
            << voce.path() << ": " << informazioni;
    }
    return pdf;
}

// The program's batch screen with `DOCUMENTI` acts from a ZIP, prepared, its export into the home
// folder started at 300 dpi: the folder chosen and "Esporta" pressed in the confirmation, which
// closes as the export starts. Answers once the first document is being exported.
class EsportazioneBlocco {
  public:
    explicit EsportazioneBlocco(const AmbienteFinestra& ambiente, int documenti = DOCUMENTI)
        : ambiente_(ambiente), documenti_(documenti) {}

    void avvia() {
        const auto zip = ambiente_.cartella() / "tmp" / "Akten.zip";
        archivio(ambiente_, zip, "Verfuegung", documenti_, [](int n) {
            return documento_lento(PAGINE, fmt::format("Herr Hans Muster, Seestrasse {}", n));
        });
        programma_ = avvia_con(ambiente_, {});
        ASSERT_TRUE(programma_.sessione);
        auto& s = sessione();
        ASSERT_TRUE(s.esegui(std::string(SCEGLI_300_DPI) + "return scelta.value;"));
        ASSERT_TRUE(s.esegui(clicca_bottone("Più documenti…", ".barra")));
        ASSERT_TRUE(s.esegui(attendi_in_pagina("document.querySelector('.modale-blocco')")));
        ASSERT_TRUE(s.esegui(clicca_bottone("Scegli i documenti…", ".modale-blocco")));
        {
            const auto dialogo = DialogoGtk::attendi(ambiente_, programma_.principale, risposti_);
            ASSERT_TRUE(dialogo) << dialogo.error();
            risposti_.push_back(dialogo->id());
            ASSERT_TRUE(dialogo->scegli_file(zip.string())) << dialogo->errore();
        }
        const auto presi = s.esegui(attendi_in_pagina(
            "document.querySelectorAll('.tabella-blocco tr').length === " +
                std::to_string(documenti_) + " || document.querySelector('.errore-blocco')",
            "document.querySelectorAll('.tabella-blocco tr').length"));
        ASSERT_TRUE(presi) << presi.error();
        ASSERT_EQ(*presi, documenti_);
        ASSERT_TRUE(s.esegui(clicca_bottone("Prepara i documenti", ".modale-blocco")));
        const std::string tutti_pronti =
            STATI +
            ".every((s) => s === 'pronto') && [...document.querySelectorAll('.modale-blocco "
            "button')].some((b) => b.textContent.trim() === 'Prepara i documenti')";
        const auto pronti = attendi_lavoro_lungo(s, attendi_in_pagina(tutti_pronti, STATI));
        ASSERT_TRUE(pronti) << pronti.error();

        // Pressed as a user presses it, the button takes the focus first.
        ASSERT_TRUE(s.esegui(R"js(
            const b = [...document.querySelectorAll(".modale-blocco button")].find((b) => b.textContent.trim() === "Esporta i documenti pronti…");
            b.focus();
            b.click();
            return true;
        )js"));
        {
            const auto dialogo = DialogoGtk::attendi(ambiente_, programma_.principale, risposti_);
            ASSERT_TRUE(dialogo) << dialogo.error();
            risposti_.push_back(dialogo->id());
            ASSERT_TRUE(dialogo->esegui({"key", "alt+Home"}));
            std::this_thread::sleep_for(1s);
            ASSERT_TRUE(dialogo->esegui({"key", "alt+o"}));
        }
        ASSERT_TRUE(
            s.esegui(attendi_in_pagina("document.querySelector('#conferma-blocco-titolo')")));
        ASSERT_TRUE(s.esegui(R"js(
            const dialogo = document.querySelector("#conferma-blocco-titolo").parentElement;
            const b = [...dialogo.querySelectorAll("button")].find((b) => b.textContent.trim() === "Esporta");
            b.focus();
            b.click();
            return true;
        )js"));
        // Nothing that reads as a cancel stays while the export runs: its stop has the focus.
        const auto avviata = s.esegui(attendi_in_pagina(
            STATI + ".includes('in_esportazione')",
            "({conferma: !!document.querySelector('#conferma-blocco-titolo'), "
            "annulla: [...document.querySelectorAll('button')].some((b) => b.textContent.trim() "
            "=== 'Annulla'), focus: document.activeElement?.textContent.trim() ?? null})"));
        ASSERT_TRUE(avviata) << avviata.error();
        EXPECT_EQ(*avviata, json({{"conferma", false},
                                  {"annulla", false},
                                  {"focus", "Ferma dopo questo documento"}}));
    }

    SessioneWebDriver& sessione() { return *programma_.sessione; }
    int documenti() const { return documenti_; }
    const ProgrammaAvviato& programma() const { return programma_; }
    fs::path home() const { return ambiente_.cartella() / "home"; }

  private:
    const AmbienteFinestra& ambiente_;
    int documenti_;
    ProgrammaAvviato programma_;
    std::vector<unsigned long> risposti_;
};

// What the batch export left once it stopped early: some whole files, fewer than the documents,
// the report that lists every document, and nothing half written.
void atteso_fermato_presto(const AmbienteFinestra& ambiente, const fs::path& home, int documenti,
                           std::size_t* scritti = nullptr) {
    const auto cartella = sottocartella(home);
    ASSERT_TRUE(cartella) << "no export sub-folder";
    const auto pdf = pdf_interi(ambiente, *cartella);
    EXPECT_GE(pdf.size(), 1U);
    EXPECT_LT(pdf.size(), static_cast<std::size_t>(documenti)) << "the export went to its end";
    const auto rapporto = testo_di(*cartella / "rapporto-velocarta.csv");
    ASSERT_FALSE(rapporto.empty()) << "no report";
    for (int n = 0; n < documenti; ++n) {
        const auto nome = fmt::format("Verfuegung {}", static_cast<char>('A' + n));
        EXPECT_NE(rapporto.find(nome), std::string::npos) << nome << " missing in\n" << rapporto;
    }
    EXPECT_TRUE(file_parziali(home).empty());
    if (scritti != nullptr) *scritti = pdf.size();
}

TEST(FineExport, TheBatchExportsStopEndsItAfterTheCurrentDocumentAndKeepsTheRestReady) {
    AmbienteFinestra ambiente;
    EsportazioneBlocco blocco(ambiente);
    ASSERT_NO_FATAL_FAILURE(blocco.avvia());
    auto& s = blocco.sessione();
    ASSERT_TRUE(s.esegui(clicca_bottone("Ferma dopo questo documento", ".modale-blocco")));
    const auto fine = s.esegui(attendi_in_pagina(
        "document.querySelector('.riga-fermato') || document.querySelector('.errore-blocco')",
        "({fermato: testo('.riga-fermato'), stati: " + STATI + "})"));
    ASSERT_TRUE(fine) << fine.error();
    conserva(s, ambiente, "fine-export-blocco-fermato");
    std::size_t scritti = 0;
    ASSERT_NO_FATAL_FAILURE(atteso_fermato_presto(ambiente, blocco.home(), DOCUMENTI, &scritti));
    const auto stati = (*fine)["stati"].get<std::vector<std::string>>();
    EXPECT_EQ(std::ranges::count(stati, "esportato"), static_cast<long>(scritti)) << *fine;
    EXPECT_EQ(std::ranges::count(stati, "pronto"), static_cast<long>(DOCUMENTI - scritti)) << *fine;
    EXPECT_EQ((*fine)["fermato"],
              fmt::format("Export fermato: {} document{} nella sottocartella; gli altri restano "
                          "pronti per un nuovo export.",
                          scritti, scritti == 1 ? "o scritto" : "i scritti"));
    // The rest is exported later, into a new sub-folder, as after any export.
    const auto ancora = s.esegui(
        attendi_in_pagina("![...document.querySelectorAll('.modale-blocco button')].find((b) => "
                          "b.textContent.trim() === 'Esporta i documenti pronti…')?.disabled"));
    EXPECT_TRUE(ancora) << ancora.error();
}

// The restored screen shows the stop while the export runs, where the page that died showed it;
// the real pointer presses it as soon as the new page has drawn (reading the screen first takes
// longer on a busy machine than the rest of the export).
TEST(FineExport, TheBatchExportsStopOnAPageLoadedAnewAfterACrashEndsIt) {
    AmbienteFinestra ambiente;
    EsportazioneBlocco blocco(ambiente, DOCUMENTI_CON_ARRESTO);
    ASSERT_NO_FATAL_FAILURE(blocco.avvia());
    auto& s = blocco.sessione();
    const auto ferma = s.esegui(centro_di("Ferma dopo questo documento", ".modale-blocco"));
    ASSERT_TRUE(ferma) << ferma.error();
    ASSERT_TRUE(arresta_e_attendi_disegno(s, ambiente));
    std::this_thread::sleep_for(1s);
    const TastieraX11 tastiera(ambiente, blocco.programma().principale);
    ASSERT_TRUE(tastiera.clicca((*ferma)["x"], (*ferma)["y"]));
    const auto fermato = leggi_fino_a(ambiente, "fine-export-blocco-ripreso-fermato",
                                      {"RIAVVIATADOPOUNERRORE", "EXPORTFERMATO:"}, std::nullopt,
                                      {"FERMADOPOQUESTODOCUMENTO"});
    EXPECT_TRUE(contiene(fermato, "EXPORTFERMATO:")) << fermato;
    ASSERT_NO_FATAL_FAILURE(atteso_fermato_presto(ambiente, blocco.home(), blocco.documenti()));
}

TEST(FineExport, ClosingTheWindowDuringABatchExportAsksThenKeepsTheWholeFilesAndTheirReport) {
    AmbienteFinestra ambiente;
    EsportazioneBlocco blocco(ambiente);
    ASSERT_NO_FATAL_FAILURE(blocco.avvia());
    auto& s = blocco.sessione();
    const auto programma = processo_sotto(s.driver().pid(), "velocarta");
    ASSERT_TRUE(programma) << "no program under the driver";
    const auto domanda = R"js(document.querySelector("#chiusura-export-titolo"))js";
    const auto finestra = blocco.programma().principale;

    // The question; going back keeps the window and the export.
    ASSERT_TRUE(chiedi_chiusura(ambiente.display(), finestra));
    const auto chiesto =
        s.esegui(attendi_in_pagina(domanda,
                                   "({titolo: testo('#chiusura-export-titolo'), focus: "
                                   "document.activeElement?.textContent.trim()})"));
    ASSERT_TRUE(chiesto) << chiesto.error();
    EXPECT_EQ(*chiesto, json({{"titolo", "Un export è in corso"}, {"focus", "Torna all'export"}}));
    conserva(s, ambiente, "fine-export-chiusura-blocco");
    ASSERT_TRUE(s.esegui(clicca_bottone("Torna all'export")));
    ASSERT_TRUE(s.esegui(attendi_in_pagina(std::string("!") + domanda)));
    EXPECT_FALSE(finito(*programma));

    // Closed anyway: the export ends cleanly and the program within seconds.
    ASSERT_TRUE(chiedi_chiusura(ambiente.display(), finestra));
    ASSERT_TRUE(s.esegui(attendi_in_pagina(domanda)));
    // The click closes the window: the script's answer may not come back.
    (void)s.esegui(clicca_bottone("Chiudi e interrompi l'export"));
    ASSERT_TRUE(attendi_fine(*programma)) << "the program did not end";
    ASSERT_NO_FATAL_FAILURE(atteso_fermato_presto(ambiente, blocco.home(), blocco.documenti()));
    const auto rapporto = testo_di(*sottocartella(blocco.home()) / "rapporto-velocarta.csv");
    EXPECT_NE(rapporto.find("pronto_non_esportato"), std::string::npos) << rapporto;
}

// The program's and its page's processes under the driver, once the long export has made its
// temporary file in the home folder; none when either is missing or nothing was written.
struct Processi {
    pid_t programma = 0;
    pid_t pagina = 0;
};
std::optional<Processi> attendi_scrittura(const AmbienteFinestra& ambiente, SessioneWebDriver& s) {
    const auto programma = processo_sotto(s.driver().pid(), "velocarta");
    const auto pagina = processo_pagina(s.driver().pid());
    if (!programma || !pagina) {
        ADD_FAILURE() << "no program or page under the driver";
        return std::nullopt;
    }
    if (!attendi_parziale(ambiente.cartella() / "home")) {
        ADD_FAILURE() << "the export wrote nothing";
        return std::nullopt;
    }
    return Processi{*programma, *pagina};
}

TEST(FineExport, ClosingTheWindowDuringAnExportAsksThenLeavesNoPartialFile) {
    AmbienteFinestra ambiente;
    auto lunga = avvia_esportazione_lunga(ambiente, 30);
    ASSERT_TRUE(lunga);
    auto& s = *lunga->programma.sessione;
    const auto processi = attendi_scrittura(ambiente, s);
    ASSERT_TRUE(processi);
    const auto home = ambiente.cartella() / "home";
    ASSERT_TRUE(chiedi_chiusura(ambiente.display(), lunga->programma.principale));
    const auto chiesto =
        s.esegui(attendi_in_pagina(R"js(document.querySelector("#chiusura-export-titolo"))js",
                                   "testo('#chiusura-export-testo')"));
    ASSERT_TRUE(chiesto) << chiesto.error();
    EXPECT_EQ(
        *chiesto,
        "Se chiudi ora, l'export si interrompe e il file che sta scrivendo non viene salvato. "
        "Di un blocco restano i documenti già scritti, con il loro rapporto.");
    (void)s.esegui(clicca_bottone("Chiudi e interrompi l'export"));
    ASSERT_TRUE(attendi_fine(processi->programma)) << "the program did not end";
    EXPECT_TRUE(file_parziali(home).empty());
    EXPECT_FALSE(fs::exists(lunga->scritto));
}

// Log-out sends SIGTERM: the program ends within seconds, its export first, which leaves neither
// its temporary file nor a file cut short, and no process of the program stays.
TEST(FineExport, SigtermDuringAnExportEndsTheProgramAndLeavesNoPartialFile) {
    AmbienteFinestra ambiente;
    auto lunga = avvia_esportazione_lunga(ambiente, 30);
    ASSERT_TRUE(lunga);
    const auto processi = attendi_scrittura(ambiente, *lunga->programma.sessione);
    ASSERT_TRUE(processi);
    ASSERT_EQ(::kill(processi->programma, SIGTERM), 0);
    ASSERT_TRUE(attendi_fine(processi->programma)) << "the program did not end";
    EXPECT_TRUE(file_parziali(ambiente.cartella() / "home").empty());
    EXPECT_FALSE(fs::exists(lunga->scritto));
    EXPECT_TRUE(attendi_fine(processi->pagina)) << "the page's process stayed";
}

}  // namespace
}  // namespace velocarta::prova
