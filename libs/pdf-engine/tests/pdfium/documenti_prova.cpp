/*
 * Gives the engine tests their shared tools: a check that PDFium loads, encryption through the
 * external qpdf program, and measures on rendered pixels. The dark share is built on single-pixel
 * reads, while the fingerprint walks the raw bytes. Trouble with qpdf is thrown as an exception,
 * whereas a library that does not load is a GoogleTest failure.
 */
#include "pdfium/documenti_prova.hpp"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <stdexcept>
#include <vector>

#include "pdfium/library.hpp"

extern char** environ;

namespace velocarta::pdf::prova {

void richiedi_pdfium() {
    const auto caricata = load_pdfium_library();
    ASSERT_TRUE(caricata.has_value()) << messaggio(caricata.error());
}

void cifra_con_qpdf(const std::filesystem::path& ingresso, const std::filesystem::path& uscita,
                    std::string_view utente, std::string_view proprietario, Cifratura cifratura) {
    std::vector<std::string> argomenti = {"qpdf"};
    // qpdf counts RC4 as weak, and its newer versions refuse to write it without this flag.
    if (cifratura == Cifratura::rc4_128) argomenti.push_back("--allow-weak-crypto");
    argomenti.insert(argomenti.end(),
                     {"--encrypt", std::string(utente), std::string(proprietario)});
    if (cifratura == Cifratura::aes256) {
        argomenti.push_back("256");
    } else {
        argomenti.insert(argomenti.end(), {"128", "--use-aes=n"});
    }
    argomenti.insert(argomenti.end(), {"--", ingresso.string(), uscita.string()});
    std::vector<char*> argv;
    // The pointers lead into the strings of `argomenti`, which must not change or go away before
    // the spawn.
    for (auto& argomento : argomenti) argv.push_back(argomento.data());
    argv.push_back(nullptr);
    pid_t figlio = 0;
    if (::posix_spawnp(&figlio, "qpdf", nullptr, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("qpdf cannot be started");
    }
    int stato = 0;
    ::waitpid(figlio, &stato, 0);
    // Any nonzero status throws, even qpdf's 3, which means success with warnings.
    if (!WIFEXITED(stato) || WEXITSTATUS(stato) != 0)
        throw std::runtime_error("qpdf --encrypt failed");
}

Rgb pixel(const PageRaster& raster, std::uint32_t x, std::uint32_t y) {
    // Three bytes per pixel, rows without padding: at width 595, pixel (72, 218) starts at (218 *
    // 595 + 72) * 3 = 389346. An `x` past the width reads the next row instead of throwing.
    const std::size_t i = (static_cast<std::size_t>(y) * raster.width + x) * 3;
    return {raster.pixels.at(i), raster.pixels.at(i + 1), raster.pixels.at(i + 2)};
}

double quota_scura(const PageRaster& raster, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1,
                   std::uint32_t y1) {
    std::size_t scuri = 0;
    std::size_t tutti = 0;
    for (std::uint32_t y = y0; y < y1; ++y) {
        for (std::uint32_t x = x0; x < x1; ++x) {
            const Rgb p = pixel(raster, x, y);
            // The channel sum must stay below 384: (127, 128, 128) is dark, (128, 128, 128) is
            // not.
            scuri += (p.r + p.g + p.b) < 3 * 128 ? 1 : 0;
            ++tutti;
        }
    }
    return tutti == 0 ? 0.0 : static_cast<double>(scuri) / static_cast<double>(tutti);
}

std::uint64_t impronta(const PageRaster& raster) {
    std::uint64_t h = 1469598103934665603ull;
    const auto mescola = [&h](std::uint8_t byte) {
        h ^= byte;
        h *= 1099511628211ull;
    };
    // The size goes in first, so equal bytes in another shape hash differently.
    for (int i = 0; i < 4; ++i) mescola(static_cast<std::uint8_t>(raster.width >> (8 * i)));
    for (int i = 0; i < 4; ++i) mescola(static_cast<std::uint8_t>(raster.height >> (8 * i)));
    for (const std::uint8_t byte : raster.pixels) mescola(byte);
    return h;
}

}  // namespace velocarta::pdf::prova
