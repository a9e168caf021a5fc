#pragma once
// The Unigram model of tokenizer.json, run by sentencepiece. The file's pieces and scores become a
// sentencepiece model built in memory (its serialised ModelProto), with sentencepiece's own
// normalisation switched off: normalisation and the split into words happen before, as the file
// describes them, and sentencepiece sees one "▁word" at a time. Runs of unknown characters come
// out fused into one unknown id, which sentencepiece does itself as the file's format does.
//
// Every piece except the unknown one is an ordinary piece for sentencepiece, as the file's format
// treats control pieces ("<s>", "<pad>") like any other in its search.
#include "tokenizer/campi_json.hpp"
#include "tokenizer/errore_tokenizer.hpp"

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velocarta::tokenizer {

class ModelloUnigram {
  public:
    // `model` of the file, which must be of type "Unigram".
    static std::expected<ModelloUnigram, ErroreTokenizer> leggi(const Json& model);

    ModelloUnigram(ModelloUnigram&&) noexcept;
    ModelloUnigram& operator=(ModelloUnigram&&) noexcept;
    ~ModelloUnigram();

    // Appends the ids of one pre-tokenised piece.
    std::expected<void, ErroreTokenizer> codifica(std::string_view pezzo,
                                                  std::vector<std::int64_t>& id) const;

    std::optional<std::int64_t> id_pezzo(std::string_view pezzo) const;
    std::size_t dimensione() const;

  private:
    struct Stato;
    explicit ModelloUnigram(std::unique_ptr<Stato> stato);
    std::unique_ptr<Stato> stato_;
};

}  // namespace velocarta::tokenizer
