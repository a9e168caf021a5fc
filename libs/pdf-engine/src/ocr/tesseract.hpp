#pragma once
// The one place that runs Tesseract: a child process per reading, the image on its standard
// input, TSV on its standard output, a time limit, every failure an ErroreOcr.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <stop_token>
#include <string>

#include "ocr/errore_ocr.hpp"
#include "ocr/posti_tesseract.hpp"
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
//
// The process holds one of the program's Tesseract slots (posti_tesseract) from before it starts
// until it has been reaped. Once `arresto` asks to stop, a process not yet started is never
// started, one reading is killed, and the reading answers "lettura interrotta": whoever stops
// drops the answer.
class TesseractAvviato {
  public:
    // Waits for a free slot first.
    TesseractAvviato(std::uint32_t dpi, std::uint8_t psm, std::stop_token arresto = {});
    // With a slot already taken.
    TesseractAvviato(std::uint32_t dpi, std::uint8_t psm, PostiTesseract::Posto posto,
                     std::stop_token arresto = {});
    ~TesseractAvviato();
    TesseractAvviato(const TesseractAvviato&) = delete;
    TesseractAvviato& operator=(const TesseractAvviato&) = delete;

    // Once: feeds the image and waits as run_tesseract does, the time limit counted from now. A
    // start that failed answers its error here.
    std::expected<std::string, ErroreOcr> leggi(
        std::span<const std::uint8_t> immagine,
        std::chrono::seconds tempo_massimo = tempo_massimo_tesseract);

  private:
    void avvia(std::uint32_t dpi, std::uint8_t psm);

    std::stop_token arresto_;
    std::optional<PostiTesseract::Posto> posto_;  // before figlio_: given back once it is reaped
    std::optional<ProcessoFiglio> figlio_;
    std::optional<ErroreOcr> errore_avvio_;
};

// The answer of a reading stopped by its caller.
ErroreOcr lettura_interrotta();

// Blocks until the child has ended, and first until a Tesseract slot is free; safe to call from
// several threads at once.
std::expected<std::string, ErroreOcr> run_tesseract(std::span<const std::uint8_t> immagine,
                                                    std::uint32_t dpi, std::uint8_t psm);

// The same with another time limit, so tests need not wait three minutes for the kill.
std::expected<std::string, ErroreOcr> run_tesseract(std::span<const std::uint8_t> immagine,
                                                    std::uint32_t dpi, std::uint8_t psm,
                                                    std::chrono::seconds tempo_massimo);

}  // namespace velocarta::ocr
