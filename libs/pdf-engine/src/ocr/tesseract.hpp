#pragma once
// The one place that runs Tesseract: a child process per reading, the image on its standard
// input, TSV on its standard output, a time limit, every failure an ErroreOcr.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>

#include "ocr/errore_ocr.hpp"
#include "ocr/processo_figlio.hpp"

namespace velocarta::ocr {

inline constexpr std::uint8_t psm_pagina = 3;      // fully automatic page segmentation
inline constexpr std::uint8_t psm_rilettura = 11;  // sparse text
inline constexpr std::chrono::seconds tempo_massimo_tesseract{180};
// The most a reading may answer. A dense page of small print gives about 20,000 words, some
// 1.5 MiB of TSV; ten times that is no page, and reading on would only fill memory.
inline constexpr std::size_t limite_uscita_tesseract = std::size_t{16} << 20;
// Tesseract's warnings about a page fit in kilobytes.
inline constexpr std::size_t limite_errori_tesseract = std::size_t{1} << 20;

// A Tesseract process started ahead of its image. Tesseract loads its language data before it
// reads its input, so a process started while the caller still prepares the image has that
// done by the time the image comes. Dropped without reading, the process is killed and reaped.
class TesseractAvviato {
  public:
    TesseractAvviato(std::uint32_t dpi, std::uint8_t psm);
    ~TesseractAvviato();
    TesseractAvviato(const TesseractAvviato&) = delete;
    TesseractAvviato& operator=(const TesseractAvviato&) = delete;

    // Once: feeds the image and waits as run_tesseract does, the time limit counted from now. A
    // start that failed answers its error here.
    std::expected<std::string, ErroreOcr> leggi(
        std::span<const std::uint8_t> immagine,
        std::chrono::seconds tempo_massimo = tempo_massimo_tesseract);

  private:
    std::optional<ProcessoFiglio> figlio_;
    std::optional<ErroreOcr> errore_avvio_;
};

// Blocks until the child has ended; safe to call from several threads at once.
std::expected<std::string, ErroreOcr> run_tesseract(std::span<const std::uint8_t> immagine,
                                                    std::uint32_t dpi, std::uint8_t psm);

// The same with another time limit, so tests need not wait three minutes for the kill.
std::expected<std::string, ErroreOcr> run_tesseract(std::span<const std::uint8_t> immagine,
                                                    std::uint32_t dpi, std::uint8_t psm,
                                                    std::chrono::seconds tempo_massimo);

}  // namespace velocarta::ocr
