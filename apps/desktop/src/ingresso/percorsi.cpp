/*
 * Compares paths as text and removes whole trees from disk. Both comparisons reduce their paths to
 * the same cleaned component lists, so ".." counts as an ordinary name and is not resolved.
 * Removal opens the top folder once by path, then reaches every entry below through its parent's
 * descriptor, depth first, because a folder can only be removed once it is empty.
 */
#include "ingresso/percorsi.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "sistema/descrittore.hpp"

namespace velocarta::ingresso {
namespace {

// The components that decide equality: empty ones (repeated or trailing separators) and "."
// after the first dropped.
std::vector<std::string> componenti(const std::filesystem::path& percorso) {
    std::vector<std::string> parti;
    for (const auto& parte : percorso) {
        const std::string testo = parte.native();
        if (testo.empty()) continue;
        // A leading "." is kept: "./a" gives {".", "a"} and differs from "a", while "a/./b/" gives
        // {"a", "b"}.
        if (testo == "." && !parti.empty()) continue;
        parti.push_back(testo);
    }
    return parti;
}

// Empties the folder open as `cartella`; every entry examined and removed relative to it.
void svuota(int cartella) {
    // fdopendir takes the descriptor over; a duplicate keeps ours for unlinkat.
    const int copia = ::fcntl(cartella, F_DUPFD_CLOEXEC, 0);
    if (copia < 0) return;
    DIR* elenco = ::fdopendir(copia);
    if (elenco == nullptr) {
        ::close(copia);
        return;
    }
    // All names are gathered before anything is removed, because readdir does not define what it
    // returns for entries that vanish during the walk. Closing the listing first also leaves one
    // open descriptor per level of recursion, not two.
    std::vector<std::string> nomi;
    while (const dirent* voce = ::readdir(elenco)) {
        const std::string nome = voce->d_name;
        if (nome != "." && nome != "..") nomi.push_back(nome);
    }
    ::closedir(elenco);
    for (const std::string& nome : nomi) {
        struct stat info {};
        if (::fstatat(cartella, nome.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            const sistema::Descrittore sotto(
                ::openat(cartella, nome.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            // A subfolder that cannot be opened is still tried below: the removal succeeds if it
            // is empty.
            if (sotto.aperto()) svuota(sotto.fd());
            ::unlinkat(cartella, nome.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(cartella, nome.c_str(), 0);
        }
    }
}

}  // namespace

bool same_path(const std::filesystem::path& a, const std::filesystem::path& b) {
    if (a.native() == b.native()) return true;
    if (a.is_absolute() != b.is_absolute()) return false;
    return componenti(a) == componenti(b);
}

bool path_within(const std::filesystem::path& cartella, const std::filesystem::path& percorso) {
    if (cartella.is_absolute() != percorso.is_absolute()) return false;
    const auto esterne = componenti(cartella);
    const auto interne = componenti(percorso);
    // The size test must come first, since std::equal reads as many components from the inner path
    // as the outer one has. An empty outer path has none, so it holds every relative path.
    return esterne.size() <= interne.size() &&
           std::equal(esterne.begin(), esterne.end(), interne.begin());
}

std::filesystem::path canonical_or_same(const std::filesystem::path& percorso) {
    std::error_code errore;
    auto reale = std::filesystem::canonical(percorso, errore);
    return errore ? percorso : reale;
}

void remove_path(const std::filesystem::path& percorso) {
    struct stat info {};
    if (::lstat(percorso.c_str(), &info) != 0) return;
    if (!S_ISDIR(info.st_mode)) {
        ::unlink(percorso.c_str());
        return;
    }
    {
        // The inner block closes this descriptor before the folder itself is removed.
        const sistema::Descrittore cartella(
            ::open(percorso.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!cartella.aperto()) return;
        svuota(cartella.fd());
    }
    ::rmdir(percorso.c_str());
}

}  // namespace velocarta::ingresso
