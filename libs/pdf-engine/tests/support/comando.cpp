/*
 * Starts a program with its standard output tied to a pipe and its error output dropped, reads the
 * pipe to its end and then collects the exit status.
 */
#include "support/comando.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

extern char** environ;

namespace velocarta::esportazione::prova {

EsitoComando esegui(const std::vector<std::string>& argomenti) {
    int tubo[2];
    // The child's own copies of the pipe close when its program starts; only the standard output
    // set up by adddup2 stays open.
    if (::pipe2(tubo, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_adddup2(&azioni, tubo[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&azioni, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& a : argomenti) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int avvio = posix_spawnp(&pid, argv[0], &azioni, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&azioni);
    ::close(tubo[1]);
    EsitoComando esito;
    if (avvio != 0) {
        ::close(tubo[0]);
        throw std::runtime_error("cannot start " + argomenti.front());
    }
    char pezzo[4096];
    // The write end had to be closed first, or this loop would never see the end of the output.
    // Waiting for the child before reading could hang as well, with the child blocked on a full
    // pipe.
    for (;;) {
        const ssize_t n = ::read(tubo[0], pezzo, sizeof pezzo);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        esito.output.append(pezzo, static_cast<std::size_t>(n));
    }
    ::close(tubo[0]);
    int stato = 0;
    while (::waitpid(pid, &stato, 0) < 0 && errno == EINTR) {
    }
    esito.uscita = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    return esito;
}

}  // namespace velocarta::esportazione::prova
