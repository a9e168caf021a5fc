#include "ingresso/cartella_istanza.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include "ingresso/percorsi.hpp"
#include "sistema/descrittore.hpp"
#include "testo/uuid.hpp"

namespace velocarta::ingresso {
namespace {

std::string errore_sistema(int numero) {
    return std::system_category().message(numero);
}

// The names in a folder, "." and ".." left out; none when it cannot be listed.
std::optional<std::vector<std::string>> elenca(const std::filesystem::path& cartella) {
    DIR* elenco = ::opendir(cartella.c_str());
    if (elenco == nullptr) return std::nullopt;
    std::vector<std::string> nomi;
    while (const dirent* voce = ::readdir(elenco)) {
        const std::string nome = voce->d_name;
        if (nome != "." && nome != "..") nomi.push_back(nome);
    }
    ::closedir(elenco);
    return nomi;
}

// "i-" and the 32 lower-case hex digits of a fresh UUID version 4.
std::expected<std::string, std::string> nome_nuova_istanza() {
    const auto id = testo::genera_uuid_v4();
    if (!id) return std::unexpected(testo::messaggio(id.error()));
    std::string nome(PREFISSO_ISTANZA);
    for (const char c : testo::testo_uuid(*id)) {
        if (c != '-') nome.push_back(c);
    }
    return nome;
}

// A stale folder's ".lock", opened without creating it. The folder is opened without following
// a link and the file is opened relative to it, so a folder swapped for a link after the root
// was listed is left alone. A ".lock" that is a link, or a FIFO that would block the start-up,
// does not count as a lock file.
sistema::Descrittore apri_lucchetto_esistente(const std::filesystem::path& radice,
                                              const std::string& nome) {
    const sistema::Descrittore cartella(
        ::open((radice / nome).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!cartella.aperto()) return sistema::Descrittore();
    sistema::Descrittore lucchetto(::openat(cartella.fd(), std::string(NOME_LUCCHETTO).c_str(),
                                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!lucchetto.aperto()) return sistema::Descrittore();
    struct stat info {};
    if (::fstat(lucchetto.fd(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return sistema::Descrittore();
    }
    return lucchetto;
}

}  // namespace

RegistroIstanza::RegistroIstanza(std::filesystem::path percorso_, sistema::Descrittore lucchetto_)
    : percorso(std::move(percorso_)), lucchetto(std::move(lucchetto_)) {}

RegistroIstanza& RegistroIstanza::operator=(RegistroIstanza&& altro) noexcept {
    if (this != &altro) {
        if (lucchetto.aperto()) remove_instance_folder(percorso);
        percorso = std::move(altro.percorso);
        lucchetto = std::move(altro.lucchetto);
    }
    return *this;
}

RegistroIstanza::~RegistroIstanza() {
    // A moved-from record holds no lock and owns no folder.
    if (lucchetto.aperto()) remove_instance_folder(percorso);
    lucchetto.chiudi();
}

std::expected<RegistroIstanza, std::string> create_instance_folder(
    const std::optional<std::filesystem::path>& radice) {
    if (!radice) return std::unexpected(std::string(ERRORE_CACHE_SCONOSCIUTA));

    if (radice->has_parent_path()) {
        std::error_code errore;
        std::filesystem::create_directories(radice->parent_path(), errore);
        if (errore) return std::unexpected(errore.message());
    }
    if (::mkdir(radice->c_str(), 0700) != 0 && errno != EEXIST) {
        return std::unexpected(errore_sistema(errno));
    }

    const auto nome = nome_nuova_istanza();
    if (!nome) return std::unexpected(nome.error());
    std::filesystem::path cartella = *radice / *nome;
    if (::mkdir(cartella.c_str(), 0700) != 0) return std::unexpected(errore_sistema(errno));

    sistema::Descrittore lucchetto(
        ::open((cartella / NOME_LUCCHETTO).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!lucchetto.aperto()) return std::unexpected(errore_sistema(errno));
    if (::flock(lucchetto.fd(), LOCK_EX | LOCK_NB) != 0) {
        return std::unexpected(std::string(ERRORE_LUCCHETTO));
    }

    // Only now, with our own folder locked, is the root examined and cleaned: a clean-up that
    // ran first could not tell our fresh folder from a stale one.
    struct stat info_radice {};
    if (::lstat(radice->c_str(), &info_radice) != 0) return std::unexpected(errore_sistema(errno));
    if (!S_ISDIR(info_radice.st_mode)) {
        return std::unexpected(std::string(ERRORE_RADICE_NON_CARTELLA));
    }
    struct stat info_cartella {};
    if (::lstat(cartella.c_str(), &info_cartella) != 0) {
        return std::unexpected(errore_sistema(errno));
    }
    if (info_cartella.st_uid != info_radice.st_uid) {
        return std::unexpected(std::string(ERRORE_RADICE_ALTRUI));
    }

    cleanup_stale_instances(*radice);
    return RegistroIstanza(std::move(cartella), std::move(lucchetto));
}

void cleanup_stale_instances(const std::filesystem::path& radice) {
    const auto nomi = elenca(radice);
    if (!nomi) return;
    for (const std::string& nome : *nomi) {
        if (!nome.starts_with(PREFISSO_ISTANZA)) continue;
        struct stat info {};
        if (::lstat((radice / nome).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
        sistema::Descrittore lucchetto = apri_lucchetto_esistente(radice, nome);
        if (!lucchetto.aperto()) continue;
        // Granted only when no running launch holds it; the lock is kept while deleting.
        if (::flock(lucchetto.fd(), LOCK_EX | LOCK_NB) == 0) remove_path(radice / nome);
    }
}

void clear_instance_folder(const std::filesystem::path& cartella) {
    const auto nomi = elenca(cartella);
    if (!nomi) return;
    for (const std::string& nome : *nomi) {
        if (nome != NOME_LUCCHETTO) remove_path(cartella / nome);
    }
}

void remove_instance_folder(const std::filesystem::path& cartella) {
    clear_instance_folder(cartella);
    ::unlink((cartella / NOME_LUCCHETTO).c_str());
    ::rmdir(cartella.c_str());
}

}  // namespace velocarta::ingresso
