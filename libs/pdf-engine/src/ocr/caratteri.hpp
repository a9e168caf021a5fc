#pragma once
// Character classes and comparison keys shared by the TSV reader and the second passes.
#include <cstddef>
#include <string>
#include <string_view>

namespace velocarta::ocr {

// ASCII letters and digits, and the characters Unicode classes as alphabetic or numeric.
bool e_alfanumerico(char32_t carattere);
bool contiene_alfanumerico(std::string_view testo);
std::size_t conta_alfanumerici(std::string_view testo);
std::size_t conta_cifre_ascii(std::string_view testo);

// The comparison key of a word: its letters and digits, each fully lower-cased, in order.
std::string chiave_parola(std::string_view testo);

}  // namespace velocarta::ocr
