/*
 * Computes SHA-256 through one libcrypto context per object, started by the constructor, fed in
 * order and finished once, and spells digests as text; a libcrypto failure ends the process, so
 * callers have no error to check.
 */
#include "ingresso/chiave_contenuto.hpp"

#include <exception>
#include <string_view>

namespace velocarta::ingresso {

std::string content_key_text(const DigestSha256& digest) {
    constexpr std::string_view cifre = "0123456789abcdef";
    std::string testo;
    testo.reserve(2 * digest.size());
    for (const std::uint8_t byte : digest) {
        // Byte 0x3a gives '3' (0x3a >> 4 is 3), then 'a' (0x3a & 0x0f is 10).
        testo.push_back(cifre[byte >> 4]);
        testo.push_back(cifre[byte & 0x0f]);
    }
    return testo;
}

// libcrypto refuses SHA-256 only when it cannot allocate its context; no state to go on in.
Sha256::Sha256() : contesto_(EVP_MD_CTX_new()) {
    if (!contesto_ || EVP_DigestInit_ex(contesto_.get(), EVP_sha256(), nullptr) != 1) {
        std::terminate();
    }
}

void Sha256::aggiungi(std::span<const std::uint8_t> byte) {
    // An empty span may hold a null pointer and would not change the digest.
    if (byte.empty()) return;
    if (EVP_DigestUpdate(contesto_.get(), byte.data(), byte.size()) != 1) std::terminate();
}

// Finalising uses up the context: neither aggiungi nor concludi may be called on this object
// afterwards.
DigestSha256 Sha256::concludi() {
    DigestSha256 digest{};
    unsigned int lunghezza = 0;
    if (EVP_DigestFinal_ex(contesto_.get(), digest.data(), &lunghezza) != 1 ||
        lunghezza != digest.size()) {
        std::terminate();
    }
    return digest;
}

DigestSha256 sha256(std::span<const std::uint8_t> byte) {
    Sha256 digest;
    digest.aggiungi(byte);
    return digest.concludi();
}

}  // namespace velocarta::ingresso
