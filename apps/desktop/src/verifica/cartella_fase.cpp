/*
 * Creates a uniquely named directory, writes files into it and deletes the whole tree when its
 * owner dies. `crea` moves the new path into the object it returns, `scrivi` adds files below that
 * path, and the destructor removes it. An empty path marks an object that owns nothing.
 */
#include "verifica/cartella_fase.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "piattaforma/percorsi.hpp"
#include "sistema/descrittore.hpp"
#include "testo/uuid.hpp"

namespace velocarta::verifica {
namespace {

std::string testo_errore(int numero) {
    return std::error_code(numero, std::system_category()).message();
}

}  // namespace

std::expected<CartellaFase, std::string> CartellaFase::crea(std::string_view prefisso) {
    auto percorso = piattaforma::cartella_temporanea() /
                    (std::string(prefisso) + testo::testo_uuid(testo::nuovo_uuid_v4()));
    std::error_code errore;
    std::filesystem::create_directories(percorso, errore);
    if (errore) return std::unexpected("cartella temporanea: " + errore.message());
    return CartellaFase(std::move(percorso));
}

CartellaFase::CartellaFase(CartellaFase&& altra) noexcept : percorso_(std::move(altra.percorso_)) {
    // A moved-from path has no guaranteed value. Clearing it keeps the source's destructor from
    // deleting the folder this object now owns.
    altra.percorso_.clear();
}

CartellaFase::~CartellaFase() {
    if (percorso_.empty()) return;
    std::error_code ignorato;
    std::filesystem::remove_all(percorso_, ignorato);
}

std::expected<std::filesystem::path, std::string> CartellaFase::scrivi(
    std::string_view nome, std::string_view byte) const {
    auto percorso = percorso_ / nome;
    // O_EXCL makes a name that already exists fail with EEXIST, so an earlier file is not
    // overwritten.
    sistema::Descrittore file(
        ::open(percorso.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!file.aperto()) return std::unexpected("scrittura PDF: " + testo_errore(errno));
    // One write may take part of the data: if 600 of 1000 bytes go through, the next turn sends
    // the remaining 400.
    while (!byte.empty()) {
        const ssize_t scritti = ::write(file.fd(), byte.data(), byte.size());
        if (scritti < 0) {
            if (errno == EINTR) continue;
            return std::unexpected("scrittura PDF: " + testo_errore(errno));
        }
        byte.remove_prefix(static_cast<std::size_t>(scritti));
    }
    // Closed explicitly because an error can surface as late as close, and a destructor could not
    // return it.
    if (const int errore = file.chiudi(); errore != 0)
        return std::unexpected("scrittura PDF: " + testo_errore(errore));
    return percorso;
}

}  // namespace velocarta::verifica
