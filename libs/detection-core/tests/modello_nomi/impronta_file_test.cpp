#include "modello_nomi/impronta_file.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "supporto_modelli.hpp"

namespace velocarta::modello_nomi {
namespace {

TEST(Sha256, DigestNotoInMinuscolo) {
    EXPECT_EQ(sha256_esadecimale(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256_esadecimale("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(LeggiFileModello, RestituisceIByteEAggiungeLImpronta) {
    auto cartella = prova::CartellaModello::con(std::nullopt, std::nullopt, false);
    {
        std::ofstream file(cartella.percorso() / "testa.onnx", std::ios::binary);
        file << "abc";
    }
    std::vector<ImprontaFile> impronte;
    const auto byte = leggi_file_modello(cartella.percorso(), "testa.onnx", impronte);
    ASSERT_TRUE(byte.has_value());
    EXPECT_EQ(*byte, "abc");
    ASSERT_EQ(impronte.size(), 1U);
    EXPECT_EQ(
        impronte[0],
        (ImprontaFile{"testa.onnx",
                      "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", 3}));
}

TEST(LeggiFileModello, FileMancanteOCartellaNonLeggibileSenzaImpronta) {
    auto cartella = prova::CartellaModello::con(std::nullopt, std::nullopt, false);
    std::filesystem::create_directory(cartella.percorso() / "encoder.onnx");
    struct Caso {
        std::filesystem::path cartella;
        std::string_view file;
        std::string_view atteso;
    };
    const Caso casi[] = {
        {cartella.percorso(), "tokenizer.json",
         "tokenizer.json: lettura fallita: No such file or directory"},
        {cartella.percorso() / "assente", "testa.onnx",
         "testa.onnx: lettura fallita: No such file or directory"},
        {cartella.percorso(), "encoder.onnx", "encoder.onnx: lettura fallita: Is a directory"},
    };
    for (const auto& caso : casi) {
        std::vector<ImprontaFile> impronte;
        const auto byte = leggi_file_modello(caso.cartella, caso.file, impronte);
        ASSERT_FALSE(byte.has_value()) << caso.atteso;
        EXPECT_EQ(messaggio(byte.error()), caso.atteso);
        EXPECT_TRUE(impronte.empty()) << caso.atteso;
    }
}

}  // namespace
}  // namespace velocarta::modello_nomi
