#pragma once
// Documents the engine tests feed to PDFium: each built from the fixture writer so the test shows
// what goes in, and encrypted variants made by the qpdf program.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "pdfium/render.hpp"
#include "support/documenti_campione.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::pdf::prova {

// Asserts (gtest) that the library loads and gives its display text otherwise.
void richiedi_pdfium();

enum class Cifratura { aes256, rc4_128 };
// Encrypts `ingresso` into `uscita` with qpdf (user and owner password).
void cifra_con_qpdf(const std::filesystem::path& ingresso, const std::filesystem::path& uscita,
                    std::string_view utente, std::string_view proprietario, Cifratura cifratura);

// One pixel of a raster.
struct Rgb {
    std::uint8_t r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
Rgb pixel(const PageRaster& raster, std::uint32_t x, std::uint32_t y);
// Share of pixels in [x0, x1) × [y0, y1) darker than mid grey.
double quota_scura(const PageRaster& raster, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1,
                   std::uint32_t y1);

// A stable fingerprint of a raster's size and pixels (FNV-1a, 64 bits).
std::uint64_t impronta(const PageRaster& raster);

}  // namespace velocarta::pdf::prova
