/*
 * Turns an ErroreTokenizer into a line of Italian text by finding the row for its code in a
 * constant table and formatting the error's detail into that row's template.
 */
#include "tokenizer/errore_tokenizer.hpp"

#include <fmt/format.h>

#include <array>
#include <string_view>

namespace velocarta::tokenizer {

namespace {

struct RigaMessaggio {
    CodiceTokenizer codice;
    std::string_view modello;
};

// Each template has exactly one {}, matching the single argument messaggio passes. The size is
// written out, so a new code needs both a row and a larger count.
constexpr std::array<RigaMessaggio, 10> MESSAGGI = {{
    {CodiceTokenizer::json_non_valido, "tokenizer.json non è un JSON valido: {}"},
    {CodiceTokenizer::campo_mancante, "tokenizer.json: manca il campo {}"},
    {CodiceTokenizer::campo_non_valido, "tokenizer.json: campo non valido: {}"},
    {CodiceTokenizer::componente_non_supportato, "tokenizer.json: componente non supportato: {}"},
    {CodiceTokenizer::modello_non_valido, "tokenizer.json: vocabolario Unigram non valido: {}"},
    {CodiceTokenizer::regex_non_valida, "tokenizer.json: espressione regolare non valida: {}"},
    {CodiceTokenizer::regex_fallita, "ricerca dell'espressione regolare interrotta: {}"},
    {CodiceTokenizer::codifica_fallita, "tokenizzazione fallita: {}"},
    {CodiceTokenizer::mappa_non_valida, "tokenizer.json: mappa dei caratteri non valida: {}"},
    {CodiceTokenizer::testo_non_valido, "testo da tokenizzare non valido: {}"},
}};

}  // namespace

std::string messaggio(const ErroreTokenizer& errore) {
    for (const auto& riga : MESSAGGI)
        if (riga.codice == errore.codice)
            return fmt::format(fmt::runtime(riga.modello), errore.dettaglio);
    // A code without a row still yields its detail, without the explanatory prefix.
    return errore.dettaglio;
}

}  // namespace velocarta::tokenizer
