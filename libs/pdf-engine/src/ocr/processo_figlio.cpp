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

// Each wrapper keeps the result of its init: a set that failed to initialise is neither used
// nor destroyed.
class AzioniFile {
  public:
    AzioniFile() : errore_(posix_spawn_file_actions_init(&azioni_)) {}
    ~AzioniFile() {
        if (errore_ == 0) posix_spawn_file_actions_destroy(&azioni_);
    }
    AzioniFile(const AzioniFile&) = delete;
    AzioniFile& operator=(const AzioniFile&) = delete;
    int errore() const { return errore_; }
    posix_spawn_file_actions_t* get() { return &azioni_; }

  private:
    posix_spawn_file_actions_t azioni_{};
    int errore_;
};

class AttributiAvvio {
  public:
    AttributiAvvio() : errore_(posix_spawnattr_init(&attributi_)) {}
    ~AttributiAvvio() {
        if (errore_ == 0) posix_spawnattr_destroy(&attributi_);
    }
    AttributiAvvio(const AttributiAvvio&) = delete;
    AttributiAvvio& operator=(const AttributiAvvio&) = delete;
    int errore() const { return errore_; }
    posix_spawnattr_t* get() { return &attributi_; }

  private:
    posix_spawnattr_t attributi_{};
    int errore_;
};

// The child's streams on the pipes: dup2 onto 0, 1 and 2 clears close-on-exec on the copies;
// the originals close at exec. Answers the first failing call's error, or 0.
int prepara_azioni(AzioniFile& azioni, const Tubo& ingresso, const Tubo& uscita,
                   const Tubo& errore) {
    if (azioni.errore() != 0) return azioni.errore();
    const std::array<std::pair<int, int>, 3> copie{{{ingresso.lettura.fd(), STDIN_FILENO},
                                                    {uscita.scrittura.fd(), STDOUT_FILENO},
                                                    {errore.scrittura.fd(), STDERR_FILENO}}};
    for (const auto& [da, a] : copie) {
        if (const int esito = posix_spawn_file_actions_adddup2(azioni.get(), da, a); esito != 0)
            return esito;
    }
    return 0;
}

// A child with no blocked signals, SIGPIPE back to its default, in a process group of its own.
// Answers the first failing call's error, or 0.
int prepara_attributi(AttributiAvvio& attributi) {
    if (attributi.errore() != 0) return attributi.errore();
    sigset_t nessuno;
    sigemptyset(&nessuno);
    sigset_t predefiniti;
    sigemptyset(&predefiniti);
    sigaddset(&predefiniti, SIGPIPE);
    for (const int esito :
         {posix_spawnattr_setsigmask(attributi.get(), &nessuno),
          posix_spawnattr_setsigdefault(attributi.get(), &predefiniti),
          posix_spawnattr_setpgroup(attributi.get(), 0),
          posix_spawnattr_setflags(attributi.get(), POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                                        POSIX_SPAWN_SETPGROUP)}) {
        if (esito != 0) return esito;
    }
    return 0;
}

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
    // No program is named: posix_spawnp would read its name from a null pointer.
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

    AzioniFile azioni;
    AttributiAvvio attributi;
    // A child started without its pipes or its own process group could not be fed, read or
    // killed as a whole: a failure here is a failed start.
    errore_avvio = prepara_azioni(azioni, *ingresso, *uscita, *errore);
    if (errore_avvio == 0) errore_avvio = prepara_attributi(attributi);
    if (errore_avvio != 0) return std::nullopt;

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
