/*
 * Builds the export's I/O error values from errno or a std::errc, and turns errors and paths into
 * message text.
 */
#include "esportazione/errore_io.hpp"

#include <cerrno>

#include "testo/unicode.hpp"

namespace velocarta::esportazione {

ErroreIo errore_da_errno() {
    // Call it straight after the failure: a later call may overwrite errno.
    return ErroreIo{std::error_code(errno, std::generic_category())};
}

ErroreIo errore_io(std::errc tipo, std::string testo) {
    return ErroreIo{std::make_error_code(tipo), std::move(testo)};
}

std::string messaggio(const ErroreIo& errore) {
    return errore.testo.empty() ? errore.codice.message() : errore.testo;
}

std::string percorso_visibile(const std::filesystem::path& percorso) {
    return testo::utf8_ben_formato(percorso.native());
}

}  // namespace velocarta::esportazione
