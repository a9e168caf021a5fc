// `velocarta --verifica-installazione` run as a user runs it after installing: its own process,
// no display or bus, its lines on standard output, its exit code, and nothing left in the
// temporary folder. The PDFium library loads once per process, so every case of the library
// path needs a process of its own.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/pdf_fixture.hpp"

extern char** environ;

namespace velocarta::verifica {
namespace {

struct Esecuzione {
    int codice = -1;
    std::vector<std::string> righe;
};

// Runs the program with the switch in the test's environment changed by `modifiche` (a value
// sets, none removes), with TMPDIR, HOME and the XDG folders pointed at `cartella`.
Esecuzione esegui(const std::filesystem::path& cartella,
                  std::map<std::string, std::optional<std::string>> modifiche) {
    for (const auto* nome : {"TMPDIR", "HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        modifiche.emplace(nome, cartella.string());
    modifiche.emplace("DISPLAY", std::nullopt);
    modifiche.emplace("WAYLAND_DISPLAY", std::nullopt);
    modifiche.emplace("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    std::vector<std::string> ambiente;
    for (char** voce = environ; *voce != nullptr; ++voce) {
        const std::string testo = *voce;
        if (!modifiche.contains(testo.substr(0, testo.find('=')))) ambiente.push_back(testo);
    }
    for (const auto& [nome, valore] : modifiche) {
        if (valore) ambiente.push_back(nome + "=" + *valore);
    }
    std::vector<char*> envp;
    for (auto& voce : ambiente) envp.push_back(voce.data());
    envp.push_back(nullptr);

    int tubo[2];
    if (::pipe(tubo) != 0) return {};
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_adddup2(&azioni, tubo[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&azioni, tubo[0]);
    posix_spawn_file_actions_addclose(&azioni, tubo[1]);
    std::string programma = VELOCARTA_ESEGUIBILE;
    std::string opzione = "--verifica-installazione";
    char* argv[] = {programma.data(), opzione.data(), nullptr};
    pid_t figlio = 0;
    const int avvio = posix_spawn(&figlio, programma.c_str(), &azioni, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&azioni);
    ::close(tubo[1]);
    Esecuzione esecuzione;
    std::string uscita;
    char blocco[4096];
    for (ssize_t letti = 0; (letti = ::read(tubo[0], blocco, sizeof blocco)) > 0;)
        uscita.append(blocco, static_cast<std::size_t>(letti));
    ::close(tubo[0]);
    if (avvio != 0) return esecuzione;
    int stato = 0;
    ::waitpid(figlio, &stato, 0);
    esecuzione.codice = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    std::istringstream righe(uscita);
    for (std::string riga; std::getline(righe, riga);) esecuzione.righe.push_back(riga);
    return esecuzione;
}

bool lascia_residui(const std::filesystem::path& cartella) {
    for (const auto& voce : std::filesystem::directory_iterator(cartella)) {
        if (voce.path().filename().string().starts_with("velocarta-verifica-")) return true;
    }
    return false;
}

TEST(VerificaInstallazione, ALibraryPathThatIsNoFileStopsBeforeAnyFolderIsMade) {
    const fixture::CartellaTemporanea tmp;
    for (const std::string& percorso : {tmp.percorso().string(), (tmp / "manca.so").string()}) {
        SCOPED_TRACE(percorso);
        const auto esecuzione = esegui(tmp.percorso(), {{"VELOCARTA_PDFIUM_LIB", percorso}});
        EXPECT_EQ(esecuzione.codice, 1);
        EXPECT_EQ(esecuzione.righe,
                  (std::vector<std::string>{"libreria PDFium: " + percorso,
                                            "VERIFICA_INSTALLAZIONE: FALLITA pdfium assente dal "
                                            "pacchetto: nessuna libreria in " +
                                                percorso}));
        EXPECT_FALSE(lascia_residui(tmp.percorso()));
    }
}

TEST(VerificaInstallazione, ALibraryThatDoesNotLoadFailsAtTheFirstOpening) {
    const fixture::CartellaTemporanea tmp;
    const auto finta = tmp / "libpdfium.so";
    fixture::scrivi_file(finta, "not a shared library\n");
    const auto esecuzione = esegui(tmp.percorso(), {{"VELOCARTA_PDFIUM_LIB", finta.string()}});
    EXPECT_EQ(esecuzione.codice, 1);
    ASSERT_EQ(esecuzione.righe.size(), 2U);
    EXPECT_EQ(esecuzione.righe[0], "libreria PDFium: " + finta.string());
    EXPECT_TRUE(esecuzione.righe[1].starts_with(
        "VERIFICA_INSTALLAZIONE: FALLITA apertura: libreria PDFium non caricabile: "))
        << esecuzione.righe[1];
    EXPECT_TRUE(esecuzione.righe[1].ends_with(" (pdfium)")) << esecuzione.righe[1];
    EXPECT_FALSE(lascia_residui(tmp.percorso()));
}

TEST(VerificaInstallazione, WithoutTheNameModelTheFirstTwoPhasesPassAndTheThirdFails) {
    const fixture::CartellaTemporanea tmp;
    const auto modello = tmp / "gliner";
    std::filesystem::create_directory(modello);
    const auto esecuzione = esegui(tmp.percorso(), {{"VELOCARTA_PDFIUM_LIB", std::nullopt},
                                                    {"VELOCARTA_TESSERACT", std::nullopt},
                                                    {"VELOCARTA_NER_DIR", modello.string()}});
    EXPECT_EQ(esecuzione.codice, 1);
    ASSERT_EQ(esecuzione.righe.size(), 7U) << testing::PrintToString(esecuzione.righe);
    EXPECT_TRUE(esecuzione.righe[0].starts_with("libreria PDFium: /"));
    EXPECT_TRUE(esecuzione.righe[1].starts_with("1 AVS rilevato, "));
    EXPECT_EQ(esecuzione.righe[2], "VERIFICA_INSTALLAZIONE: OK");
    EXPECT_TRUE(esecuzione.righe[3].starts_with("OCR: 1 pagina letta, "));
    EXPECT_EQ(esecuzione.righe[4], "VERIFICA_OCR: OK");
    EXPECT_EQ(esecuzione.righe[5], "cartella modello nomi: " + modello.string());
    EXPECT_EQ(esecuzione.righe[6], "VERIFICA_NOMI: FALLITA il modello dei nomi non si carica da " +
                                       modello.string() +
                                       " (cartella mancante, file assenti o alterati)");
    EXPECT_FALSE(lascia_residui(tmp.percorso()));
}

// Every file and folder under `cartella`, as paths relative to it, in order.
std::vector<std::string> albero(const std::filesystem::path& cartella) {
    std::vector<std::string> voci;
    for (const auto& voce : std::filesystem::recursive_directory_iterator(cartella))
        voci.push_back(std::filesystem::relative(voce.path(), cartella).string());
    std::ranges::sort(voci);
    return voci;
}

// The name model's runtime keeps nothing of the user's machine: with a model that loads and with
// a folder that holds none, the home, the XDG folders and the temporary folder are left as they
// were. The test's own process has the runtime's telemetry switch set; the program is started
// without it, so what it does not set itself, nothing sets.
TEST(VerificaInstallazione, TheNameModelsRuntimeWritesNothingInTheUsersFolders) {
    const fixture::CartellaTemporanea tmp;
    const auto vuota = tmp / "gliner";
    std::filesystem::create_directory(vuota);
    const std::pair<const char*, std::filesystem::path> modelli[] = {
        {"the tests' model", VELOCARTA_MODELLO_PROVA}, {"an empty folder", vuota}};
    const std::vector<std::pair<const char*, const char*>> cartelle = {
        {"HOME", "home"},          {"XDG_CACHE_HOME", "cache"}, {"XDG_CONFIG_HOME", "config"},
        {"XDG_DATA_HOME", "data"}, {"XDG_STATE_HOME", "state"}, {"TMPDIR", "tmp"}};
    for (const auto& [caso, modello] : modelli) {
        SCOPED_TRACE(caso);
        const fixture::CartellaTemporanea utente;
        std::map<std::string, std::optional<std::string>> modifiche = {
            {"VELOCARTA_NER_DIR", modello.string()},
            {"ORT_DISABLE_TELEMETRY", std::nullopt},
            {"VELOCARTA_PDFIUM_LIB", std::nullopt},
            {"VELOCARTA_TESSERACT", std::nullopt}};
        for (const auto& [variabile, nome] : cartelle) {
            std::filesystem::create_directory(utente / nome);
            modifiche.emplace(variabile, (utente / nome).string());
        }
        const auto esecuzione = esegui(tmp.percorso(), modifiche);
        ASSERT_FALSE(esecuzione.righe.empty());
        EXPECT_TRUE(esecuzione.righe.back().starts_with("VERIFICA_NOMI: "))
            << testing::PrintToString(esecuzione.righe);
        EXPECT_EQ(albero(utente.percorso()),
                  (std::vector<std::string>{"cache", "config", "data", "home", "state", "tmp"}));
    }
}

}  // namespace
}  // namespace velocarta::verifica
