#pragma once
// Character classes and comparison keys shared by the TSV reader and the second passes.
#include <cstddef>
#include <string>
#include <string_view>

#include "testo/unicode.hpp"

namespace velocarta::ocr {

// Letters and digits as testo::e_alfanumerico counts them.
bool contiene_alfanumerico(std::string_view testo);
std::size_t conta_alfanumerici(std::string_view testo);
std::size_t conta_cifre_ascii(std::string_view testo);

// The comparison key of a word: its letters and digits, each fully lower-cased, in order.
inline std::string chiave_parola(std::string_view testo) {
    return testo::chiave_alfanumerica(testo);
}

}  // namespace velocarta::ocr
