#pragma once
// The normaliser chain of tokenizer.json: `Sequence` (flattened), `Strip`, `Precompiled` and
// `Replace`, applied in file order to each piece of text between added tokens.
#include "tokenizer/campi_json.hpp"
#include "tokenizer/errore_tokenizer.hpp"
#include "tokenizer/espressione_regolare.hpp"
#include "tokenizer/mappa_precompilata.hpp"

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velocarta::tokenizer {

struct PassoStrip {
    bool sinistra, destra;
};

struct PassoPrecompilato {
    MappaPrecompilata mappa;
};

// Replace: every match of the pattern (a literal text, or a regex) becomes `contenuto`.
struct PassoSostituzione {
    std::optional<EspressioneRegolare> regex;
    std::string letterale;
    std::string contenuto;
};

using PassoNormalizzazione = std::variant<PassoStrip, PassoPrecompilato, PassoSostituzione>;

struct Normalizzatore {
    std::vector<PassoNormalizzazione> passi;
};

// `normalizer` of the file (null means none).
std::expected<Normalizzatore, ErroreTokenizer> leggi_normalizzatore(const Json& normalizer);

std::expected<std::string, ErroreTokenizer> normalizza(const Normalizzatore& normalizzatore,
                                                       std::string_view testo);

}  // namespace velocarta::tokenizer
