#pragma once
// Re-read montages read at the same time. The montages of a page's second passes do not depend
// on each other, so each goes to its own single-thread Tesseract process, as many at once as the
// machine has cores and never more than four for one page; the answers come back in the order of
// the montages, as if they had been read one after the other.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "ocr/errore_ocr.hpp"
#include "ocr/montaggio.hpp"
#include "ocr/tesseract.hpp"

namespace velocarta::ocr {

inline constexpr std::size_t letture_massime_per_pagina = 4;

// Tesseract's TSV of one montage, or why it could not be read.
using LetturaMontaggio = std::expected<std::string, ErroreOcr>;

// min(processor cores, 4), 1 when the count cannot be read.
std::size_t letture_insieme_predefinite();

// Re-read processes started while the page's first reading runs, so that their language data
// is loaded by the time the montages are ready: one for the ink pass's montage and one for the
// weak words', the most a page usually needs. Those not taken are killed with the stock.
inline constexpr std::size_t letture_anticipate = 2;

class ScortaTesseract {
  public:
    // Up to `quanti` processes reading at `dpi` in sparse-text mode: as many as there are
    // Tesseract slots free at once, since a process started ahead must never keep a reading
    // waiting.
    ScortaTesseract(std::size_t quanti, std::uint32_t dpi, std::stop_token arresto = {});
    // A process for a montage at `dpi`, or none when none is left at that resolution.
    std::unique_ptr<TesseractAvviato> prendi(std::uint32_t dpi);

  private:
    std::mutex mutex_;  // guards processi_
    std::vector<std::unique_ptr<TesseractAvviato>> processi_;
    std::uint32_t dpi_;
};

// Reads every montage at `dpi` in sparse-text mode, at most `insieme` at once (0 counts as 1),
// taking processes from `scorta` while it has some, then waiting for Tesseract slots; once
// `arresto` asks to stop, the readings left answer lettura_interrotta.
std::vector<LetturaMontaggio> leggi_montaggi(std::span<const Montaggio* const> montaggi,
                                             std::uint32_t dpi, std::size_t insieme,
                                             ScortaTesseract* scorta = nullptr,
                                             std::stop_token arresto = {});

}  // namespace velocarta::ocr
