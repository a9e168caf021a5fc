/*
 * Reads typed fields out of parsed JSON and returns each failure as a value with a code and the
 * field's path. The typed readers go through campo, which settles whether the parent is an object
 * and the field exists, then check the type themselves before converting. That order matters
 * because the library's get throws on a mismatched type.
 */
#include "tokenizer/campi_json.hpp"

#include <fmt/format.h>

namespace velocarta::tokenizer {

std::string percorso_campo(std::string_view dove, std::string_view nome) {
    // An empty parent path stands for the root: "model" stays "model", while "model" with "type"
    // gives "model.type".
    if (dove.empty()) return std::string(nome);
    return fmt::format("{}.{}", dove, nome);
}

std::expected<const Json*, ErroreTokenizer> campo(const Json& oggetto, std::string_view dove,
                                                  std::string_view nome) {
    // Tested before the lookup because find on a non-object just answers end(), which would report
    // a missing field instead of a parent of the wrong type.
    if (!oggetto.is_object())
        return std::unexpected(
            ErroreTokenizer{CodiceTokenizer::campo_non_valido,
                            fmt::format("{} non è un oggetto", dove.empty() ? "il file" : dove)});
    const auto trovato = oggetto.find(nome);
    if (trovato == oggetto.end())
        return std::unexpected(
            ErroreTokenizer{CodiceTokenizer::campo_mancante, percorso_campo(dove, nome)});
    // Points into oggetto, so it is valid only while that object lives and the field is not
    // removed.
    return &*trovato;
}

std::expected<std::string, ErroreTokenizer> campo_testo(const Json& oggetto, std::string_view dove,
                                                        std::string_view nome) {
    auto valore = campo(oggetto, dove, nome);
    if (!valore) return std::unexpected(valore.error());
    // A null field gets this far, since campo accepts it, and is refused here as not valid rather
    // than as missing.
    if (!(*valore)->is_string())
        return std::unexpected(
            ErroreTokenizer{CodiceTokenizer::campo_non_valido,
                            fmt::format("{} non è un testo", percorso_campo(dove, nome))});
    return (*valore)->get<std::string>();
}

std::expected<bool, ErroreTokenizer> campo_booleano(const Json& oggetto, std::string_view dove,
                                                    std::string_view nome) {
    auto valore = campo(oggetto, dove, nome);
    if (!valore) return std::unexpected(valore.error());
    if (!(*valore)->is_boolean())
        return std::unexpected(
            ErroreTokenizer{CodiceTokenizer::campo_non_valido,
                            fmt::format("{} non è un booleano", percorso_campo(dove, nome))});
    return (*valore)->get<bool>();
}

std::expected<bool, ErroreTokenizer> campo_booleano_o(const Json& oggetto, std::string_view dove,
                                                      std::string_view nome, bool predefinito) {
    // contains is also false for a non-object, so without the is_object test a malformed parent
    // would pass as the default; instead it falls through to campo_booleano, which reports it.
    if (oggetto.is_object() && !oggetto.contains(nome)) return predefinito;
    return campo_booleano(oggetto, dove, nome);
}

std::expected<std::int64_t, ErroreTokenizer> campo_intero(const Json& oggetto,
                                                          std::string_view dove,
                                                          std::string_view nome) {
    auto valore = campo(oggetto, dove, nome);
    if (!valore) return std::unexpected(valore.error());
    // Goes by how the number was parsed: 3 passes, 3.0 is a float and is refused.
    if (!(*valore)->is_number_integer())
        return std::unexpected(
            ErroreTokenizer{CodiceTokenizer::campo_non_valido,
                            fmt::format("{} non è un intero", percorso_campo(dove, nome))});
    // The parser keeps non-negative integers as unsigned, and get converts without a range check:
    // 9223372036854775808 would come out negative.
    if ((*valore)->is_number_unsigned() &&
        (*valore)->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        return std::unexpected(
            ErroreTokenizer{CodiceTokenizer::campo_non_valido,
                            fmt::format("{} fuori intervallo", percorso_campo(dove, nome))});
    return (*valore)->get<std::int64_t>();
}

std::expected<std::string, ErroreTokenizer> tipo_componente(const Json& oggetto,
                                                            std::string_view dove) {
    return campo_testo(oggetto, dove, "type");
}

}  // namespace velocarta::tokenizer
