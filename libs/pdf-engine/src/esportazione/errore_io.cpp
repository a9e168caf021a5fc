#include "esportazione/errore_io.hpp"

#include <cerrno>

#include "testo/unicode.hpp"

namespace velocarta::esportazione {

ErroreIo errore_da_errno() {
    return ErroreIo{std::error_code(errno, std::generic_category())};
}

ErroreIo errore_io(std::errc tipo, std::string testo) {
    return ErroreIo{std::make_error_code(tipo), std::move(testo)};
}

std::string testo_errore_io(const ErroreIo& errore) {
    return errore.testo.empty() ? errore.codice.message() : errore.testo;
}

std::string percorso_visibile(const std::filesystem::path& percorso) {
    const std::string& byte = percorso.native();
    std::string testo;
    testo.reserve(byte.size());
    for (std::size_t pos = 0; pos < byte.size();)
        testo::aggiungi_utf8(testo, testo::prossimo_carattere(byte, pos));
    return testo;
}

}  // namespace velocarta::esportazione
