/*
 * Thin wrappers over the POSIX file calls that hand failures back as ErroreIo values. The error is
 * built from errno, so it must be read straight after the failing call. Syncing a file does not
 * make its directory entry durable, which is why folders have their own function.
 */
#include "esportazione/descrittore_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace velocarta::esportazione {

std::expected<void, ErroreIo> chiudi(Descrittore& file) {
    // The method returns the error number, so it is put into errno for errore_da_errno to find.
    if (const int errore = file.chiudi(); errore != 0) {
        errno = errore;
        return std::unexpected(errore_da_errno());
    }
    return {};
}

std::expected<Descrittore, ErroreIo> apri_file(const std::filesystem::path& percorso, int flag,
                                               mode_t modo) {
    // O_CLOEXEC keeps the descriptor out of programs started later; modo counts only when flag
    // creates a file.
    const int fd = ::open(percorso.c_str(), flag | O_CLOEXEC, modo);
    if (fd < 0) return std::unexpected(errore_da_errno());
    return Descrittore(fd);
}

std::expected<Identita, ErroreIo> identita_aperto(const Descrittore& file) {
    struct stat stato {};
    if (::fstat(file.fd(), &stato) != 0) return std::unexpected(errore_da_errno());
    return identita_di(stato);
}

std::expected<Identita, ErroreIo> identita_file(const std::filesystem::path& percorso) {
    struct stat stato {};
    if (::stat(percorso.c_str(), &stato) != 0) return std::unexpected(errore_da_errno());
    return identita_di(stato);
}

std::expected<void, ErroreIo> scrivi_tutto(const Descrittore& file, std::string_view byte) {
    while (!byte.empty()) {
        const ssize_t scritti = ::write(file.fd(), byte.data(), byte.size());
        if (scritti < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(errore_da_errno());
        }
        // A write may be partial: 4 of 10 bytes leaves 6 for the next turn.
        byte.remove_prefix(static_cast<std::size_t>(scritti));
    }
    return {};
}

std::expected<void, ErroreIo> sincronizza(const Descrittore& file) {
    while (::fsync(file.fd()) != 0) {
        if (errno != EINTR) return std::unexpected(errore_da_errno());
    }
    return {};
}

std::expected<void, ErroreIo> sincronizza_cartella(const std::filesystem::path& cartella) {
    auto aperta = apri_file(cartella, O_RDONLY | O_DIRECTORY);
    if (!aperta) return std::unexpected(aperta.error());
    while (::fsync(aperta->fd()) != 0) {
        // Some filesystems cannot sync a directory and answer EINVAL; that counts as done.
        if (errno == EINVAL) return {};
        if (errno != EINTR) return std::unexpected(errore_da_errno());
    }
    return {};
}

}  // namespace velocarta::esportazione
