#pragma once
// Content keys: the SHA-256 digest of a document's bytes, by which the intake takes the same
// content only once. The digest is built piece by piece, so a file is hashed as it streams past.
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace velocarta::ingresso {

using DigestSha256 = std::array<std::uint8_t, 32>;

// 64 lower-case hexadecimal digits, two per byte, high nibble first.
std::string content_key_text(const DigestSha256& digest);

class Sha256 {
  public:
    Sha256();
    void aggiungi(std::span<const std::uint8_t> byte);
    DigestSha256 concludi();

  private:
    struct Rilascio {
        void operator()(EVP_MD_CTX* contesto) const { EVP_MD_CTX_free(contesto); }
    };
    std::unique_ptr<EVP_MD_CTX, Rilascio> contesto_;
};

// The digest of bytes held whole.
DigestSha256 sha256(std::span<const std::uint8_t> byte);

}  // namespace velocarta::ingresso
