#pragma once
// The self-check's three phases, in the order they run: the PDF engine with the export and its
// re-checks on a text page, OCR on a scanned page, the person-name model. Each phase works on its
// test document in a temporary folder of its own with a fresh AppState, both gone before its
// closing lines are written; it answers whether it passed.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "verifica/impronte_attese.hpp"
#include "verifica/operazioni_verifica.hpp"

namespace velocarta::verifica {

// Writes one line of the check's output (without its line feed).
using Scrittura = std::function<void(const std::string&)>;

// The test exports and the pixel re-checks both run at this resolution.
inline constexpr std::uint32_t DPI_VERIFICA = 150;
// Below this dark share the AVS counts as not covered.
inline constexpr double QUOTA_MINIMA_AVS = 0.9;
// Above this dark share the export counts as covering more than the AVS.
inline constexpr double QUOTA_MASSIMA_CONTROLLO = 0.6;
// The name the model must find in "nomi.pdf".
inline constexpr std::string_view NOME_ATTESO = "Vavoza_Doderu";

// "INSTALLAZIONE": writes "libreria PDFium: {}" first, then the summary and
// "VERIFICA_INSTALLAZIONE: OK", or "VERIFICA_INSTALLAZIONE: FALLITA {}".
bool fase_installazione(std::string_view documento, const Scrittura& scrivi);

// "OCR": the summary and "VERIFICA_OCR: OK", or "VERIFICA_OCR: FALLITA {}".
bool fase_ocr(std::string_view documento, const Scrittura& scrivi);

// "NOMI": "cartella modello nomi: {}", one "impronta" line per loaded model file, then the
// summary and "VERIFICA_NOMI: OK", or "VERIFICA_NOMI: FALLITA {}".
bool fase_nomi(std::string_view documento, std::span<const ImprontaAttesa> attese,
               const Scrittura& scrivi);

// The verdicts of the pixel re-checks of the two export phases: none when the shares pass.
std::optional<std::string> giudizio_pixel_installazione(const QuotePixel& quote);
std::optional<std::string> giudizio_pixel_ocr(const QuotePixel& quote);

// The texts as a list: "[" then each text in double quotes, a backslash before a quote or a
// backslash and control characters escaped, separated by ", ", then "]".
std::string elenco_tra_virgolette(const std::vector<std::string>& testi);

}  // namespace velocarta::verifica
