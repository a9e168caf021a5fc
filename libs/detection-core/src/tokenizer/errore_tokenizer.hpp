#pragma once
#include <cstdint>
#include <string>

namespace velocarta::tokenizer {

enum class CodiceTokenizer : std::uint8_t {
    json_non_valido,            // the bytes are not JSON
    campo_mancante,             // a field the tokenizer needs is absent
    campo_non_valido,           // a field has the wrong type or an impossible value
    componente_non_supportato,  // a component or option whose behaviour we do not reproduce
    modello_non_valido,         // sentencepiece refused the vocabulary
    regex_non_valida,           // a Replace pattern does not compile
    regex_fallita,              // a Replace search stopped at its retry limits
    codifica_fallita,           // sentencepiece failed on a text
    mappa_non_valida,           // the precompiled character map is damaged
    testo_non_valido,           // the text to encode is not UTF-8
};

struct ErroreTokenizer {
    CodiceTokenizer codice;
    std::string dettaglio;
    friend bool operator==(const ErroreTokenizer&, const ErroreTokenizer&) = default;
};

std::string messaggio(const ErroreTokenizer& errore);

}  // namespace velocarta::tokenizer
