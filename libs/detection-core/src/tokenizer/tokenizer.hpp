#pragma once
// The name model's tokenizer, read from the bytes of its tokenizer.json. The Unigram search (with
// the fusion of unknown characters) is sentencepiece's, on a model built in memory from the file's
// pieces and scores; the rest of the pipeline is ours: added tokens, the normalisers (the
// precompiled character map among them), Metaspace. Anything the file asks for that is not
// supported fails the load: a slightly wrong tokenizer would give silently wrong model scores.
#include "tokenizer/errore_tokenizer.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velocarta::tokenizer {

struct StatoTokenizer;

// Movable, not copyable; immutable after loading, so `encode` may run from several threads at once.
class Tokenizer {
  public:
    Tokenizer(Tokenizer&&) noexcept;
    Tokenizer& operator=(Tokenizer&&) noexcept;
    Tokenizer(const Tokenizer&) = delete;
    Tokenizer& operator=(const Tokenizer&) = delete;
    ~Tokenizer();

    // ids of the text without special tokens
    std::expected<std::vector<std::int64_t>, ErroreTokenizer> encode(std::string_view testo) const;
    // the id of an added token by its content ("<<ENT>>"), absent when the file has none
    std::optional<std::int64_t> id_token_aggiunto(std::string_view contenuto) const;
    // the number of pieces of the model's vocabulary
    std::size_t dimensione_vocabolario() const;

  private:
    explicit Tokenizer(std::unique_ptr<const StatoTokenizer> stato);
    friend std::expected<Tokenizer, ErroreTokenizer> carica_tokenizer(std::string_view json);

    std::unique_ptr<const StatoTokenizer> stato_;
};

// the bytes of tokenizer.json
std::expected<Tokenizer, ErroreTokenizer> carica_tokenizer(std::string_view json);

// The model's word pattern "[\p{L}\p{N}_]+(?:[-_][\p{L}\p{N}_]+)*|[^\s\x1c-\x1f]" (fallback "\S+"),
// compiled once.
struct ParolaModello {
    std::size_t inizio_byte, fine_byte, inizio_carattere, fine_carattere;
};
std::vector<ParolaModello> parole_modello(std::string_view testo);

}  // namespace velocarta::tokenizer
