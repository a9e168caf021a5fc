#pragma once
// The one place that runs Tesseract: a child process per reading, the image on its standard
// input, TSV on its standard output, a time limit, every failure an ErroreOcr.
#include <chrono>
#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "ocr/errore_ocr.hpp"

namespace velocarta::ocr {

inline constexpr std::uint8_t psm_pagina = 3;      // fully automatic page segmentation
inline constexpr std::uint8_t psm_rilettura = 11;  // sparse text
inline constexpr std::chrono::seconds tempo_massimo_tesseract{180};

// Blocks until the child has ended; safe to call from several threads at once.
std::expected<std::string, ErroreOcr> run_tesseract(std::span<const std::uint8_t> immagine,
                                                    std::uint32_t dpi, std::uint8_t psm);

// The same with another time limit, so tests need not wait three minutes for the kill.
std::expected<std::string, ErroreOcr> run_tesseract(std::span<const std::uint8_t> immagine,
                                                    std::uint32_t dpi, std::uint8_t psm,
                                                    std::chrono::seconds tempo_massimo);

}  // namespace velocarta::ocr
