#include "modello_nomi/impronta_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "supporto_modelli.hpp"

namespace velocarta::modello_nomi {
namespace {

#if !defined(__SANITIZE_ADDRESS__)
// The address space the process holds, in bytes: the first field of /proc/self/statm, in pages.
std::uint64_t spazio_di_indirizzi() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pagine = 0;
    statm >> pagine;
    return pagine * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}
#endif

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

TEST(LeggiFileModello, UnCollegamentoAUnFileRegolareSiLegge) {
    auto cartella = prova::CartellaModello::con(std::nullopt, std::nullopt, false);
    cartella.collegamento("encoder.onnx", prova::modello_buono() / "encoder.onnx");
    std::vector<ImprontaFile> impronte;
    const auto byte = leggi_file_modello(cartella.percorso(), "encoder.onnx", impronte);
    ASSERT_TRUE(byte.has_value()) << messaggio(byte.error());
    EXPECT_EQ(*byte, prova::leggi_tutto(prova::modello_buono() / "encoder.onnx"));
}

// Each of these once aborted the program or blocked the load for ever.
TEST(LeggiFileModello, SoloUnFileRegolareEntroIlLimiteSiLegge) {
    auto cartella = prova::CartellaModello::con(std::nullopt, std::nullopt, false);
    std::filesystem::create_directory(cartella.percorso() / "cartella");
    cartella.fifo("fifo");
    cartella.collegamento("zeri", "/dev/zero");
    cartella.sparso("oltre_il_limite", MAX_BYTE_FILE_MODELLO + 1);
    cartella.sparso("quattro_gib", std::uintmax_t{4} << 30);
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
        {cartella.percorso(), "cartella", "cartella: lettura fallita: Is a directory"},
        {cartella.percorso(), "fifo", "fifo: lettura fallita: non è un file regolare"},
        {cartella.percorso(), "zeri", "zeri: lettura fallita: non è un file regolare"},
        {cartella.percorso(), "oltre_il_limite",
         "oltre_il_limite: lettura fallita: File too large"},
        {cartella.percorso(), "quattro_gib", "quattro_gib: lettura fallita: File too large"},
    };
    for (const auto& caso : casi) {
        std::vector<ImprontaFile> impronte;
        const auto byte = leggi_file_modello(caso.cartella, caso.file, impronte);
        ASSERT_FALSE(byte.has_value()) << caso.atteso;
        EXPECT_EQ(messaggio(byte.error()), caso.atteso);
        EXPECT_TRUE(impronte.empty()) << caso.atteso;
    }
}

// The sanitizer's allocator reports an allocation it cannot serve and stops; only the plain build
// sees the std::bad_alloc that the reader turns into a failed read.
#if !defined(__SANITIZE_ADDRESS__)
TEST(LeggiFileModello, MemoriaInsufficienteEUnaLetturaFallita) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto cartella = prova::CartellaModello::con(std::nullopt, std::nullopt, false);
    cartella.sparso("encoder.onnx", std::uintmax_t{512} << 20);
    EXPECT_EXIT(
        {
            // 64 MiB more address space than the process holds now: the 512 MiB buffer cannot be
            // had, the message still can.
            rlimit limite{};
            limite.rlim_cur = limite.rlim_max = spazio_di_indirizzi() + (std::uint64_t{64} << 20);
            if (::setrlimit(RLIMIT_AS, &limite) != 0) std::_Exit(2);
            std::vector<ImprontaFile> impronte;
            const auto byte = leggi_file_modello(cartella.percorso(), "encoder.onnx", impronte);
            std::fprintf(stderr, "%s; impronte %zu\n",
                         byte ? "letto" : messaggio(byte.error()).c_str(), impronte.size());
            // The child ran the whole test and made a folder of its own, which _Exit would
            // leave behind: no destructor runs.
            std::error_code errore;
            std::filesystem::remove_all(cartella.percorso(), errore);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0),
        "encoder.onnx: lettura fallita: Cannot allocate memory; impronte 0");
}
#endif

}  // namespace
}  // namespace velocarta::modello_nomi
