/*
 * Opens a path, either directly or through the identity check, and reads the open descriptor to
 * its end into a string. The file type is checked on the descriptor, not on the path, so what is
 * checked is what is read.
 */
#include "blocco/lettura_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "ingresso/stesso_file.hpp"
#include "sistema/descrittore.hpp"

namespace velocarta::blocco {
namespace {

std::error_code errore_sistema(int numero) {
    return {numero, std::system_category()};
}

std::expected<std::string, std::error_code> leggi_tutto(const sistema::Descrittore& file) {
    struct stat stato {};
    if (::fstat(file.fd(), &stato) != 0) return std::unexpected(errore_sistema(errno));
    if (!S_ISREG(stato.st_mode)) return std::unexpected(errore_sistema(EINVAL));

    std::string contenuto;
    // The size only saves reallocations; the loop runs to the end of the file, so one that grows
    // meanwhile is not cut at the old size.
    if (stato.st_size > 0) contenuto.reserve(static_cast<std::size_t>(stato.st_size));
    char pezzo[65536];
    for (;;) {
        const ssize_t letti = ::read(file.fd(), pezzo, sizeof pezzo);
        if (letti < 0) {
            // A signal came before any byte was read, so the same read is tried again.
            if (errno == EINTR) continue;
            return std::unexpected(errore_sistema(errno));
        }
        if (letti == 0) break;
        // A read may give fewer bytes than asked, so only that many are taken.
        contenuto.append(pezzo, static_cast<std::size_t>(letti));
    }
    return contenuto;
}

}  // namespace

std::expected<std::string, std::error_code> leggi_file_intero(
    const std::filesystem::path& percorso) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; it changes nothing for a
    // regular file.
    sistema::Descrittore file(
        ::open(percorso.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.aperto()) return std::unexpected(errore_sistema(errno));
    return leggi_tutto(file);
}

std::expected<std::string, std::error_code> leggi_file_intero(
    const std::filesystem::path& percorso, const std::optional<sistema::Identita>& identita) {
    auto file = ingresso::apri_stesso_file(percorso, identita);
    if (!file) return std::unexpected(file.error());
    return leggi_tutto(*file);
}

}  // namespace velocarta::blocco
