/*
 * Damages the precompiled character map of a real tokenizer file and checks where each kind of
 * damage is reported. Both tests decode the map from base64, change its bytes, encode it again and
 * pass the altered JSON to carica_tokenizer. Missing replacement strings show only when encode
 * looks up a character, while replacement strings that are not UTF-8 are refused at load.
 */
#include "tokenizer/tokenizer.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace velocarta::tokenizer {
namespace {

const std::filesystem::path CARTELLA_FIXTURE =
    std::filesystem::path(VELOCARTA_TEST_DIR) / "fixtures";

nlohmann::json file_oracolo() {
    std::ifstream file(CARTELLA_FIXTURE / "tokenizer.json", std::ios::binary);
    std::ostringstream contenuto;
    contenuto << file.rdbuf();
    return nlohmann::json::parse(contenuto.str());
}

std::string da_base64(const std::string& testo) {
    std::string byte(testo.size() / 4 * 3, '\0');
    // The returned count includes the zero bytes that stand for base64 padding, so up to two of
    // them may trail the map.
    const int scritti = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(byte.data()),
                                        reinterpret_cast<const unsigned char*>(testo.data()),
                                        static_cast<int>(testo.size()));
    byte.resize(static_cast<std::size_t>(scritti));
    return byte;
}

std::string in_base64(const std::string& byte) {
    // Four characters for each three bytes begun, plus one for the NUL that EVP_EncodeBlock writes
    // but does not count: 4 bytes need 8 + 1. The resize below drops that NUL.
    std::string testo((byte.size() + 2) / 3 * 4 + 1, '\0');
    const int scritti = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(testo.data()),
                                        reinterpret_cast<const unsigned char*>(byte.data()),
                                        static_cast<int>(byte.size()));
    testo.resize(static_cast<std::size_t>(scritti));
    return testo;
}

// A map whose trie is whole but whose replacement strings are cut off: its entries point past the
// end. The load cannot see it (the trie is not walked in full), so the first lookup must refuse,
// never read outside the map.
TEST(MappaPrecompilata, UnaVoceCheRimandaFuoriFallisceLaCodifica) {
    nlohmann::json file = file_oracolo();
    // A reference into file, so assigning to it later changes the JSON that is dumped.
    auto& mappa = file["normalizer"]["normalizers"][0]["precompiled_charsmap"];
    std::string byte = da_base64(mappa.get<std::string>());
    ASSERT_GE(byte.size(), 4U);
    // The map opens with the trie's size in bytes, little-endian. The last byte is widened before
    // its shift because a value of 0x80 or more would reach the sign bit of int.
    const std::uint32_t trie =
        static_cast<unsigned char>(byte[0]) | static_cast<unsigned char>(byte[1]) << 8 |
        static_cast<unsigned char>(byte[2]) << 16 |
        static_cast<std::uint32_t>(static_cast<unsigned char>(byte[3])) << 24;
    // Keeps the four size bytes and the whole trie and drops the replacement strings behind them.
    byte.resize(4 + trie);
    mappa = in_base64(byte);

    auto tokenizer = carica_tokenizer(file.dump());
    ASSERT_TRUE(tokenizer) << messaggio(tokenizer.error());
    // The ligature U+FB01 has an entry in the map, so encoding it must follow an offset into the
    // strings now gone.
    const auto id = tokenizer->encode("\uFB01nale");
    ASSERT_FALSE(id);
    EXPECT_EQ(messaggio(id.error()),
              "tokenizer.json: mappa dei caratteri non valida: una voce rimanda fuori dalle "
              "sostituzioni");
}

TEST(MappaPrecompilata, SostituzioniNonUtf8SiRifiutanoAlCaricamento) {
    nlohmann::json file = file_oracolo();
    auto& mappa = file["normalizer"]["normalizers"][0]["precompiled_charsmap"];
    std::string byte = da_base64(mappa.get<std::string>());
    // The strings run to the end of the map, so the added byte lands among them and the trie size
    // stays right. FF occurs nowhere in valid UTF-8.
    byte += "\xFF";
    mappa = in_base64(byte);
    const auto tokenizer = carica_tokenizer(file.dump());
    ASSERT_FALSE(tokenizer);
    EXPECT_EQ(messaggio(tokenizer.error()),
              "tokenizer.json: mappa dei caratteri non valida: normalizer.normalizers[0]: "
              "sostituzioni non in UTF-8 valido");
}

}  // namespace
}  // namespace velocarta::tokenizer
