#include "esportazione/pubblicazione.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <array>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <string>

#include "esportazione/descrittore_file.hpp"

namespace velocarta::esportazione {

std::filesystem::path cartella_di(const std::filesystem::path& percorso) {
    auto cartella = percorso.parent_path();
    return cartella.empty() ? std::filesystem::path(".") : cartella;
}

mode_t modo_file_nuovo() {
    constexpr mode_t RISERVATO = 0600;
    std::ifstream stato("/proc/self/status");
    std::string riga;
    while (std::getline(stato, riga)) {
        constexpr std::string_view CHIAVE = "Umask:";
        if (!riga.starts_with(CHIAVE)) continue;
        const auto inizio = riga.find_first_not_of(" \t", CHIAVE.size());
        if (inizio == std::string::npos) return RISERVATO;
        unsigned maschera = 0;
        const auto [fine, errore] =
            std::from_chars(riga.data() + inizio, riga.data() + riga.size(), maschera, 8);
        if (errore != std::errc{} || maschera > 0777) return RISERVATO;
        return static_cast<mode_t>(0666 & ~maschera);
    }
    return RISERVATO;
}

namespace {

constexpr std::size_t PEZZO_COPIA = 8192;

std::expected<void, ErroreIo> copia_in(const Descrittore& sorgente, const Descrittore& copia) {
    std::array<char, PEZZO_COPIA> pezzo;
    for (;;) {
        const ssize_t letti = ::read(sorgente.fd(), pezzo.data(), pezzo.size());
        if (letti < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(errore_da_errno());
        }
        if (letti == 0) break;
        auto scritto =
            scrivi_tutto(copia, std::string_view(pezzo.data(), static_cast<std::size_t>(letti)));
        if (!scritto) return scritto;
    }
    return sincronizza(copia);
}

// The fallback for file systems where the link failed for another reason than an existing name.
std::expected<void, ErroreIo> copia_senza_sovrascrivere(const std::filesystem::path& file,
                                                        const std::filesystem::path& destinazione) {
    auto sorgente = apri_file(file, O_RDONLY | O_NOCTTY);
    if (!sorgente) return std::unexpected(sorgente.error());
    struct stat stato {};
    if (::fstat(sorgente->fd(), &stato) != 0) return std::unexpected(errore_da_errno());
    auto copia = apri_file(destinazione, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0600);
    if (!copia)
        return std::unexpected(copia.error());  // already-exists when the name appeared meanwhile
    // A copy is published with the finished file's own bits, as a linked file is; the umask may
    // have taken some away from the creation's.
    std::expected<void, ErroreIo> esito{};
    if (::fchmod(copia->fd(), stato.st_mode & 0777) != 0)
        esito = std::unexpected(errore_da_errno());
    if (esito) esito = copia_in(*sorgente, *copia);
    if (esito) esito = chiudi(*copia);
    if (!esito) {
        chiudi(*copia);
        ::unlink(destinazione.c_str());  // the partial copy is ours: it was created new above
        return esito;
    }
    return {};
}

}  // namespace

std::expected<void, ErroreIo> publish_no_clobber(const std::filesystem::path& file,
                                                 const std::filesystem::path& destinazione,
                                                 Collegamento collega) {
    if (collega == nullptr) collega = ::link;
    if (collega(file.c_str(), destinazione.c_str()) != 0) {
        if (errno == EEXIST) return std::unexpected(errore_da_errno());
        // The link's own error is of no further use: the copy decides.
        auto copiato = copia_senza_sovrascrivere(file, destinazione);
        if (!copiato) return copiato;
    }
    // Published either way; a failure to remove the old name changes nothing about that.
    ::unlink(file.c_str());
    return sincronizza_cartella_pubblicata(destinazione);
}

std::expected<void, ErroreIo> sincronizza_cartella_pubblicata(
    const std::filesystem::path& pubblicato) {
    auto sincronizzata = sincronizza_cartella(cartella_di(pubblicato));
    if (sincronizzata) return {};
    const auto& errore = sincronizzata.error();
    return std::unexpected(
        ErroreIo{errore.codice,
                 fmt::format("il file {} e' stato scritto, ma la sua cartella non si e' potuta "
                             "sincronizzare: {}",
                             percorso_visibile(pubblicato), messaggio(errore))});
}

}  // namespace velocarta::esportazione
