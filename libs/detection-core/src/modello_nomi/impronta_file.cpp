#include "modello_nomi/impronta_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <new>
#include <string>
#include <system_error>

#include <openssl/evp.h>

#include "sistema/descrittore.hpp"

namespace velocarta::modello_nomi {
namespace {

struct RilascioDigest {
    void operator()(EVP_MD_CTX* contesto) const { EVP_MD_CTX_free(contesto); }
};

ErroreModello errore_lettura(std::string_view nome_file, std::string dettaglio) {
    return ErroreModello{.codice = CodiceModello::file_illeggibile,
                         .contesto = std::string(nome_file),
                         .dettaglio = std::move(dettaglio)};
}

ErroreModello errore_lettura(std::string_view nome_file, int errore_os) {
    return errore_lettura(nome_file, std::system_category().message(errore_os));
}

// Reads up to `dimensione` bytes into `dati`, fewer when the file ends early; the result is 0 or
// the system's error.
int leggi_fino_a(int fd, char* dati, std::size_t dimensione, std::size_t& letti) {
    letti = 0;
    while (letti < dimensione) {
        const ssize_t parte = ::read(fd, dati + letti, dimensione - letti);
        if (parte < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (parte == 0) break;
        letti += static_cast<std::size_t>(parte);
    }
    return 0;
}

}  // namespace

void PrintTo(const ImprontaFile& impronta, std::ostream* os) {
    *os << impronta.nome_file << " " << impronta.sha256 << " " << impronta.dimensione;
}

std::string sha256_esadecimale(std::string_view byte) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int lunghezza = 0;
    const std::unique_ptr<EVP_MD_CTX, RilascioDigest> contesto(EVP_MD_CTX_new());
    // Only allocation failure makes libcrypto refuse SHA-256; that is no state to carry on in.
    if (!contesto || EVP_DigestInit_ex(contesto.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(contesto.get(), byte.data(), byte.size()) != 1 ||
        EVP_DigestFinal_ex(contesto.get(), digest.data(), &lunghezza) != 1) {
        std::terminate();
    }
    constexpr std::string_view cifre = "0123456789abcdef";
    std::string testo;
    testo.reserve(2 * lunghezza);
    for (unsigned int i = 0; i < lunghezza; ++i) {
        testo.push_back(cifre[digest[i] >> 4]);
        testo.push_back(cifre[digest[i] & 0x0f]);
    }
    return testo;
}

std::expected<std::string, ErroreModello> leggi_file_modello(const std::filesystem::path& cartella,
                                                             std::string_view nome_file,
                                                             std::vector<ImprontaFile>& impronte) {
    const auto percorso = cartella / nome_file;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const sistema::Descrittore file(
        ::open(percorso.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.aperto()) return std::unexpected(errore_lettura(nome_file, errno));
    // The type and size are those of what was opened, not of what the path named a moment before.
    struct stat informazioni {};
    if (::fstat(file.fd(), &informazioni) != 0)
        return std::unexpected(errore_lettura(nome_file, errno));
    if (S_ISDIR(informazioni.st_mode)) return std::unexpected(errore_lettura(nome_file, EISDIR));
    if (!S_ISREG(informazioni.st_mode))
        return std::unexpected(errore_lettura(nome_file, "non è un file regolare"));
    const auto dimensione = static_cast<std::uint64_t>(informazioni.st_size);
    if (dimensione > MAX_BYTE_FILE_MODELLO)
        return std::unexpected(errore_lettura(nome_file, EFBIG));

    std::string byte;
    int errore_os = 0;
    // The buffer is sized once; when the memory is not there, the load fails like any read.
    try {
        byte.resize_and_overwrite(dimensione, [&](char* dati, std::size_t n) {
            std::size_t letti = 0;
            errore_os = leggi_fino_a(file.fd(), dati, n, letti);
            return letti;
        });
    } catch (const std::bad_alloc&) {
        return std::unexpected(errore_lettura(nome_file, ENOMEM));
    }
    if (errore_os != 0) return std::unexpected(errore_lettura(nome_file, errore_os));
    impronte.push_back(ImprontaFile{.nome_file = std::string(nome_file),
                                    .sha256 = sha256_esadecimale(byte),
                                    .dimensione = byte.size()});
    return byte;
}

}  // namespace velocarta::modello_nomi
