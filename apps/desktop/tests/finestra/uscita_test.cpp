// The desktop's list of recent files after the program has ended: a document chosen in the
// file dialog, then every way the program ends (the close button, the unsaved-changes dialog,
// the page closing the window itself, SIGTERM at the session's end, a second launch handing
// over). Another application's list stays the same byte for byte and mode, entries older than
// a month included, and where there was none, none is made.
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "finestra/ambiente_finestra.hpp"
#include "finestra/copioni_pagina.hpp"
#include "finestra/dialogo_gtk.hpp"
#include "finestra/finestra_x11.hpp"
#include "finestra/processo.hpp"
#include "finestra/schermate.hpp"
#include "finestra/tastiera_x11.hpp"
#include "finestra/webdriver.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::prova {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Another application's list: one entry of 2024, long past the month after which GTK drops an
// entry when it rewrites the list, and one of yesterday.
std::string elenco_altrui() {
    const auto ieri = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() -
                                                           std::chrono::hours(24));
    std::tm tempo{};
    gmtime_r(&ieri, &tempo);
    char data[32];
    std::strftime(data, sizeof data, "%Y-%m-%dT%H:%M:%SZ", &tempo);
    const std::string d = data;
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks" xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
  <bookmark href="file:///home/altro/lettera.odt" added="2024-01-01T10:00:00Z" modified="2024-01-01T10:00:00Z" visited="2024-01-01T10:00:00Z">
    <info><metadata owner="http://freedesktop.org"><mime:mime-type type="application/vnd.oasis.opendocument.text"/><bookmark:applications><bookmark:application name="Scrittore" exec="&apos;scrittore %u&apos;" modified="2024-01-01T10:00:00Z" count="1"/></bookmark:applications></metadata></info>
  </bookmark>
  <bookmark href="file:///home/altro/conti.ods" added=")" +
           d + R"(" modified=")" + d + R"(" visited=")" + d + R"(">
    <info><metadata owner="http://freedesktop.org"><mime:mime-type type="application/vnd.oasis.opendocument.spreadsheet"/><bookmark:applications><bookmark:application name="Calcolo" exec="&apos;calcolo %u&apos;" modified=")" +
           d + R"(" count="2"/></bookmark:applications></metadata></info>
  </bookmark>
</xbel>
)";
}

struct StatoFile {
    bool esiste = false;
    std::string byte;
    fs::perms permessi = fs::perms::none;
    bool operator==(const StatoFile&) const = default;
};

StatoFile stato_di(const fs::path& percorso) {
    std::error_code errore;
    const auto stato = fs::status(percorso, errore);
    if (errore || !fs::exists(stato)) return {};
    std::ifstream letto(percorso, std::ios::binary);
    return {true, std::string{std::istreambuf_iterator<char>(letto), {}}, stato.permissions()};
}

void PrintTo(const StatoFile& stato, std::ostream* uscita) {
    if (!stato.esiste) {
        *uscita << "(no file)";
        return;
    }
    *uscita << "mode " << std::oct << static_cast<unsigned>(stato.permessi) << std::dec << ", "
            << stato.byte.size() << " bytes:\n"
            << stato.byte;
}

// The desktop's list in the test's folders (XDG_DATA_HOME is "data"), written as another
// application left it, mode 0644, or left absent.
class ElencoRecenti {
  public:
    ElencoRecenti(const AmbienteFinestra& ambiente, bool presente)
        : percorso_(ambiente.cartella() / "data" / "recently-used.xbel") {
        fs::create_directories(percorso_.parent_path());
        if (presente) {
            fixture::scrivi_file(percorso_, elenco_altrui());
            fs::permissions(percorso_, fs::perms::owner_read | fs::perms::owner_write |
                                           fs::perms::group_read | fs::perms::others_read);
        }
        prima_ = stato_di(percorso_);
    }
    const StatoFile& prima() const { return prima_; }
    StatoFile ora() const { return stato_di(percorso_); }

  private:
    fs::path percorso_;
    StatoFile prima_;
};

// The program's process among the children of WebKitWebDriver, which started it.
std::optional<pid_t> processo_del_programma(pid_t driver) {
    const auto eseguibile = fs::canonical(VELOCARTA_ESEGUIBILE);
    for (const auto& voce : fs::directory_iterator("/proc")) {
        std::ifstream stat(voce.path() / "stat");
        std::string riga;
        if (!std::getline(stat, riga)) continue;
        // pid (name) state ppid ...: the name may hold blanks, the state follows its ')'.
        const auto chiusa = riga.rfind(')');
        if (chiusa == std::string::npos) continue;
        std::istringstream resto(riga.substr(chiusa + 2));
        char stato = 0;
        pid_t genitore = 0;
        resto >> stato >> genitore;
        if (genitore != driver) continue;
        std::error_code errore;
        if (fs::read_symlink(voce.path() / "exe", errore) == eseguibile)
            return static_cast<pid_t>(std::stoi(voce.path().filename().string()));
    }
    return std::nullopt;
}

// Whether the process `pid`, which is not the test's child, ended (gone, or a zombie its parent
// has not reaped yet) before the deadline.
bool finito(pid_t pid, std::chrono::milliseconds attesa = ATTESA) {
    const auto scadenza = std::chrono::steady_clock::now() + attesa;
    for (;;) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string riga;
        if (!std::getline(stat, riga)) return true;
        const auto chiusa = riga.rfind(')');
        if (chiusa != std::string::npos && chiusa + 2 < riga.size() && riga[chiusa + 2] == 'Z')
            return true;
        if (std::chrono::steady_clock::now() >= scadenza) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Waits until the program's standard error holds `testo` `volte` times (the command trace's
// lines), up to the deadline of an analysis, which is what these lines tell.
bool righe_di_traccia(const Processo& processo, const std::string& testo, int volte) {
    const auto scadenza = std::chrono::steady_clock::now() + ATTESA_LUNGA;
    for (;;) {
        const auto errori = processo.errori();
        int trovate = 0;
        for (auto da = errori.find(testo); da != std::string::npos;
             da = errori.find(testo, da + testo.size()))
            ++trovate;
        if (trovate >= volte) return true;
        if (std::chrono::steady_clock::now() >= scadenza) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string pdf_di_prova(const AmbienteFinestra& ambiente, const std::string& nome) {
    const auto atto = ambiente.cartella() / "home" / nome;
    fixture::scrivi_file(
        atto, fixture::pdf_semplice(
                  {{.contenuto = fixture::testo_in(72, 760, "Herr Hans Muster, Bahnhofstrasse 12") +
                                 fixture::testo_in(72, 730, "8001 Zuerich")}}));
    return atto.string();
}

enum class Fine { pulsante, dialogo_modifiche, comando_della_pagina, sigterm };

struct Caso {
    const char* nome;
    Fine fine;
};

// The program under WebDriver: a PDF chosen in the file dialog and opened, then the program
// ended as the case says; the list is compared once the process is gone.
void chiudi_dopo_un_dialogo(const Caso& caso, bool elenco_presente) {
    SCOPED_TRACE(std::string(caso.nome) + (elenco_presente ? ", list present" : ", no list"));
    AmbienteFinestra ambiente;
    const ElencoRecenti elenco(ambiente, elenco_presente);
    const auto atto = pdf_di_prova(ambiente, "Urteil FE240117.pdf");

    auto sessione = SessioneWebDriver::avvia(ambiente, {}, {VELOCARTA_ESEGUIBILE, {}});
    ASSERT_TRUE(sessione) << sessione.error();
    auto& s = **sessione;
    const auto programma = processo_del_programma(s.driver().pid());
    ASSERT_TRUE(programma);
    ASSERT_TRUE(s.esegui(SCEGLI_ITALIANO));
    const auto finestra = trova_finestra(ambiente.display(), "Velocarta");
    ASSERT_TRUE(finestra);

    ASSERT_TRUE(s.esegui(clicca_bottone("Apri PDF…", ".barra")));
    const auto dialogo = DialogoGtk::attendi(ambiente, finestra->id);
    ASSERT_TRUE(dialogo) << dialogo.error();
    ASSERT_TRUE(dialogo->scegli_file(atto)) << dialogo->errore();
    const auto aperto =
        s.esegui(attendi_in_pagina("(document.querySelector('.voce-entita') && "
                                   "!document.querySelector('.riga-avanzamento')) || "
                                   "document.querySelector('.barra-errore')",
                                   "testo('.barra-errore span')", "the chosen PDF's findings"));
    ASSERT_TRUE(aperto) << aperto.error();
    ASSERT_TRUE(aperto->is_null()) << *aperto;
    EXPECT_EQ(elenco.ora(), elenco.prima()) << "while the program runs";

    switch (caso.fine) {
        case Fine::pulsante:
            ASSERT_TRUE(chiedi_chiusura(ambiente.display(), finestra->id));
            break;
        case Fine::dialogo_modifiche: {
            ASSERT_TRUE(s.esegui(disegna_area(0.1, 0.5, 0.4, 0.6)));
            const auto coperto =
                s.esegui(attendi_in_pagina("document.querySelector('.copertura.manuale')"));
            ASSERT_TRUE(coperto) << "a covering drawn by hand: " << coperto.error();
            ASSERT_TRUE(chiedi_chiusura(ambiente.display(), finestra->id));
            const auto chiesto = s.esegui(attendi_in_pagina(
                "document.querySelector('#perdi-titolo')", "testo('#perdi-titolo')"));
            ASSERT_TRUE(chiesto) << chiesto.error();
            EXPECT_EQ(*chiesto, "Ci sono modifiche non esportate");
            // The window goes while the click's script runs: its answer is not waited for.
            (void)s.esegui(R"js(
                const b = [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === "Chiudi senza esportare");
                setTimeout(() => b.click(), 0);
                return true;
            )js");
            break;
        }
        case Fine::comando_della_pagina:
            (void)s.esegui(R"js(
                setTimeout(() => fetch("/__ipc/chiudi_finestra", {method: "POST", body: "{}"}), 0);
                return true;
            )js");
            break;
        case Fine::sigterm:
            ASSERT_EQ(::kill(*programma, SIGTERM), 0);
            break;
    }
    ASSERT_TRUE(finito(*programma)) << "the program did not end";
    EXPECT_EQ(elenco.ora(), elenco.prima()) << "after the program ended";
}

// One test a case: each runs the whole program, which on a loaded machine takes minutes.
class UscitaDopoUnDialogo : public testing::TestWithParam<std::tuple<Caso, bool>> {};

TEST_P(UscitaDopoUnDialogo, HoweverTheProgramEndsTheDesktopsRecentFilesStayAsTheyWere) {
    const auto& [caso, presente] = GetParam();
    chiudi_dopo_un_dialogo(caso, presente);
}

constexpr Caso FINI[] = {
    {"close button", Fine::pulsante},
    {"unsaved-changes dialog", Fine::dialogo_modifiche},
    {"the page closing the window", Fine::comando_della_pagina},
    {"SIGTERM", Fine::sigterm},
};

INSTANTIATE_TEST_SUITE_P(Uscita, UscitaDopoUnDialogo,
                         testing::Combine(testing::ValuesIn(FINI), testing::Bool()),
                         [](const testing::TestParamInfo<UscitaDopoUnDialogo::ParamType>& info) {
                             std::string nome;
                             for (const char c : std::string(std::get<0>(info.param).nome))
                                 nome += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
                             return nome + (std::get<1>(info.param) ? "_list_present" : "_no_list");
                         });

// The program as a user starts it, its single instance: a PDF named on the command line and
// analysed, another chosen in the dialog opened with the keyboard, a third handed over by a
// second launch, which ends, then the close button. Each step waits for its analysis to end,
// as the command trace says, so the window is asked to close with nothing under way.
TEST(Uscita, ASecondLaunchHandingOverLeavesTheRecentFilesAsTheyWere) {
    for (const bool presente : {true, false}) {
        SCOPED_TRACE(presente ? "list present" : "no list");
        AmbienteFinestra ambiente;
        const ElencoRecenti elenco(ambiente, presente);
        const auto primo = pdf_di_prova(ambiente, "Urteil FE240117.pdf");
        const auto secondo = pdf_di_prova(ambiente, "Urteil FE240118.pdf");
        const auto terzo = pdf_di_prova(ambiente, "Urteil FE240119.pdf");
        Processo velocarta({VELOCARTA_ESEGUIBILE, primo},
                           ambiente.ambiente({"VELOCARTA_TRACCIA_COMANDI="}));
        const auto finestra = trova_finestra(ambiente.display(), "Velocarta");
        ASSERT_TRUE(finestra) << velocarta.errori();
        const std::string analizzato = "detect_entities fine";
        ASSERT_TRUE(righe_di_traccia(velocarta, analizzato, 1)) << velocarta.errori();

        // "Apri PDF…" is the page's first control.
        ASSERT_TRUE(TastieraX11(ambiente, finestra->id).premi({"Tab", "Return"}));
        const auto dialogo = DialogoGtk::attendi(ambiente, finestra->id);
        ASSERT_TRUE(dialogo) << dialogo.error();
        ASSERT_TRUE(dialogo->scegli_file(secondo)) << dialogo->errore();
        ASSERT_TRUE(righe_di_traccia(velocarta, analizzato, 2)) << "the chosen PDF was analysed";

        Processo seconda({VELOCARTA_ESEGUIBILE, terzo}, ambiente.ambiente());
        EXPECT_EQ(seconda.fine(), 0) << seconda.errori();
        EXPECT_EQ(elenco.ora(), elenco.prima()) << "after the second launch ended";
        ASSERT_TRUE(righe_di_traccia(velocarta, analizzato, 3)) << "the handed-over PDF";

        ambiente.fotografa(cartella_schermate() / "uscita-seconda-istanza.png");
        ASSERT_TRUE(chiedi_chiusura(ambiente.display(), finestra->id));
        const auto codice = velocarta.fine();
        if (!codice) ambiente.fotografa(cartella_schermate() / "uscita-non-chiusa.png");
        EXPECT_EQ(codice, 0) << velocarta.errori();
        EXPECT_EQ(elenco.ora(), elenco.prima()) << "after the program ended";
    }
}

// The close button while the file dialog is on the screen: left open, or still handing its
// choice over (a second PDF chosen, at once a second launch handing over a file that does not
// exist). The dialog's grab must not swallow the request: with nothing unexported on the
// screen the window closes.
TEST(Uscita, TheCloseButtonWhileTheFileDialogIsOpenClosesTheWindow) {
    for (const bool scelto : {false, true}) {
        SCOPED_TRACE(scelto ? "a file chosen, then a hand-over" : "the dialog left open");
        AmbienteFinestra ambiente;
        const auto primo = pdf_di_prova(ambiente, "Urteil FE240117.pdf");
        const auto secondo = pdf_di_prova(ambiente, "Urteil FE240118.pdf");
        Processo velocarta({VELOCARTA_ESEGUIBILE, primo},
                           ambiente.ambiente({"VELOCARTA_TRACCIA_COMANDI="}));
        const auto finestra = trova_finestra(ambiente.display(), "Velocarta");
        ASSERT_TRUE(finestra) << velocarta.errori();
        ASSERT_TRUE(righe_di_traccia(velocarta, "detect_entities fine", 1)) << velocarta.errori();

        ASSERT_TRUE(TastieraX11(ambiente, finestra->id).premi({"Tab", "Return"}));
        const auto dialogo = DialogoGtk::attendi(ambiente, finestra->id);
        ASSERT_TRUE(dialogo) << dialogo.error();
        if (scelto) {
            ASSERT_TRUE(dialogo->scegli_file(secondo)) << dialogo->errore();
            Processo seconda(
                {VELOCARTA_ESEGUIBILE, (ambiente.cartella() / "home" / "b.pdf").string()},
                ambiente.ambiente());
            EXPECT_EQ(seconda.fine(), 0) << seconda.errori();
        }
        ASSERT_TRUE(chiedi_chiusura(ambiente.display(), finestra->id));
        const auto codice = velocarta.fine();
        if (!codice) {
            ambiente.fotografa(cartella_schermate() / (scelto ? "uscita-chiusura-dopo-scelta.png"
                                                              : "uscita-chiusura-con-dialogo.png"));
        }
        EXPECT_EQ(codice, 0) << velocarta.errori();
    }
}

// Every file and folder under the test's home, XDG and temporary folders after a run, as paths
// relative to the test's folder, in order.
std::vector<std::string> albero_utente(const AmbienteFinestra& ambiente) {
    std::vector<std::string> voci;
    for (const auto* nome : {"home", "cache", "config", "data", "tmp"}) {
        const auto cartella = ambiente.cartella() / nome;
        voci.push_back(nome);
        for (const auto& voce : fs::recursive_directory_iterator(cartella))
            voci.push_back(fs::relative(voce.path(), ambiente.cartella()).string());
    }
    std::ranges::sort(voci);
    return voci;
}

// What a run may leave in the user's folders: the instance folder with its lock and the web
// view's own folders (with the graphics driver's shader cache).
bool lasciato_dal_programma(const std::string& voce) {
    const auto sotto = [&](std::string_view cartella) {
        return voce == cartella || voce.starts_with(std::string(cartella) + "/");
    };
    static const std::vector<std::string> cartelle = {"cache",
                                                      "cache/velocarta",
                                                      "cache/velocarta/istanze",
                                                      "config",
                                                      "config/velocarta",
                                                      "data",
                                                      "home",
                                                      "tmp"};
    if (std::ranges::find(cartelle, voce) != cartelle.end()) return true;
    if (sotto("cache/velocarta/web") || sotto("config/velocarta/web")) return true;
    const std::string istanze = "cache/velocarta/istanze/i-";
    if (!voce.starts_with(istanze)) return false;
    const auto barra = voce.find('/', istanze.size());
    return barra == std::string::npos || voce.substr(barra) == "/.lock";
}

// The program with the name model: the document analysed with the runtime loaded, then the
// window closed; nothing else is left in the user's folders, above all no telemetry store or
// device identifier of the runtime.
TEST(Uscita, AWindowRunWithTheNameModelLeavesOnlyTheProgramsOwnFolders) {
    AmbienteFinestra ambiente;
    const auto atto = pdf_di_prova(ambiente, "Urteil FE240117.pdf");
    // The runtime's telemetry switch, which the test's own process has, is turned the other way
    // for the program: it sets its own.
    Processo velocarta(
        {VELOCARTA_ESEGUIBILE, atto},
        ambiente.ambiente({"VELOCARTA_TRACCIA_COMANDI=",
                           std::string("VELOCARTA_NER_DIR=") + VELOCARTA_MODELLO_PROVA,
                           "ORT_DISABLE_TELEMETRY=0"}));
    const auto finestra = trova_finestra(ambiente.display(), "Velocarta");
    ASSERT_TRUE(finestra) << velocarta.errori();
    ASSERT_TRUE(righe_di_traccia(velocarta, "detect_entities fine", 1)) << velocarta.errori();
    std::ifstream mappe("/proc/" + std::to_string(velocarta.pid()) + "/maps");
    const std::string mappate{std::istreambuf_iterator<char>(mappe), {}};
    EXPECT_NE(mappate.find("libonnxruntime.so"), std::string::npos) << "the model was loaded";
    ASSERT_TRUE(chiedi_chiusura(ambiente.display(), finestra->id));
    ASSERT_EQ(velocarta.fine(), 0) << velocarta.errori();

    std::vector<std::string> estranei;
    for (const auto& voce : albero_utente(ambiente)) {
        if (voce != "home/Urteil FE240117.pdf" && !lasciato_dal_programma(voce))
            estranei.push_back(voce);
    }
    EXPECT_TRUE(estranei.empty()) << testing::PrintToString(estranei);
}

}  // namespace
}  // namespace velocarta::prova
