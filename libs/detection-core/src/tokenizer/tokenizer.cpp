#include "tokenizer/tokenizer.hpp"

#include <fmt/format.h>

namespace velocarta::tokenizer {

struct StatoTokenizer {};

std::string messaggio(const ErroreTokenizer& errore) {
    return fmt::format("Tokenizer non valido: {}", errore.dettaglio);
}

Tokenizer::Tokenizer(std::unique_ptr<const StatoTokenizer> stato) : stato_(std::move(stato)) {}
Tokenizer::Tokenizer(Tokenizer&&) noexcept = default;
Tokenizer& Tokenizer::operator=(Tokenizer&&) noexcept = default;
Tokenizer::~Tokenizer() = default;

std::expected<std::vector<std::int64_t>, ErroreTokenizer> Tokenizer::encode(std::string_view) const {
    return std::unexpected(ErroreTokenizer{CodiceTokenizer::codifica_fallita, "non ancora disponibile"});
}

std::optional<std::int64_t> Tokenizer::id_token_aggiunto(std::string_view) const { return std::nullopt; }

std::size_t Tokenizer::dimensione_vocabolario() const { return 0; }

std::expected<Tokenizer, ErroreTokenizer> carica_tokenizer(std::string_view) {
    return std::unexpected(
        ErroreTokenizer{CodiceTokenizer::componente_non_supportato, "non ancora disponibile"});
}

std::vector<ParolaModello> parole_modello(std::string_view) { return {}; }

}  // namespace velocarta::tokenizer
