#include "ocr/processo_figlio.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string_view>

extern char** environ;

namespace velocarta::ocr {

namespace {

struct Tubo {
    Descrittore lettura;
    Descrittore scrittura;
};

// Close-on-exec from the start: two readings running at once must never inherit each other's
// pipe ends, or one child would hold the other's input open and both would wait for the kill.
std::optional<Tubo> crea_tubo(int& errore) {
    std::array<int, 2> estremi{};
    if (::pipe2(estremi.data(), O_CLOEXEC) != 0) {
        errore = errno;
        return std::nullopt;
    }
    return Tubo{Descrittore(estremi[0]), Descrittore(estremi[1])};
}

std::vector<char*> vettore_c(const std::vector<std::string>& testi) {
    std::vector<char*> vettore;
    vettore.reserve(testi.size() + 1);
    for (const auto& testo : testi) vettore.push_back(const_cast<char*>(testo.c_str()));
    vettore.push_back(nullptr);
    return vettore;
}

// The paths to try for the program, as a search-path lookup would: the name itself when it holds
// a "/", else the name in each folder of this process's PATH (an empty entry is the working
// folder; without PATH, the system's default folders).
std::vector<std::string> percorsi_candidati(const std::string& programma) {
    if (programma.find('/') != std::string::npos) return {programma};
    const char* variabile = std::getenv("PATH");
    const std::string_view ricerca = variabile != nullptr ? variabile : "/bin:/usr/bin";
    std::vector<std::string> percorsi;
    std::size_t inizio = 0;
    for (;;) {
        const std::size_t fine = ricerca.find(':', inizio);
        const std::string_view cartella = ricerca.substr(inizio, fine - inizio);
        percorsi.push_back(cartella.empty() ? programma : std::string(cartella) + "/" + programma);
        if (fine == std::string_view::npos) break;
        inizio = fine + 1;
    }
    return percorsi;
}

// Reports a failed start to the parent and ends the child.
[[noreturn]] void fallisci(int resoconto, int errore) {
    while (::write(resoconto, &errore, sizeof errore) < 0 && errno == EINTR) {
    }
    ::_exit(127);
}

// Everything the child does between fork and exec, with the calls that are safe there only.
// `resoconto` carries the errno of a failed exec back to the parent; it closes itself at exec.
[[noreturn]] void nel_figlio(pid_t padre, std::array<int, 3> sorgenti, int resoconto,
                             const std::vector<char*>& percorsi, char* const* argv,
                             char* const* envp, int limite_descrittori) {
    // Dies with the program, however the program ends. The parent may already be gone (killed
    // between fork and here): the child then belongs to another process and must not run.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) fallisci(resoconto, errno);
    if (::getppid() != padre) ::_exit(127);
    // A group of its own, so a kill reaches whatever the program starts.
    if (::setpgid(0, 0) != 0) fallisci(resoconto, errno);
    // The pipes onto 0, 1 and 2; copied above 2 first, so no pipe end already at 0, 1 or 2 is
    // overwritten before it is copied. dup2 clears close-on-exec on the copies.
    for (auto& sorgente : sorgenti) {
        sorgente = ::fcntl(sorgente, F_DUPFD_CLOEXEC, 3);
        if (sorgente < 0) fallisci(resoconto, errno);
    }
    for (int i = 0; i < 3; ++i) {
        if (::dup2(sorgenti[static_cast<std::size_t>(i)], i) < 0) fallisci(resoconto, errno);
    }
    // Only the three standard streams and the report reach the program; the report closes at
    // exec.
    const int da = 3;
    if (resoconto > da && ::close_range(da, static_cast<unsigned>(resoconto - 1), 0) != 0) {
        for (int fd = da; fd < resoconto; ++fd) ::close(fd);
    }
    if (::close_range(static_cast<unsigned>(resoconto + 1), ~0U, 0) != 0) {
        for (int fd = resoconto + 1; fd < limite_descrittori; ++fd) ::close(fd);
    }
    // SIGPIPE back to its default (the program may ignore it); no signal blocked.
    struct sigaction predefinita {};
    predefinita.sa_handler = SIG_DFL;
    ::sigemptyset(&predefinita.sa_mask);
    ::sigaction(SIGPIPE, &predefinita, nullptr);
    sigset_t nessuno;
    ::sigemptyset(&nessuno);
    ::sigprocmask(SIG_SETMASK, &nessuno, nullptr);

    // The search of a search-path lookup: a path that is not there (or not a folder) passes to
    // the next; a path refused by its permissions is remembered, and reported if nothing runs.
    int ultimo = ENOENT;
    bool rifiutato = false;
    for (char* percorso : percorsi) {
        if (percorso == nullptr) break;
        ::execve(percorso, argv, envp);
        ultimo = errno;
        if (ultimo == EACCES) {
            rifiutato = true;
        } else if (ultimo != ENOENT && ultimo != ENOTDIR) {
            break;
        }
    }
    fallisci(resoconto, rifiutato && (ultimo == ENOENT || ultimo == ENOTDIR) ? EACCES : ultimo);
}

// Blocks every signal for the life of the object: a signal handler of the program must not run
// in the child between fork and exec.
class SegnaliBloccati {
  public:
    SegnaliBloccati() {
        sigset_t tutti;
        sigfillset(&tutti);
        pthread_sigmask(SIG_SETMASK, &tutti, &precedenti_);
    }
    ~SegnaliBloccati() { pthread_sigmask(SIG_SETMASK, &precedenti_, nullptr); }
    SegnaliBloccati(const SegnaliBloccati&) = delete;
    SegnaliBloccati& operator=(const SegnaliBloccati&) = delete;

  private:
    sigset_t precedenti_{};
};

}  // namespace

std::optional<ProcessoFiglio> avvia_processo(const std::vector<std::string>& argomenti,
                                             const std::vector<std::string>& ambiente,
                                             int& errore_avvio) {
    // No program is named: there would be nothing to start.
    if (argomenti.empty()) {
        errore_avvio = EINVAL;
        return std::nullopt;
    }
    errore_avvio = 0;
    auto ingresso = crea_tubo(errore_avvio);
    if (!ingresso) return std::nullopt;
    auto uscita = crea_tubo(errore_avvio);
    if (!uscita) return std::nullopt;
    auto errore = crea_tubo(errore_avvio);
    if (!errore) return std::nullopt;
    auto resoconto = crea_tubo(errore_avvio);
    if (!resoconto) return std::nullopt;

    // Everything the child needs is made before fork: after it, a child of a program with
    // threads may only make calls that take no lock (no allocation).
    const auto candidati = percorsi_candidati(argomenti[0]);
    const auto percorsi = vettore_c(candidati);
    const auto argv = vettore_c(argomenti);
    const auto envp = vettore_c(ambiente);
    rlimit limite{};
    const int limite_descrittori =
        ::getrlimit(RLIMIT_NOFILE, &limite) == 0 && limite.rlim_cur < 65536
            ? static_cast<int>(limite.rlim_cur)
            : 65536;
    const pid_t padre = ::getpid();
    const std::array<int, 3> sorgenti{ingresso->lettura.fd(), uscita->scrittura.fd(),
                                      errore->scrittura.fd()};

    pid_t pid = -1;
    {
        const SegnaliBloccati bloccati;
        pid = ::fork();
        if (pid == 0) {
            nel_figlio(padre, sorgenti, resoconto->scrittura.fd(), percorsi, argv.data(),
                       envp.data(), limite_descrittori);
        }
    }
    if (pid < 0) {
        errore_avvio = errno;
        return std::nullopt;
    }
    // Our copies of the child's ends go; the report answers nothing once exec has closed it.
    ingresso->lettura.chiudi();
    uscita->scrittura.chiudi();
    errore->scrittura.chiudi();
    resoconto->scrittura.chiudi();
    int errore_figlio = 0;
    ssize_t letti = 0;
    do {
        letti = ::read(resoconto->lettura.fd(), &errore_figlio, sizeof errore_figlio);
    } while (letti < 0 && errno == EINTR);
    if (letti > 0) {
        int stato = 0;
        while (::waitpid(pid, &stato, 0) < 0 && errno == EINTR) {
        }
        errore_avvio = letti == sizeof errore_figlio && errore_figlio != 0 ? errore_figlio : EIO;
        return std::nullopt;
    }
    return ProcessoFiglio{pid, std::move(ingresso->scrittura), std::move(uscita->lettura),
                          std::move(errore->lettura)};
}

std::vector<std::string> ambiente_con(std::string_view nome, std::string_view valore) {
    std::vector<std::string> ambiente;
    for (char** voce = environ; voce != nullptr && *voce != nullptr; ++voce) {
        const std::string_view testo(*voce);
        if (testo.size() > nome.size() && testo.starts_with(nome) && testo[nome.size()] == '=')
            continue;
        ambiente.emplace_back(testo);
    }
    std::string nuova(nome);
    nuova += '=';
    nuova += valore;
    ambiente.push_back(std::move(nuova));
    return ambiente;
}

}  // namespace velocarta::ocr
