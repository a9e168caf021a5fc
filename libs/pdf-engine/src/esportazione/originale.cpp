/*
 * Fixes which file the original is, then compares names against it later. apri_originale resolves
 * the links and opens the result; check_export_paths looks up that canonical path afresh and, only
 * if it still matches, goes on to the destination.
 */
#include "esportazione/originale.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace velocarta::esportazione {

std::expected<OriginalHandle, ExportError> apri_originale(const std::filesystem::path& originale) {
    std::error_code codice;
    auto canonico = std::filesystem::canonical(originale, codice);
    if (codice) return std::unexpected(make_io_error(originale, ErroreIo{codice}));
    // With O_NONBLOCK, opening a FIFO does not wait for a writer.
    auto lettura = apri_file(canonico, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (!lettura) return std::unexpected(make_io_error(canonico, lettura.error()));
    // Read from the descriptor, not the path, so identity and open file agree even if the name is
    // swapped in between.
    auto identita = identita_aperto(*lettura);
    if (!identita) return std::unexpected(make_io_error(canonico, identita.error()));
    return OriginalHandle{std::move(canonico), *identita, std::move(*lettura)};
}

std::expected<void, ExportError> check_export_paths(const OriginalHandle& originale,
                                                    const std::filesystem::path& destinazione) {
    const auto ancora = identita_file(originale.percorso_canonico);
    if (!ancora) return std::unexpected(make_io_error(originale.percorso_canonico, ancora.error()));
    // While the handle's descriptor is open the inode number cannot be reused, so a replacement
    // file differs.
    if (*ancora != originale.identita)
        return std::unexpected(ExportError{ExportError::OriginalChanged{}});

    struct stat stato {};
    // stat would answer ENOENT for a dangling link too, passing it as absent.
    if (::lstat(destinazione.c_str(), &stato) != 0) {
        if (errno == ENOENT) return {};
        return std::unexpected(make_io_error(destinazione, errore_da_errno()));
    }
    // Something is there: follow links to what it names (a dangling link fails here). Kind and
    // identity come from this one look.
    if (::stat(destinazione.c_str(), &stato) != 0) {
        return std::unexpected(make_io_error(destinazione, errore_da_errno()));
    }
    if (!S_ISREG(stato.st_mode)) {
        return std::unexpected(make_io_error(
            destinazione,
            errore_io(std::errc::invalid_argument, "la destinazione non e' un file regolare")));
    }
    // Also catches a hard link to the original, whose path differs.
    if (identita_di(stato) == originale.identita)
        return std::unexpected(ExportError{ExportError::DestinationIsOriginal{}});
    return {};
}

}  // namespace velocarta::esportazione
