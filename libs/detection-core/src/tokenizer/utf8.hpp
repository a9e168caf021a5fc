#pragma once
// Strict UTF-8 checks for what the tokenizer reads: the file's strings and the texts to encode are
// refused when ill-formed instead of being patched, so no id ever comes from a guessed character.
#include <cstddef>
#include <string_view>

namespace velocarta::tokenizer {

bool utf8_valido(std::string_view testo);

// Byte length of the well-formed character that starts at `pos`.
std::size_t lunghezza_carattere(std::string_view testo, std::size_t pos);

}  // namespace velocarta::tokenizer
