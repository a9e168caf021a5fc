/*
 * Runs a child process in a group of its own and gathers what it writes while the test goes on.
 * Two threads drain standard output and standard error into buffers guarded by one mutex, and wake
 * whoever waits for a line, a text or the end. Waiting for the end first reaps the child, then
 * gives the readers until the same deadline to finish. Destruction ends the whole group before
 * joining the readers. Groups are also announced on a descriptor when started and when reaped,
 * provided one was handed over beforehand.
 */
#include "finestra/processo.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velocarta::prova {
namespace {

// -1 means nobody is listening. It is atomic because processes may be started and reaped from
// several threads.
std::atomic<int> guardia_gruppi{-1};

void annuncia_gruppo(char segno, pid_t gruppo) {
    const int fd = guardia_gruppi.load();
    if (fd < 0) return;
    // One short write to a pipe is never interleaved with another thread's.
    const std::string riga = segno + std::to_string(gruppo) + "\n";
    // Only a write interrupted by a signal is tried again. The message is a sign, the group's
    // number and a line end, such as "+1234".
    while (::write(fd, riga.data(), riga.size()) < 0 && errno == EINTR) {
    }
}

// The pointers lead into the strings of `testi`, which must stay alive and unchanged until the
// spawn is done. The closing null is how the system finds the end of the list.
std::vector<char*> puntatori(const std::vector<std::string>& testi) {
    std::vector<char*> risultato;
    for (const std::string& testo : testi) risultato.push_back(const_cast<char*>(testo.c_str()));
    risultato.push_back(nullptr);
    return risultato;
}

}  // namespace

// `argomenti` must hold at least the program's name. The parent closes its own write ends right
// after the spawn: while it held them, the readers would never see the end of the output.
Processo::Processo(const std::vector<std::string>& argomenti,
                   const std::vector<std::string>& ambiente) {
    int uscita[2];
    int errori[2];
    // Close-on-exec keeps these pipes out of children started at the same time by other threads,
    // which would otherwise hold them open.
    if (::pipe2(uscita, O_CLOEXEC) != 0 || ::pipe2(errori, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe2: " + std::string(std::strerror(errno)));
    }
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    // The copies made by dup2 lose close-on-exec, so the child keeps just its standard
    // descriptors.
    posix_spawn_file_actions_adddup2(&azioni, uscita[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&azioni, errori[1], STDERR_FILENO);
    // A child that reads its input meets the end at once instead of waiting on the terminal.
    posix_spawn_file_actions_addopen(&azioni, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributi;
    posix_spawnattr_init(&attributi);
    posix_spawnattr_setpgroup(&attributi, 0);  // a group of its own, ended as one
    // Group 0 means a group numbered like the child itself, which is why signals can be sent to
    // -pid_.
    posix_spawnattr_setflags(&attributi, POSIX_SPAWN_SETPGROUP);
    auto argv = puntatori(argomenti);
    auto envp = puntatori(ambiente);
    const int esito = ::posix_spawnp(&pid_, argv[0], &azioni, &attributi, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&azioni);
    posix_spawnattr_destroy(&attributi);
    ::close(uscita[1]);
    ::close(errori[1]);
    // posix_spawnp returns the error number itself, so the message is built from `esito` and not
    // from errno.
    if (esito != 0) {
        ::close(uscita[0]);
        ::close(errori[0]);
        throw std::runtime_error("posix_spawnp " + argomenti[0] + ": " + std::strerror(esito));
    }
    annuncia_gruppo('+', pid_);
    // Each thread gets its own copy of the descriptor and closes it when reading ends.
    lettore_uscita_ = std::thread([this, fd = uscita[0]] { leggi(fd, true); });
    lettore_errori_ = std::thread([this, fd = errori[0]] { leggi(fd, false); });
}

// Polls once, then asks the group to stop and allows ten seconds before killing it.
Processo::~Processo() {
    if (!fine(0ms)) {
        ::kill(-pid_, SIGTERM);
        if (!fine(10s)) {
            ::kill(-pid_, SIGKILL);
            fine(ATTESA);
        }
    }
    // Children of the group that outlived their parent keep the pipes open: end them too.
    ::kill(-pid_, SIGKILL);
    // A reader returns only when no process holds its pipe any more, so the joins must follow the
    // last kill.
    lettore_uscita_.join();
    lettore_errori_.join();
}

void Processo::leggi(int fd, bool uscita) {
    char blocco[4096];
    for (;;) {
        const ssize_t letti = ::read(fd, blocco, sizeof blocco);
        if (letti < 0 && errno == EINTR) continue;
        if (letti <= 0) break;
        // Taken after the read, so a silent child never keeps the mutex locked.
        const std::lock_guard lock(mutex_);
        if (!uscita) {
            errori_.append(blocco, static_cast<std::size_t>(letti));
            cambiato_.notify_all();
            continue;
        }
        parziale_.append(blocco, static_cast<std::size_t>(letti));
        std::size_t fine_riga;
        // A block may end in mid-line: "ab\ncd" stores "ab" and keeps "cd", which a following
        // "ef\n" completes to "cdef".
        while ((fine_riga = parziale_.find('\n')) != std::string::npos) {
            righe_.push_back(parziale_.substr(0, fine_riga));
            parziale_.erase(0, fine_riga + 1);
        }
        cambiato_.notify_all();
    }
    ::close(fd);
    const std::lock_guard lock(mutex_);
    if (uscita) {
        // Output that ends without a line break still counts as a last line.
        if (!parziale_.empty()) righe_.push_back(parziale_);
        uscita_chiusa_ = true;
    } else {
        errori_chiusi_ = true;
    }
    cambiato_.notify_all();
}

// Searches from the first line each time and consumes nothing, so the same question gets the same
// line again. `cerca` runs with the mutex held and should be quick. The wait ends early when the
// output closes.
std::optional<std::string> Processo::riga(const std::function<bool(const std::string&)>& cerca,
                                          std::chrono::milliseconds attesa) {
    std::unique_lock lock(mutex_);
    std::optional<std::string> trovata;
    cambiato_.wait_for(lock, attesa, [&] {
        const auto it = std::ranges::find_if(righe_, cerca);
        if (it != righe_.end()) trovata = *it;
        return trovata.has_value() || uscita_chiusa_;
    });
    return trovata;
}

std::optional<std::string> Processo::riga_che_inizia(const std::string& inizio,
                                                     std::chrono::milliseconds attesa) {
    return riga([&](const std::string& r) { return r.starts_with(inizio); }, attesa);
}

bool Processo::errori_contengono(const std::string& testo, std::chrono::milliseconds attesa) {
    std::unique_lock lock(mutex_);
    // The wait also ends when the pipe closes, so the text is looked for once more to tell the two
    // cases apart.
    return cambiato_.wait_for(lock, attesa, [&] {
        return errori_.find(testo) != std::string::npos || errori_chiusi_;
    }) && errori_.find(testo) != std::string::npos;
}

// The code is kept because a child can be reaped only once; later calls skip the loop. `codice_`
// is not guarded by the mutex, so calls must not overlap.
std::optional<int> Processo::fine(std::chrono::milliseconds attesa) {
    const auto scadenza = std::chrono::steady_clock::now() + attesa;
    while (!codice_) {
        int stato = 0;
        const pid_t finito = ::waitpid(pid_, &stato, WNOHANG);
        if (finito == pid_) {
            // An exit with 3 gives 3, an end by SIGKILL gives -9.
            codice_ = WIFEXITED(stato) ? WEXITSTATUS(stato) : -WTERMSIG(stato);
            // Reaped, its number may be given to another group: the watcher forgets it.
            annuncia_gruppo('-', pid_);
            break;
        }
        // Checked after waitpid, so a wait of 0ms still asks once.
        if (std::chrono::steady_clock::now() >= scadenza) return std::nullopt;
        std::this_thread::sleep_for(20ms);
    }
    // The readers may not have run yet on a loaded machine: what the process wrote is whole
    // once both pipes are closed (or the time is up, if a child of its group still holds one).
    std::unique_lock lock(mutex_);
    cambiato_.wait_until(lock, scadenza, [&] { return uscita_chiusa_ && errori_chiusi_; });
    return codice_;
}

// A copy, since the reader may still be adding lines; a line not yet finished is left out.
std::vector<std::string> Processo::righe() const {
    const std::lock_guard lock(mutex_);
    return righe_;
}

std::string Processo::errori() const {
    const std::lock_guard lock(mutex_);
    return errori_;
}

// Returns the former descriptor so that the caller can put it back; neither one is closed here.
int affida_gruppi(int fd) {
    return guardia_gruppi.exchange(fd);
}

std::vector<std::string> ambiente_con(const std::vector<std::string>& sostituzioni) {
    const auto nome = [](const std::string& voce) { return voce.substr(0, voce.find('=')); };
    std::vector<std::string> ambiente;
    for (char** voce = environ; *voce != nullptr; ++voce) ambiente.emplace_back(*voce);
    // In order: a later value of a name replaces an earlier one.
    for (const std::string& sostituzione : sostituzioni) {
        // With "A=1" and then "A=2" given, the second removes the first and only "A=2" remains.
        std::erase_if(ambiente,
                      [&](const std::string& v) { return nome(v) == nome(sostituzione); });
        ambiente.push_back(sostituzione);
    }
    return ambiente;
}

}  // namespace velocarta::prova
