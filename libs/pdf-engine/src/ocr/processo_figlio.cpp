#include "ocr/processo_figlio.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <array>
#include <cerrno>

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

class AzioniFile {
  public:
    AzioniFile() { posix_spawn_file_actions_init(&azioni_); }
    ~AzioniFile() { posix_spawn_file_actions_destroy(&azioni_); }
    AzioniFile(const AzioniFile&) = delete;
    AzioniFile& operator=(const AzioniFile&) = delete;
    posix_spawn_file_actions_t* get() { return &azioni_; }

  private:
    posix_spawn_file_actions_t azioni_{};
};

class AttributiAvvio {
  public:
    AttributiAvvio() { posix_spawnattr_init(&attributi_); }
    ~AttributiAvvio() { posix_spawnattr_destroy(&attributi_); }
    AttributiAvvio(const AttributiAvvio&) = delete;
    AttributiAvvio& operator=(const AttributiAvvio&) = delete;
    posix_spawnattr_t* get() { return &attributi_; }

  private:
    posix_spawnattr_t attributi_{};
};

std::vector<char*> vettore_c(const std::vector<std::string>& testi) {
    std::vector<char*> vettore;
    vettore.reserve(testi.size() + 1);
    for (const auto& testo : testi) vettore.push_back(const_cast<char*>(testo.c_str()));
    vettore.push_back(nullptr);
    return vettore;
}

}  // namespace

std::optional<ProcessoFiglio> avvia_processo(const std::vector<std::string>& argomenti,
                                             const std::vector<std::string>& ambiente,
                                             int& errore_avvio) {
    errore_avvio = 0;
    auto ingresso = crea_tubo(errore_avvio);
    if (!ingresso) return std::nullopt;
    auto uscita = crea_tubo(errore_avvio);
    if (!uscita) return std::nullopt;
    auto errore = crea_tubo(errore_avvio);
    if (!errore) return std::nullopt;

    AzioniFile azioni;
    // dup2 onto 0, 1 and 2 clears close-on-exec on the copies; the originals close at exec.
    posix_spawn_file_actions_adddup2(azioni.get(), ingresso->lettura.fd(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(azioni.get(), uscita->scrittura.fd(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(azioni.get(), errore->scrittura.fd(), STDERR_FILENO);

    AttributiAvvio attributi;
    sigset_t nessuno;
    sigemptyset(&nessuno);
    sigset_t predefiniti;
    sigemptyset(&predefiniti);
    sigaddset(&predefiniti, SIGPIPE);
    posix_spawnattr_setsigmask(attributi.get(), &nessuno);
    posix_spawnattr_setsigdefault(attributi.get(), &predefiniti);
    posix_spawnattr_setpgroup(attributi.get(), 0);
    posix_spawnattr_setflags(
        attributi.get(), POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    auto argv = vettore_c(argomenti);
    auto envp = vettore_c(ambiente);
    pid_t pid = -1;
    const int esito =
        ::posix_spawnp(&pid, argv[0], azioni.get(), attributi.get(), argv.data(), envp.data());
    if (esito != 0) {
        errore_avvio = esito;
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
