#pragma once
// The loaded person-name model (GLiNER: an encoder and a span head as two ONNX graphs, and their
// tokenizer). It crosses into the analysis as an interface, so the holder does not depend on how
// the model runs.
#include <cstddef>
#include <expected>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

#include "modello_nomi/errore_modello.hpp"
#include "modello_nomi/impronta_file.hpp"

namespace velocarta::modello_nomi {

// One span the model scores as a person name, in characters of the page text (not bytes).
struct SpanModello {
    std::size_t inizio = 0;
    std::size_t fine = 0;  // exclusive
    float punteggio = 0;   // above 0.3, at most 1

    friend bool operator==(const SpanModello&, const SpanModello&) = default;
};

void PrintTo(const SpanModello& span, std::ostream* os);

// Seconds spent in the two graphs' runs since the load.
struct TempiInferenza {
    double secondi_encoder = 0;
    double secondi_testa = 0;
};

class ModelloNomi {
  public:
    virtual ~ModelloNomi() = default;
    // The spans of the whole page ordered by window, then by first word; a failure in any window
    // discards all of them.
    virtual std::expected<std::vector<SpanModello>, ErroreModello> riconosci_persone(
        std::string_view testo) = 0;
    // Copies, in the order encoder, head, tokenizer.
    virtual std::vector<ImprontaFile> impronte() const = 0;
    virtual TempiInferenza tempi() const = 0;
};

inline constexpr std::string_view FILE_ENCODER = "encoder.onnx";
inline constexpr std::string_view FILE_TESTA = "testa.onnx";
inline constexpr std::string_view FILE_TOKENIZER = "tokenizer.json";

// Reads the three files of the folder, prepares both graphs with `numero_thread` threads (a
// process-wide pool of that size above 1) and the prompt. Nothing of a failed load is kept.
std::expected<std::unique_ptr<ModelloNomi>, ErroreModello> load_ner_model(
    const std::filesystem::path& cartella, unsigned numero_thread);

}  // namespace velocarta::modello_nomi
