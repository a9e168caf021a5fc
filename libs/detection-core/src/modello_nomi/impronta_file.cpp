#include "modello_nomi/impronta_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <system_error>

#include <openssl/evp.h>

#include "sistema/descrittore.hpp"

namespace velocarta::modello_nomi {
namespace {

struct RilascioDigest {
    void operator()(EVP_MD_CTX* contesto) const { EVP_MD_CTX_free(contesto); }
};

ErroreModello errore_lettura(std::string_view nome_file, int errore_os) {
    return ErroreModello{.codice = CodiceModello::file_illeggibile,
                         .contesto = std::string(nome_file),
                         .dettaglio = std::system_category().message(errore_os)};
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
    const sistema::Descrittore file(::open(percorso.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.aperto()) return std::unexpected(errore_lettura(nome_file, errno));
    struct stat informazioni {};
    if (::fstat(file.fd(), &informazioni) != 0)
        return std::unexpected(errore_lettura(nome_file, errno));
    if (S_ISDIR(informazioni.st_mode)) return std::unexpected(errore_lettura(nome_file, EISDIR));

    std::string byte;
    if (informazioni.st_size > 0) byte.reserve(static_cast<std::size_t>(informazioni.st_size));
    std::array<char, 1 << 16> blocco{};
    for (;;) {
        const ssize_t letti = ::read(file.fd(), blocco.data(), blocco.size());
        if (letti < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(errore_lettura(nome_file, errno));
        }
        if (letti == 0) break;
        byte.append(blocco.data(), static_cast<std::size_t>(letti));
    }
    impronte.push_back(ImprontaFile{.nome_file = std::string(nome_file),
                                    .sha256 = sha256_esadecimale(byte),
                                    .dimensione = byte.size()});
    return byte;
}

}  // namespace velocarta::modello_nomi
