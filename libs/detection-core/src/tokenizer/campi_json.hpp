#pragma once
// Checked reads of tokenizer.json fields: every absent or mistyped field becomes an error that
// names it by its path in the file ("normalizer.normalizers[1].content"), never an exception.
#include "tokenizer/errore_tokenizer.hpp"

#include <nlohmann/json.hpp>

#include <expected>
#include <string>
#include <string_view>

namespace velocarta::tokenizer {

using Json = nlohmann::json;

std::string percorso_campo(std::string_view dove, std::string_view nome);

// The field, which must exist (it may be null).
std::expected<const Json*, ErroreTokenizer> campo(const Json& oggetto, std::string_view dove,
                                                  std::string_view nome);
std::expected<std::string, ErroreTokenizer> campo_testo(const Json& oggetto, std::string_view dove,
                                                        std::string_view nome);
std::expected<bool, ErroreTokenizer> campo_booleano(const Json& oggetto, std::string_view dove,
                                                    std::string_view nome);
// An absent field reads as `predefinito`; a present one must be a boolean.
std::expected<bool, ErroreTokenizer> campo_booleano_o(const Json& oggetto, std::string_view dove,
                                                      std::string_view nome, bool predefinito);
std::expected<std::int64_t, ErroreTokenizer> campo_intero(const Json& oggetto,
                                                          std::string_view dove,
                                                          std::string_view nome);
// The "type" of a component object.
std::expected<std::string, ErroreTokenizer> tipo_componente(const Json& oggetto,
                                                            std::string_view dove);

}  // namespace velocarta::tokenizer
