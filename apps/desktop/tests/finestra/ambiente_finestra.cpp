#include "finestra/ambiente_finestra.hpp"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "piattaforma/percorsi.hpp"

extern char** environ;

namespace velocarta::prova {
namespace {

// A bus that listens in the test's folder, lets every client own any name and activates no
// service: nothing from the machine (a file manager, a portal) answers on it.
constexpr std::string_view CONFIGURAZIONE_BUS = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=@CARTELLA@</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// A watcher that removes `cartella` once the pipe's write end, which only this process holds,
// is closed: when the object ends, or when the process dies. `setsid --fork` leaves it to no
// parent among the test's processes, so a kill of the test's whole process tree spares it.
// The test's children run in process groups of their own, which a signal to the test alone
// (an interrupt, a `timeout`) does not reach: the pipe also carries "+group" as each starts and
// "-group" once it has been reaped, and the groups still running when the pipe closes are ended
// before the folder goes.
int guarda_cartella(const std::filesystem::path& cartella) {
    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_adddup2(&azioni, tubo[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&azioni, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&azioni, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string percorso = cartella.string();
    std::vector<std::string> argomenti{
        "setsid", "--fork", "/bin/sh", "-c",
        // The test's children may still write into it for a moment (they are ended with it):
        // removed again until it stays gone.
        "awk '/^[+]/ { g[substr($0, 2)] = 1 } /^-/ { delete g[substr($0, 2)] } "
        "END { for (n in g) print n }' | "
        "while read -r gruppo; do kill -s KILL -- \"-$gruppo\" 2>/dev/null; done; "
        "for volta in 1 2 3 4 5; do rm -rf -- \"$0\"; sleep 1; [ -e \"$0\" ] || exit 0; done",
        percorso};
    std::vector<char*> argv;
    for (auto& argomento : argomenti) argv.push_back(argomento.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int esito = ::posix_spawnp(&pid, "setsid", &azioni, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&azioni);
    ::close(tubo[0]);
    if (esito != 0) {
        ::close(tubo[1]);
        return -1;
    }
    // setsid itself ends at once, its child going on alone.
    int stato = 0;
    ::waitpid(pid, &stato, 0);
    return tubo[1];
}

std::filesystem::path cartella_temporanea_nuova() {
    std::string modello =
        (piattaforma::cartella_temporanea() / "velocarta-finestra-XXXXXX").string();
    if (::mkdtemp(modello.data()) == nullptr) throw std::runtime_error("mkdtemp: " + modello);
    return modello;
}

}  // namespace

std::filesystem::path percorso_banco() {
    return piattaforma::cartella_eseguibile().value_or(".") / "velocarta-banco-finestra";
}

std::filesystem::path cartella_schermate() {
    auto cartella = piattaforma::cartella_eseguibile().value_or(".") / "schermate";
    std::filesystem::create_directories(cartella);
    return cartella;
}

AmbienteFinestra::AmbienteFinestra()
    : cartella_(cartella_temporanea_nuova()),
      guardia_(guarda_cartella(cartella_)),
      guardia_prima_(affida_gruppi(guardia_)) {
    for (const char* sotto : {"home", "cache", "config", "data", "runtime", "tmp", "bus"}) {
        std::filesystem::create_directories(cartella_ / sotto);
    }
    ::chmod((cartella_ / "runtime").c_str(), 0700);  // as XDG_RUNTIME_DIR must be

    // -displayfd: Xvfb picks a free display and writes its number on standard output.
    xvfb_ = std::make_unique<Processo>(
        std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", "1600x1000x24",
                                 "-nolisten", "tcp", "-noreset"},
        ambiente_con({}));
    const auto numero = xvfb_->riga([](const std::string&) { return true; });
    if (!numero) throw std::runtime_error("Xvfb did not start: " + xvfb_->errori());
    display_ = ":" + *numero;

    std::string configurazione(CONFIGURAZIONE_BUS);
    configurazione.replace(configurazione.find("@CARTELLA@"), 10, (cartella_ / "bus").string());
    std::ofstream(cartella_ / "bus.conf") << configurazione;
    dbus_ = std::make_unique<Processo>(
        std::vector<std::string>{"dbus-daemon", "--nofork", "--print-address=1",
                                 "--config-file=" + (cartella_ / "bus.conf").string()},
        ambiente_con({}));
    const auto indirizzo = dbus_->riga([](const std::string&) { return true; });
    if (!indirizzo) throw std::runtime_error("dbus-daemon did not start: " + dbus_->errori());
    bus_ = *indirizzo;
}

AmbienteFinestra::~AmbienteFinestra() {
    dbus_.reset();
    xvfb_.reset();
    std::error_code ignorato;
    std::filesystem::remove_all(cartella_, ignorato);
    affida_gruppi(guardia_prima_);
    if (guardia_ >= 0) ::close(guardia_);
}

std::vector<std::string> AmbienteFinestra::ambiente(const std::vector<std::string>& altro) const {
    std::vector<std::string> variabili{
        "DISPLAY=" + display_,
        "DBUS_SESSION_BUS_ADDRESS=" + bus_,
        "HOME=" + (cartella_ / "home").string(),
        "XDG_CACHE_HOME=" + (cartella_ / "cache").string(),
        "XDG_CONFIG_HOME=" + (cartella_ / "config").string(),
        "XDG_DATA_HOME=" + (cartella_ / "data").string(),
        "XDG_RUNTIME_DIR=" + (cartella_ / "runtime").string(),
        "TMPDIR=" + (cartella_ / "tmp").string(),
        "GDK_BACKEND=x11",
        // No accessibility bus: it would be started on the private bus for nothing.
        "NO_AT_BRIDGE=1",
        // GTK's own dialogs, not a desktop portal (there is none on the private bus).
        "GTK_USE_PORTAL=0",
        // Leaks of GTK and WebKit at exit are theirs; the program's own code is checked by the
        // unit tests.
        "ASAN_OPTIONS=detect_leaks=0",
    };
    variabili.insert(variabili.end(), altro.begin(), altro.end());
    return ambiente_con(variabili);
}

bool AmbienteFinestra::fotografa(const std::filesystem::path& png) const {
    const auto grezza = cartella_ / "tmp" / "schermo.xwd";
    Processo xwd({"xwd", "-root", "-display", display_, "-silent", "-out", grezza.string()},
                 ambiente());
    if (xwd.fine() != 0) return false;
    Processo convert({"convert", "xwd:" + grezza.string(), png.string()}, ambiente());
    return convert.fine() == 0;
}

std::unique_ptr<Processo> AmbienteFinestra::banco(const std::vector<std::string>& argomenti,
                                                  const std::vector<std::string>& altro) const {
    std::vector<std::string> comando{percorso_banco().string()};
    comando.insert(comando.end(), argomenti.begin(), argomenti.end());
    return std::make_unique<Processo>(comando, ambiente(altro));
}

}  // namespace velocarta::prova
